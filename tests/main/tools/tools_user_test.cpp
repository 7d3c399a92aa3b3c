// The tools in the real program under a user's keys: the mortgage calculator (a mistake, its
// message closed with Enter, then the right values) and the calendar.

#include <gtest/gtest.h>

#include "main/document/program_state.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/mdi_child.h"
#include "main/shell/shell_state.h"
#include "main/tools/calendar_window.h"
#include "platform/gui/dialog.h"
#include "platform/qt/window_system.h"
#include "tests/main/shell/shell_test_support.h"
#include "tests/main/shell/user_driver.h"

namespace {

constexpr const char* kCaption = "Mortage Payment Calculator";

bool frameActive() {
    return UserDriver::activeTitleStarts("Varnolt");
}
bool calculatorActive() {
    return UserDriver::activeTitle(kCaption);
}

// Reads a calculator field by its control id. With no calculator open the zeroed buffer is
// returned as an empty string, so conditions may call this before the window appears and after it
// has gone.
std::string fieldText(int id) {
    char text[32] = {};
    if (winsys::HWND calculator = shell().mortgageCalculator)
        winsys::GetDlgItemText(calculator, id, text, sizeof text);
    return text;
}
// Field 14 shows the result. The test waits for it to become non-empty, which tells that the
// calculation has run.
std::string paymentShown() {
    return fieldText(14);
}
// Compares titles among the frame's children, so it works whether or not the schedule is the
// active one. The frame must exist when it is called.
bool scheduleOpen() {
    for (MdiChildWindow* child : shell().frame->children())
        if (std::string(child->title) == "Loan Payment Schedule")
            return true;
    return false;
}

// Lets a step wait until a Tab has really moved the focus before more keys are sent.
int focusedField() {
    return winsys::GetDlgCtrlID(winsys::GetFocus());
}

// Types `text` into the calculator's field `id` a key at a time, each once the one before it
// has arrived, as a user's typing does.
void typeInto(UserDriver& user, int id, const std::string& text) {
    // The condition for key i is that the first i characters are in the field: typing "30" waits
    // for "" and then for "3". Since nothing here waits for the full text, a caller must do so
    // before pressing Tab or Enter.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string before = text.substr(0, i);
        const QString key(QChar(text[i]));
        user.then(
            "typing " + text, [id, before] { return fieldText(id) == before; },
            [key] { UserDriver::type(key); });
    }
}

