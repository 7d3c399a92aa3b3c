#include "main/shell/status_line.h"

#include <cstdio>
#include <map>

#include "classlib/values/date_time.h"
#include "main/document/program_state.h"
#include "platform/core/clock.h"

using namespace winsys;

namespace {

constexpr int kBlank = 107;
constexpr int kLastCommand = 75;

struct StatusLine {
    int command = 0;
    Date shown; // empty, so that the first update writes the date
};

// Dialog windows carry no extra bytes of their own, so the state is found by the window.
std::map<HWND, StatusLine>& statusLines() {
    static std::map<HWND, StatusLine> all;
    return all;
}

StatusLine* statusOf(HWND dialog) {
    auto it = statusLines().find(dialog);
    return it == statusLines().end() ? nullptr : &it->second;
}

} // namespace

int statusTextNumber(int command) {
    return kBlank + (command > 0 && command <= kLastCommand ? command : 0);
}

HWND createStatusLine(HWND frame, HINSTANCE resources) {
    return CreateDialog(resources, "VARNOLT_MSGWIN", frame, MESSAGEPROC);
}

BOOL MESSAGEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    StatusLine* status = statusOf(dialog);
    switch (message) {
    case WM_INITDIALOG:
        statusLines()[dialog] = StatusLine();
        SetDlgItemText(dialog, 1, messages().text(kBlank));
        return TRUE;
    case WM_USER + 2: {
        if (!status)
            return FALSE;
        const int command = static_cast<int>(wParam);
        if (command != status->command) {
            status->command = command <= kLastCommand ? command : 0;
            SetDlgItemText(dialog, 1, messages().text(statusTextNumber(status->command)));
        }
        return TRUE;
    }
    case WM_USER + 4: {
        if (!status)
            return FALSE;
        const LocalTime clock = currentTime();
        const Date today(static_cast<std::int8_t>(clock.month), static_cast<std::int8_t>(clock.day),
                         static_cast<std::int16_t>(clock.year));
        if (!(today == status->shown)) {
            char text[Date::kShortTextSize] = {};
            today.get_date(text);
            SetDlgItemText(dialog, 2, text);
            status->shown = today;
        }
        const Time now(static_cast<std::uint16_t>(clock.hour),
                       static_cast<std::uint16_t>(clock.minute),
                       static_cast<std::uint16_t>(clock.second));
        char text[Time::kTextSize] = {};
        now.get_time(text);
        SetDlgItemText(dialog, 3, text);
        return TRUE;
    }
    case WM_USER + 3:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        statusLines().erase(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}
