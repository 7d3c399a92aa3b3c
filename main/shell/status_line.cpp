/*
 * Runs the strip at the foot of the frame, which is driven by private window messages rather than
 * by user input. WM_USER + 2 carries a command whose description is shown, WM_USER + 4 refreshes
 * the date and time, and WM_USER + 3 destroys the window. The dialog remembers the last command
 * and date it wrote, so repeated messages do not rewrite the same text.
 */
#include "main/shell/status_line.h"

#include <cstdio>

#include "classlib/values/date_time.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "platform/core/clock.h"

using namespace winsys;

namespace {

// The line at the foot of the frame: what the command under the pointer does, the date and
// the time. A modeless dialog owned by the frame.
class StatusLine final : public ProgramDialog {
public:
    using ProgramDialog::ProgramDialog;
    DialogTraits traits() const override { return {}; }

    bool open() override {
        SetDlgItemText(hwnd(), 1, messages().text(msg::kCommandDescriptions));
        return true;
    }
    // Reports Esc as handled, so it goes no further; other identifiers are left unhandled.
    bool command(int id, WORD, HWND) override { return id == IDCANCEL; }

    bool message(UINT message, WPARAM wParam, LPARAM) override {
        switch (message) {
        case WM_USER + 2:
            showCommand(static_cast<int>(wParam));
            return true;
        case WM_USER + 4:
            showClock();
            return true;
        case WM_USER + 3:
            DestroyWindow(hwnd());
            return true;
        default:
            return false;
        }
    }

private:
    void showCommand(int shown) {
        if (shown == command_)
            return;
        // Numbers above the menu range are stored as 0 and so show the blank entry.
        command_ = shown <= cmd::kLastMenuCommand ? shown : 0;
        SetDlgItemText(hwnd(), 1, messages().text(statusTextNumber(command_)));
    }

    void showClock() {
        const LocalTime clock = currentTime();
        const Date today(static_cast<std::int8_t>(clock.month), static_cast<std::int8_t>(clock.day),
                         static_cast<std::int16_t>(clock.year));
        // The date text is rewritten only when the day changes, while the time is written on each
        // message.
        if (!(today == shown_)) {
            char text[Date::kShortTextSize] = {};
            today.get_date(text);
            SetDlgItemText(hwnd(), 2, text);
            shown_ = today;
        }
        const Time now(static_cast<std::uint16_t>(clock.hour),
                       static_cast<std::uint16_t>(clock.minute),
                       static_cast<std::uint16_t>(clock.second));
        char text[Time::kTextSize] = {};
        now.get_time(text);
        SetDlgItemText(hwnd(), 3, text);
    }

    int command_ = 0;
    Date shown_; // empty, so that the first update writes the date
};

} // namespace

// Command 12 gives entry 119; 0, a negative number or 76 gives the blank entry 107.
int statusTextNumber(int command) {
    return msg::kCommandDescriptions +
           (command > 0 && command <= cmd::kLastMenuCommand ? command : 0);
}

HWND createStatusLine(HWND frame, HINSTANCE resources) {
    return CreateDialog(resources, "VARNOLT_MSGWIN", frame, MESSAGEPROC);
}

BOOL MESSAGEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makePlain<StatusLine>);
}