TEST(MortgageUser, BadRateIsRefusedThenThePaymentShows) {
    winsys::qt::ensureApplication();
    resetProgram();
    ScopedWinIni ini("[Varnolt]\nToolbar=NO\n[intl]\niCurrDigits=2\nsDecimal=.\n");
    // The steps write to these three through references, so they must live until `VarnoltMain` has
    // returned.
    bool checkedWhileOpen = false;
    std::string shown;
    bool scheduleStayed = false;
    UserDriver user;
    // Enter on an empty rate must bring up the message, and Enter again closes it. Waiting for the
    // calculator to be active once more keeps the first typed digit out of the message box.
    user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_O, Qt::AltModifier); })
        .then("options menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_M); })
        .then("the calculator", calculatorActive,
              [] {
                  // The rate is left empty.
                  UserDriver::press(Qt::Key_Return);
              })
        .then(
            "the message", [] { return UserDriver::messageBoxSays("Invalid Interest Rate"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then("the calculator again", calculatorActive, [] {});
    typeInto(user, 10, "7.25");
    // Tab may go out only after the "5" has arrived, which `typeInto` leaves unchecked.
    user.then(
            "rate typed", [] { return fieldText(10) == "7.25"; },
            [] { UserDriver::press(Qt::Key_Tab); })
        .then(
            "amount focused", [] { return focusedField() == 11; }, [] {});
    typeInto(user, 11, "100000");
    user.then(
            "amount typed", [] { return fieldText(11) == "100000"; },
            [] {
                // One Tab led from field 10 to 11, but 13 is two stops further on.
                UserDriver::press(Qt::Key_Tab);
                UserDriver::press(Qt::Key_Tab);
            })
        .then(
            "years focused", [] { return focusedField() == 13; }, [] {});
    typeInto(user, 13, "30");
    user.then(
            "years typed", [] { return fieldText(13) == "30"; },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the payment", [] { return !paymentShown().empty(); },
            [&] {
                shown = paymentShown();
                // Menu command 75 must carry its check mark while the calculator is open. The mask
                // leaves just that bit, which turns into the bool.
                checkedWhileOpen =
                    winsys::GetMenuState(shell().frame->currentMenu(), 75, winsys::MF_BYCOMMAND) &
                    winsys::MF_CHECKED;
                UserDriver::press(Qt::Key_S, Qt::AltModifier);
            })
        .then("the schedule", scheduleOpen,
              [] { winsys::SetActiveWindow(shell().mortgageCalculator); })
        .then("the calculator for Esc", calculatorActive, [] { UserDriver::press(Qt::Key_Escape); })
        .then(
            "the calculator closed", [] { return shell().mortgageCalculator == nullptr; },
            [&] { scheduleStayed = scheduleOpen(); })
        .then("frame to exit", frameActive, [] { UserDriver::press(Qt::Key_F, Qt::AltModifier); })
        .then("file menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_X); });
    // Returns when the last steps have chosen Exit through the File menu, so what the steps
    // recorded can be checked only below.
    VarnoltMain({}, winsys::SW_SHOWNORMAL);
    // Checked first because the label of a step that never came due explains the failures that
    // follow from it.
    EXPECT_EQ(user.stuckAt(), "");
    EXPECT_TRUE(user.finished());
    // The unrounded payment is about 682.176, so the third decimal is dropped and not rounded up.
    EXPECT_EQ(shown, "682.17");
    EXPECT_TRUE(checkedWhileOpen);
    // Closing the calculator left the schedule open until the program ended.
    EXPECT_TRUE(scheduleStayed);
}

} // namespace

namespace {

// Null when there is no frame yet, no active child, or an active child of another kind. The first
// wait relies on that; the later steps use the result directly and so need the calendar to stay
// the active child.
CalendarWindow* calendarShown() {
    if (!shell().frame)
        return nullptr;
    return dynamic_cast<CalendarWindow*>(shell().frame->activeChild());
}

// Options Calendar opens today's month; the keys and the calendar menu move the selection.
TEST(CalendarUser, OpensOnTodayAndMovesByKeysAndMenu) {
    winsys::qt::ensureApplication();
    resetProgram();
    ScopedWinIni ini("[Varnolt]\nToolbar=NO\n[intl]\nsShortDate=M/d/yy\n");
    ::setenv("VARNOLT_TODAY", "2026-01-31", 1);
    // Filled in by the steps while the program runs and compared after it has ended, when the
    // calendar window can no longer be asked.
    Date afterKey;
    Date afterMenu;
    std::string title;
    UserDriver user;
    // Today is set to January 31, 2026. The Left key must lead to the 30th, and the menu's N then
    // to February. Each move is awaited through the selected date, so the next key cannot overtake
    // it.
    user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_O, Qt::AltModifier); })
        .then("options menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_L); })
        .then(
            "the calendar", [] { return calendarShown() != nullptr; },
            [] { UserDriver::press(Qt::Key_Left); })
        .then(
            "a day back", [] { return calendarShown()->selectedDate().day == 30; },
            [&] {
                afterKey = calendarShown()->selectedDate();
                UserDriver::press(Qt::Key_L, Qt::AltModifier);
            })
        .then("calendar menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_N); })
        .then(
            "next month", [] { return calendarShown()->selectedDate().month == 2; },
            [&] {
                // The wait looks at the month alone; the day that came with it is recorded here
                // and checked at the end.
                afterMenu = calendarShown()->selectedDate();
                title = calendarShown()->title;
            })
        .then("frame to exit", frameActive, [] { UserDriver::press(Qt::Key_F, Qt::AltModifier); })
        .then("file menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_X); });
    VarnoltMain({}, winsys::SW_SHOWNORMAL);
    ::unsetenv("VARNOLT_TODAY");
    EXPECT_EQ(user.stuckAt(), "");
    // The arguments of `Date` run month, day, year.
    EXPECT_EQ(afterKey, Date(1, 30, 2026));
    // Going a month on selects the first of the month: January 30 becomes February 1, not the last
    // day of February.
    EXPECT_EQ(afterMenu, Date(2, 1, 2026));
    EXPECT_EQ(title, "February 2026");
}

} // namespace
