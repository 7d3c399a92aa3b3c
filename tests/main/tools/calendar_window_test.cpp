// The calendar window in the real program: what it paints, its scroll bar, Go To Date and the
// double clicks on a day.

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>

#include <memory>

#include "main/document/program_state.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/mdi_child.h"
#include "main/shell/shell_state.h"
#include "main/tools/calendar_window.h"
#include "platform/gui/window.h"
#include "platform/qt/window_system.h"
#include "tests/main/shell/shell_test_support.h"
#include "tests/main/shell/user_driver.h"

namespace {

// Wednesday 14 January 2026; the month starts on a Thursday and fits five week rows.
constexpr const char* kToday = "2026-01-14";
// Thursday, counting from 0 for Sunday. With 31 days this fills 4 + 31 = 35 cells, exactly five
// rows, which is why cellOf can use a fixed 55. Moving kToday to another month means changing
// both.
constexpr int kFirstWeekday = 4;

// Compares just the start of the active title. Besides marking the start of the program, it serves
// as the sign that a dialog has closed and the frame has the focus again.
bool frameActive() {
    return UserDriver::activeTitleStarts("Varnolt");
}

// Gives null while the frame does not exist or the calendar has not been opened, so step
// conditions can ask for it from the very start of the run.
CalendarWindow* calendarShown() {
    if (!shell().frame)
        return nullptr;
    for (MdiChildWindow* child : shell().frame->children())
        if (auto* calendar = dynamic_cast<CalendarWindow*>(child))
            return calendar;
    return nullptr;
}

// Goes from the calendar's window handle to the Qt object behind it, which the tests need for
// painting, the scroll bar and mouse events. Null as long as calendarShown() is null.
winsys::qt::Window* calendarWindow() {
    CalendarWindow* calendar = calendarShown();
    return calendar ? winsys::qt::find(calendar->hwnd) : nullptr;
}

// Needs an existing frame, so use it in steps that come after the calendar has been seen.
bool childTitled(const std::string& title) {
    for (MdiChildWindow* child : shell().frame->children())
        if (std::string(child->title) == title)
            return true;
    return false;
}

// The cell of `day` of January 2026 as the calendar lays it out in its client area.
QRect cellOf(int day) {
    winsys::RECT client;
    winsys::GetClientRect(calendarShown()->hwnd, &client);
    const int cellWidth = client.right / 7;
    // Five week rows and a header of half a row make 5.5 cell heights. Multiplying by 10 before
    // dividing by 55 keeps this in integers: a height of 550 gives 100.
    const int cellHeight = client.bottom * 10 / 55;
    // For the 14th, 4 + 14 - 1 = 17, so column 17 % 7 = 3 (Wednesday) and row 17 / 7 = 2, the
    // third week.
    const int column = (kFirstWeekday + day - 1) % 7;
    const int row = (kFirstWeekday + day - 1) / 7;
    return {column * cellWidth, cellHeight / 2 + row * cellHeight, cellWidth, cellHeight};
}

// Counts the cell's pixels of one colour. The alpha byte is masked off on both sides, since qRgb
// sets it and the image may differ there, and the loops stop at the image's right and bottom
// edges.
int pixelsOf(const QImage& image, const QRect& cell, QRgb colour) {
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom() && y < image.height(); ++y)
        for (int x = cell.left(); x <= cell.right() && x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// Runs the real program with scripted input. SetUp queues the steps that open the calendar, a test
// appends its own, and runProgram appends the exit steps and then starts the program. Each step is
// a name, a condition to wait for and an action. Steps queued by a test therefore have to be added
// before runProgram, and anything read from a live window has to be read inside a step.
class CalendarWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::qt::ensureApplication();
        resetProgram();
        ::setenv("VARNOLT_TODAY", kToday, 1);
        winsys::MSG stale;
        // Drops messages left in the queue by an earlier test so that they don't reach the new
        // run. PM_REMOVE is what lets the loop end, as a message that is only peeked at stays
        // queued.
        while (winsys::PeekMessage(&stale, nullptr, 0, 0, winsys::PM_REMOVE)) {
        }
        driver_ = std::make_unique<UserDriver>();
        // Alt+O opens the options menu and L picks the calendar from it, once the frame is active.
        user()
            .then("frame", frameActive, [] { UserDriver::press(Qt::Key_O, Qt::AltModifier); })
            .then("options menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_L); });
    }
    // The environment belongs to the whole process, so the fixed date must not outlive the test.
    void TearDown() override { ::unsetenv("VARNOLT_TODAY"); }

    // Blocks until the program has exited through Alt+F, X. Lambdas may therefore capture a test's
    // locals by reference. Comparing stuckAt() with an empty string puts the name of the blocking
    // step into the failure message.
    void runProgram() {
        user()
            .then("frame to exit", frameActive,
                  [] { UserDriver::press(Qt::Key_F, Qt::AltModifier); })
            .then("file menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_X); });
        VarnoltMain({}, winsys::SW_SHOWNORMAL);
        EXPECT_EQ(user().stuckAt(), "");
        EXPECT_TRUE(user().finished());
    }

    // A member, so the settings are in place before SetUp runs. The short date order M/d/yy is
    // what the dates typed into the Go To dialog follow.
    ScopedWinIni ini_{"[Varnolt]\nToolbar=NO\n[intl]\nsShortDate=M/d/yy\n"};
    // Made once the application exists: its timer needs one.
    std::unique_ptr<UserDriver> driver_;
    UserDriver& user() { return *driver_; }
};

// The 14th is today and so the day selected on opening; the 15th stands for an ordinary day. The
// picture and both cells are taken inside the step, because cellOf asks the live window for its
// size.
TEST_F(CalendarWindowTest, PaintsTheSelectedDaySunkenWithARedNumber) {
    QImage image;
    QRect today;
    QRect other;
    user().then(
        "the calendar painted",
        [] {
            winsys::qt::Window* w = calendarWindow();
            return w && w->surface && w->surface->isVisible();
        },
        [&] {
            image = calendarWindow()->surface->grab().toImage();
            today = cellOf(14);
            other = cellOf(15);
        });
    runProgram();
    // Stays null if the step never ran, and reading pixels from it would then mean nothing.
    ASSERT_FALSE(image.isNull());
    // Sunken: a dark line inside the frame; raised: white ones.
    EXPECT_EQ(image.pixel(today.left() + 1, today.top() + 3) & 0xFFFFFF, 0x808080u);
    // A raised cell is light on the left and dark on the right. The probes sit one pixel inside
    // the edge and three from the corner, away from where the two colours meet.
    EXPECT_EQ(image.pixel(other.left() + 1, other.top() + 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(other.right() - 1, other.bottom() - 3) & 0xFFFFFF, 0x808080u);
    EXPECT_GT(pixelsOf(image, today, qRgb(255, 0, 0)), 0) << "the selected day's number";
    EXPECT_EQ(pixelsOf(image, other, qRgb(255, 0, 0)), 0);
    EXPECT_GT(pixelsOf(image, other, qRgb(0, 0, 0)), 0) << "another day's number is black";
    EXPECT_GT(pixelsOf(image, other, qRgb(192, 192, 192)), 0) << "on light grey";
}

// The position is the distance in months from a middle month, at first January 2026. Paging goes
// to the 1st of the next month, and line steps move by seven days.
TEST_F(CalendarWindowTest, TheScrollBarMovesByWeeksAndMonthsAndRecentresBeyondItsRange) {
    std::vector<std::pair<Date, int>> seen;
    auto bar = [] { return calendarWindow()->vbar.data(); };
    auto note = [&] {
        // Records date and position together after an action, since a recentring shows only in the
        // pair: July comes with 0, not 6.
        seen.emplace_back(calendarShown()->selectedDate(),
                          winsys::GetScrollPos(calendarShown()->hwnd, winsys::SB_VERT));
    };
    user().then(
        "the calendar", [] { return calendarWindow() && calendarWindow()->vbar; },
        [&] {
            bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            note();
            for (int i = 0; i < 5; ++i)
                bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            note();
            bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            note();
            bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            note();
        });
    runProgram();
    const std::vector<std::pair<Date, int>> expected = {
        {Date(1, 21, 2026), 0},  // a week down, the same month
        {Date(6, 1, 2026), 5},   // five months down: the end of the range
        {Date(7, 1, 2026), 0},   // beyond it: July is the middle now
        {Date(6, 24, 2026), -1}, // a week up, into the month before
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(CalendarWindowTest, GoToDateRefusesBadDatesAndThoseOutsideTheCalendar) {
    // Queues one entry into the dialog. Ctrl+A selects what the field holds, so the typed text
    // replaces it. The text is captured as a pointer and used later, which suits the string
    // literals passed here.
    auto goTo = [this](const char* text) {
        user().then(
            std::string("the dialog for ") + text,
            [] { return UserDriver::activeTitle("Set New Calendar Date"); },
            [text] {
                UserDriver::press(Qt::Key_A, Qt::ControlModifier);
                UserDriver::type(text);
                UserDriver::press(Qt::Key_Return);
            });
    };
    user().then(
        "the calendar", [] { return calendarShown() != nullptr; },
        [] { UserDriver::press(Qt::Key_L, Qt::AltModifier); });
    user().then("calendar menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_G); });
    // The first date does not exist, the second does but lies outside the calendar. The menu is
    // used just once, so the dialog has to be there again after each message for the next entry.
    for (const char* bad : {"2/30/98", "1/1/2100"}) {
        goTo(bad);
        user().then(
            std::string("the message for ") + bad,
            [] { return UserDriver::messageBoxSays("Invalid Date"); },
            [] { UserDriver::press(Qt::Key_Return); });
    }
    goTo("2/14/98");
    std::string title;
    user().then(
        "February 1998", [] { return calendarShown()->selectedDate() == Date(2, 14, 1998); },
        [&] { title = calendarShown()->title; });
    runProgram();
    EXPECT_EQ(title, "February 1998");
}

TEST_F(CalendarWindowTest, DoubleClicksReportTheDayOrEnterATransactionOnIt) {
    auto doubleClick = [](int day, Qt::MouseButton button) {
        // As the window system reports a double click: a click, then the second press.
        QWidget* surface = calendarWindow()->surface;
        QTest::mouseClick(surface, button, Qt::NoModifier, cellOf(day).center());
        QTest::mouseDClick(surface, button, Qt::NoModifier, cellOf(day).center());
    };
    user()
        .then(
            "the calendar", [] { return calendarWindow() && calendarWindow()->surface; },
            [&] { doubleClick(10, Qt::LeftButton); })
        .then(
            "the day's report", [] { return childTitled("Transaction Detail Report"); },
            [&] {
                // The left double click also has to move the selection to the 10th, not just open
                // the report.
                EXPECT_EQ(calendarShown()->selectedDate(), Date(1, 10, 2026));
                // The 13th is the day before today and the 20th comes after it, which decides
                // between the two transaction dialogs.
                doubleClick(13, Qt::RightButton);
            })
        .then(
            "a transaction on a past day",
            [] { return UserDriver::activeTitle("Define Transaction"); },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then("the calendar again", frameActive, [&] { doubleClick(20, Qt::RightButton); })
        .then(
            "a future transaction on a later day",
            [] { return UserDriver::activeTitle("Define Future Transaction"); },
            [] { UserDriver::press(Qt::Key_Escape); });
    runProgram();
}

} // namespace
