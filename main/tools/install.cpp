/*
 * Fills the shell's command table with handlers for the calendar and the mortgage calculator. The
 * month and go-to-date handlers look up the frame's active child on each call and do nothing
 * unless it is a calendar.
 */
#include "main/tools/install.h"

#include "main/document/menu_commands.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "main/tools/calendar_window.h"
#include "main/tools/mortgage_window.h"

namespace {

// Null both when there is no active child and when it is another kind of window, so callers test
// the result.
CalendarWindow* activeCalendar(FrameWindow& frameWindow) {
    return dynamic_cast<CalendarWindow*>(frameWindow.activeChild());
}

void goToDate(FrameWindow& frameWindow) {
    CalendarWindow* calendar = activeCalendar(frameWindow);
    if (!calendar)
        return;
    // The modal dialog works on this local copy through its parameter, so a result other than 1
    // leaves the calendar's date as it was.
    Date date = calendar->selectedDate();
    if (winsys::DialogBoxParam(shell().resources, "VARNOLT_NEW_CAL_DATE", frameWindow.hwnd,
                               GOTODATEPROC, reinterpret_cast<winsys::LPARAM>(&date)) == 1)
        calendar->setDate(date);
}

} // namespace

void installTools() {
    auto& commands = shell().commands;
    commands[cmd::kCalendar] = [](FrameWindow& f, int) { openCalendar(f); };
    commands[cmd::kNextMonth] = [](FrameWindow& f, int) {
        if (CalendarWindow* calendar = activeCalendar(f))
            calendar->stepMonth(1);
    };
    commands[cmd::kPriorMonth] = [](FrameWindow& f, int) {
        if (CalendarWindow* calendar = activeCalendar(f))
            calendar->stepMonth(-1);
    };
    commands[cmd::kGoToDate] = [](FrameWindow& f, int) { goToDate(f); };
    commands[cmd::kMortgageCalculator] = [](FrameWindow&, int) { toggleMortgageCalculator(); };
}
