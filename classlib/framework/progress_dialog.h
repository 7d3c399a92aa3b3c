#pragma once

#include <cstdint>
#include <memory>

#include "classlib/framework/controls.h"
#include "platform/core/prompts.h"

// The small modeless dialog of a long operation: a line of text, a percentage, a bar that
// fills from the left and a Cancel button. The operation reports each object handled and
// stops when the answer says the user pressed Cancel. One is open at a time.
class WinProgressDialog : public WinDialog {
public:
    // Shows the dialog at once; the texts are referenced, not copied.
    WinProgressDialog(std::int32_t total, std::int32_t step, winsys::COLORREF colour,
                      const char* caption, const char* message, WinWindow* owner);
    ~WinProgressDialog() override;

    // Windows paints the dialog.
    void paint() override {}

    void InitDialog(winsys::HWND hdlg);
    // Adds n to the objects done and brings the display up to date when due; returns 1 once
    // the user has pressed Cancel.
    int IncrNumObjects(std::int32_t n);
    void UpdateNumPct();
    void DrawPctRect(winsys::HDC hdc);
    // Destroys the dialog window and its text wrappers; the owner then deletes the object.
    void EndDialog();

    std::int32_t total = 0;
    std::int32_t done = 0;
    std::int32_t nextUpdate = 0;
    std::int32_t step = 0;
    const char* caption = nullptr;
    const char* message = nullptr;
    std::unique_ptr<StaticCtl> messageControl;
    std::unique_ptr<StaticCtl> percentControl;
    winsys::HWND bar = nullptr;
    winsys::COLORREF colour = 0;
    WinWindow* owner = nullptr;
    std::int16_t cancelled = 0;
    winsys::HBRUSH brush = nullptr;

    static winsys::DLGPROC fpDialogProc;
};

winsys::BOOL PROGRESSDIALOGPROC(winsys::HWND hdlg, winsys::UINT message, winsys::WPARAM wParam,
                                winsys::LPARAM lParam);
winsys::LRESULT PCTGRAPHWNDPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                                winsys::LPARAM lParam);

// The prompt table's progress display: the progress dialog, pumping only its own messages
// while the operation runs, so that nothing else takes input meanwhile.
std::unique_ptr<winsys::Progress> beginWinProgress(const winsys::ProgressRequest& request);

// Installs the window system's prompt table with the progress dialog as its progress display.
void installWindowPrompts();
