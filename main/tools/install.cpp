#include "main/tools/install.h"

#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "main/tools/calendar_window.h"
#include "main/tools/mortgage_window.h"

namespace {

constexpr int kCalendarCommand = 65;
constexpr int kNextMonthCommand = 66;
constexpr int kPriorMonthCommand = 67;
constexpr int kGoToDateCommand = 68;
constexpr int kMortgageCalculatorCommand = 75;

CalendarWindow* activeCalendar(FrameWindow& frameWindow) {
    return dynamic_cast<CalendarWindow*>(frameWindow.activeChild());
}

void goToDate(FrameWindow& frameWindow) {
    CalendarWindow* calendar = activeCalendar(frameWindow);
    if (!calendar)
        return;
    Date date = calendar->selectedDate();
    if (winsys::DialogBoxParam(shell().resources, "VARNOLT_NEW_CAL_DATE", frameWindow.hwnd,
                               GOTODATEPROC, reinterpret_cast<winsys::LPARAM>(&date)) == 1)
        calendar->setDate(date);
}

} // namespace

void installTools() {
    auto& commands = shell().commands;
    commands[kCalendarCommand] = [](FrameWindow& f, int) { openCalendar(f); };
    commands[kNextMonthCommand] = [](FrameWindow& f, int) {
        if (CalendarWindow* calendar = activeCalendar(f))
            calendar->stepMonth(1);
    };
    commands[kPriorMonthCommand] = [](FrameWindow& f, int) {
        if (CalendarWindow* calendar = activeCalendar(f))
            calendar->stepMonth(-1);
    };
    commands[kGoToDateCommand] = [](FrameWindow& f, int) { goToDate(f); };
    commands[kMortgageCalculatorCommand] = [](FrameWindow&, int) { toggleMortgageCalculator(); };
}
