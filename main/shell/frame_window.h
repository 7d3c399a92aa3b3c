#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "classlib/framework/window.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi.h"
#include "platform/gui/menu.h"

class MdiChildWindow;

// The main window: an MDI frame with its MDI client, the four menu bars that follow the
// active child, the recent files, the option switches' check marks, the toolbar and status
// line placement, the one-second timer and the dispatch of every menu command.
class FrameWindow : public WinWindow {
public:
    enum MenuIndex { mainMenu = 0, graphMenu = 1, pieMenu = 2, calendarMenu = 3 };
    static constexpr int kMenuCount = 4;
    static constexpr winsys::UINT kTimerId = 1;
    static constexpr winsys::UINT kToolbarUpdate = winsys::WM_USER + 2;
    static constexpr winsys::UINT kDestroyStrip = winsys::WM_USER + 3;
    static constexpr winsys::UINT kShowDateTime = winsys::WM_USER + 4;
    static constexpr winsys::UINT kShowCommand = winsys::WM_USER + 2;
    static constexpr winsys::UINT kDialogHelp = winsys::WM_USER + 1;

    // Loads the four menus from `resources` and builds the popups the frame adds to them.
    FrameWindow(winsys::HINSTANCE resources, const char* title);
    ~FrameWindow() override;

    void setTitle();
    // The exit sequence; false when the user kept the program running.
    bool close();
    void size(int width, int height);
    void setToolbarHeight(int height);

    MdiChildWindow* activeChild() const;
    winsys::LRESULT sendToClient(winsys::UINT message, winsys::WPARAM wParam,
                                 winsys::LPARAM lParam) const;
    void closeAllChildren();
    // Creates the child's window and keeps the child until its window is destroyed; null (after
    // "Insufficient Storage", the child gone) when it cannot be made. The place and the extra
    // window style are the MDI creation's (the system places by default).
    MdiChildWindow* openChild(std::unique_ptr<MdiChildWindow> child, const char* childClass,
                              int x = winsys::CW_USEDEFAULT, int y = winsys::CW_USEDEFAULT,
                              int width = winsys::CW_USEDEFAULT, int height = winsys::CW_USEDEFAULT,
                              winsys::DWORD childStyle = 0);
    // Gives up the child whose window is going.
    std::unique_ptr<MdiChildWindow> releaseChild(MdiChildWindow* child);
    std::vector<MdiChildWindow*> children() const;

    // Opens a budget file as File Open does; false when it was not opened.
    bool openFile(const char* path);
    // Asks to save a modified budget with `question` (Yes, No and, with `cancel`, Cancel);
    // false when the user cancelled or the save that was asked for did not happen.
    bool saveIfWanted(int question, bool cancel);
    // Saves to the current name, asking for one when there is none; true when saved.
    bool save(bool askName);
    void backupCopy();
    // A file chooser owned by the frame over the filter list of string 5.
    bool fileDialog(char* name, std::size_t size, const char* title, bool open, int filterIndex);
    // The context help of a dialog: the control's own pop-up topic, else the dialog's page.
    void contextHelp(winsys::HWND control, winsys::HWND dialog, int defaultContext, int count,
                     const int* controls, const int* contexts);
    void refreshToolbar();

    void command(int id);
    void switchMenu();
    void initMenuPopup(winsys::HMENU popup);
    void rebuildRecentFiles();
    void dropFiles(winsys::HDROP drop);
    void dailyCheck();
    void createToolbar();
    void destroyToolbar();

    winsys::HMENU currentMenu() const { return current_; }
    winsys::HMENU menuAt(int index) const { return menus_[static_cast<std::size_t>(index)]; }
    winsys::HWND mdiClient() const { return client_; }
    // The font new report windows start with (Options, Fonts).
    const winsys::LOGFONT& screenFont() const { return screenFont_; }
    int toolbarHeight() const { return toolbarHeight_; }

    // Binds the window and makes the MDI client, cursors, timer (WM_CREATE).
    bool onCreate(winsys::HWND window);

private:
    void setCheckMarks();
    void toggle(bool& option, int id);
    void enableItems();
    void chooseScreenFont();
    void runInstalled(int id, int key);
    void afterTransactionCommand(int id, bool added);

    winsys::HINSTANCE resources_ = nullptr;
    int toolbarHeight_ = 0;
    winsys::HWND client_ = nullptr;
    winsys::HMENU current_ = nullptr;
    std::array<winsys::HMENU, kMenuCount> menus_{};
    std::array<winsys::HMENU, kMenuCount> windowMenus_{};
    // One reconcile popup per menu bar (a popup belongs to one menu), and the category styles
    // popups of the two chart menus.
    std::array<winsys::HMENU, kMenuCount> reconcilePopups_{};
    std::array<winsys::HMENU, kMenuCount> stylePopups_{};
    std::vector<std::unique_ptr<MdiChildWindow>> children_;
    winsys::LOGFONT screenFont_{};
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::array<int, kMenuCount> recentCount_{};
};

// The frame's window procedure.
winsys::LRESULT VNMAINWNDPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                              winsys::LPARAM lParam);

// The About box: closes on OK.
winsys::BOOL ABOUTPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                       winsys::LPARAM lParam);

// The message filter that turns F1 in a dialog into WM_USER + 1 to that dialog.
winsys::LRESULT helpMessageFilter(int code, winsys::WPARAM wParam, winsys::LPARAM lParam);

// The suffix a dropped file is judged by: the text after the last ".", or the whole name after
// its first character when it has none; upper-cased.
std::string dropSuffix(const std::string& name);
