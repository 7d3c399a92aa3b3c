#pragma once

#include <memory>

#include "platform/core/clock.h"
#include "platform/core/types.h"

// Everything that asks the user something, shows a modal box, or reads the clock goes through
// one replaceable table, so that the document and the values never depend on a screen. The
// program installs the Qt table at start-up; tests install a ScriptedPrompts.
namespace winsys {

// MessageBox types and answers, with their Windows values.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A long operation's progress display. The operation reports each object handled and stops
// when `increment` answers that the user cancelled.
class Progress {
public:
    virtual ~Progress() = default;
    // Adds n handled objects; returns true once the user has cancelled.
    virtual bool increment(long n) = 0;
    // Lets the display repaint and take a click on Cancel; nothing else runs meanwhile.
    virtual void pumpMessages() = 0;
};

// How long an operation runs before its progress display is worth showing.
inline constexpr int kProgressShowAfterMs = 500;

struct ProgressRequest {
    long total = 0;
    long step = 0;
    const char* caption = nullptr;
    const char* message = nullptr;
    HWND owner = nullptr;
    // The display appears only once the operation has run this long, so that a quick one
    // shows (and paints) nothing; 0 shows it at once.
    int showAfterMs = 0;
};

class PromptTable {
public:
    virtual ~PromptTable() = default;

    virtual int messageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;
    virtual void messageBeep(UINT type) = 0;
    virtual LocalTime now() = 0;

    // Shows the wait cursor while `on`; calls nest.
    virtual void setWaitCursor(bool on) = 0;
    // May return null when no display can be made; the operation then runs without one.
    virtual std::unique_ptr<Progress> beginProgress(const ProgressRequest& request) = 0;
};

// The table in force. Before anything is installed it is the console table: boxes are
// written to standard error and answered with their default button.
PromptTable& prompts();

// Replaces the table; returns the previous one so that a test can put it back.
std::unique_ptr<PromptTable> installPrompts(std::unique_ptr<PromptTable> table);

// The table that works without a screen.
std::unique_ptr<PromptTable> makeConsolePrompts();

// The button a box answers with when the user just presses Enter.
int defaultButton(UINT type);

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
BOOL MessageBeep(UINT type);

} // namespace winsys
