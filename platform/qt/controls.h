#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/qt/window_system.h"

class QScrollBar;

// The standard controls and BWCC's as Qt widgets that take the Windows messages and send
// the Windows notifications to their dialog. A change the program makes never notifies the
// dialog back; only the user's own changes do.
namespace winsys::qt {

LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// For the dialog keyboard: what kind of button a control is, and clicking it as the user
// would.
enum class ButtonRole { None, Push, DefaultPush, Check, Radio, Group, OwnerDraw };

class NativeControl : public QObject {
public:
    explicit NativeControl(HWND hwnd) : hwnd_(hwnd) {}
    ~NativeControl() override = default;

    virtual QWidget* widget() const = 0;
    virtual QWidget* focusWidget() const { return widget(); }
    // Handles a message; leaves `handled` false for DefWindowProc's defaults.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
    virtual std::string text() const { return {}; }
    virtual void setText(const std::string&) {}
    // What the dialog keyboard asks of a control: its button kind and a click as the user's,
    // whether it takes Enter or characters itself.
    virtual ButtonRole role() const { return ButtonRole::None; }
    virtual void click() {}
    virtual bool wantsReturn() const { return false; }
    virtual bool wantsCharacters() const { return false; }
    // A static text shown without mnemonics, and one whose mnemonic moves the focus to `buddy`.
    virtual bool hidesMnemonic() const { return false; }
    virtual void setBuddy(QWidget* buddy) { (void)buddy; }

    HWND hwnd() const { return hwnd_; }
    // Starts watching the widget for focus changes and the pointer (WM_SETCURSOR).
    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void focusChanged(bool gained) { (void)gained; }
    void notify(WORD code);
    // Sends WM_DRAWITEM to the dialog for one item painted on `painter`.
    void drawItem(QPainter* painter, UINT type, UINT item, UINT action, UINT state,
                  const QRect& rect, LONG_PTR data);

    HWND hwnd_;
    int programChange_ = 0; // > 0 while the program is changing the control

    friend class ProgramChange;
};

// Marks a change made by the program for its span.
class ProgramChange {
public:
    explicit ProgramChange(NativeControl& control) : control_(control) {
        ++control_.programChange_;
    }
    ~ProgramChange() { --control_.programChange_; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    NativeControl& control_;
};

std::unique_ptr<NativeControl> createNativeControl(Window& window, const std::string& className,
                                                   QWidget* parent);

// Turns the user's actions on a scroll bar into scroll codes; the bar itself stays where the
// program puts it (SetScrollPos), as a Windows scroll bar does.
void connectScrollBar(QScrollBar* bar, std::function<void(WPARAM code, int pos)> send);
void setScrollBarState(QScrollBar* bar, const ScrollState& state);

// The dialog keyboard's questions, answered by each control.
ButtonRole buttonRole(const Window& control);
void clickButton(Window& control);
// Whether the control takes Enter or characters itself.
bool wantsReturn(const Window& control);
bool wantsCharacters(const Window& control);
// The text with its "&" mnemonic, as the template gave it.
std::string controlText(const Window& control);
// Lets a static text's mnemonic move the focus to `buddy`.
void setLabelBuddy(Window& label, QWidget* buddy);

} // namespace winsys::qt
