// The mortgage calculator in the real program, under a user's keys: a mistake, its message
// closed with Enter, then the right values.

#include <gtest/gtest.h>

#include "main/document/program_state.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/mdi_child.h"
#include "main/shell/shell_state.h"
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

// Gives an empty string both for a blank field and for a closed calculator, so a wait for "" alone
// does not prove that the window is there. Texts longer than 31 characters do not fit the buffer.
std::string fieldText(int id) {
    char text[32] = {};
    if (winsys::HWND calculator = shell().mortgageCalculator)
        winsys::GetDlgItemText(calculator, id, text, sizeof text);
    return text;
}
std::string paymentShown() {
    return fieldText(14);
}
// Looks through the frame's child windows by title. It needs `shell().frame` to be set, so it may
// run only while the program's frame exists.
bool scheduleOpen() {
    for (MdiChildWindow* child : shell().frame->children())
        if (std::string(child->title) == "Loan Payment Schedule")
            return true;
    return false;
}

int focusedField() {
    return winsys::GetDlgCtrlID(winsys::GetFocus());
}

// Types `text` into the calculator's field `id` a key at a time, each once the one before it
// has arrived, as a user's typing does.
void typeInto(UserDriver& user, int id, const std::string& text) {
    // For "7.25" the steps wait for "", "7", "7." and "7.2" before sending the next key. The
    // arrival of the last key is not awaited here, so the callers add a step that waits for the
    // whole text. The lambdas copy `before` and `key` because they run after this loop is over.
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
    // The digits and the decimal sign are fixed here so that the payment's text does not hang on
    // the machine's locale.
    ScopedWinIni ini("[Varnolt]\nToolbar=NO\n[intl]\niCurrDigits=2\nsDecimal=.\n");
    bool checkedWhileOpen = false;
    std::string shown;
    bool scheduleStayed = false;
    // The steps are lined up before the program starts and play out inside `VarnoltMain`. Each one
    // pairs a condition to wait for with the keys to press then.
    UserDriver user;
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
    // No Tab comes first: the typing relies on field 10 having the focus once the message is
    // closed.
    typeInto(user, 10, "7.25");
    user.then(
            "rate typed", [] { return fieldText(10) == "7.25"; },
            [] { UserDriver::press(Qt::Key_Tab); })
        .then(
            "amount focused", [] { return focusedField() == 11; }, [] {});
    typeInto(user, 11, "100000");
    user.then(
            "amount typed", [] { return fieldText(11) == "100000"; },
            [] {
                // Two Tabs are needed because another stop lies between fields 11 and 13. The next
                // step waits for the focus, or the first digit could go to the wrong field.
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
                // Payment and menu mark are taken now, since `fieldText` finds nothing once the
                // calculator is closed.
                shown = paymentShown();
                checkedWhileOpen =
                    winsys::GetMenuState(shell().frame->currentMenu(), 75, winsys::MF_BYCOMMAND) &
                    winsys::MF_CHECKED;
                // The schedule opens as a child of the frame, so the following step makes the
                // calculator active again before Esc is pressed.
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
    VarnoltMain({}, winsys::SW_SHOWNORMAL);
    EXPECT_EQ(user.stuckAt(), "");
    EXPECT_TRUE(user.finished());
    // At 7.25/12 percent a month over 360 payments the usual loan formula gives about 682.176. The
    // expected text is therefore cut to two digits; rounding would show 682.18.
    EXPECT_EQ(shown, "682.17");
    EXPECT_TRUE(checkedWhileOpen);
    // Closing the calculator left the schedule open until the program ended.
    EXPECT_TRUE(scheduleStayed);
}

} // namespace
