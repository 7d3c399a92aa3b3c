/*
 * Checks the month calendar from pure arithmetic up to the command line. A month becomes a
 * CalendarMonth grid, the grid and a client size become cell measures, and a point is then mapped
 * back to a day, so the hit tests depend on the grid tests holding. Key moves and recurring
 * transactions work on plain dates. The last test saves a budget to a temporary file and reads it
 * back through runCli, so the file must be written before the command runs and is removed after
 * it.
 */
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/tools/calendar_month.h"
#include "platform/gui/messages.h"
#include "tests/main/reports/report_fixture.h"

namespace {

using CalendarTest = ReportTest;

// Takes year, month, day so the tables read like ISO dates, while Date itself takes month, day,
// year. The casts narrow to the widths that Date's constructor is given here.
Date day(int year, int month, int dayOfMonth) {
    return Date(static_cast<std::int8_t>(month), static_cast<std::int8_t>(dayOfMonth),
                static_cast<std::int16_t>(year));
}

// Weekdays count from 0 for Sunday. The row count is firstWeekday plus days, divided by 7 and
// rounded up: Saturday with 30 days gives 6 + 30 = 36 cells and needs six rows, Friday with 30
// days gives exactly 35 and fits in five.
TEST_F(CalendarTest, MonthGrids) {
    struct Case {
        Date month;
        int firstWeekday;
        int days;
        int rows;
        int divisor;
    };
    const Case cases[] = {
        {day(1998, 2, 1), 0, 28, 4, 55},  // starts on a Sunday: four rows of the five-row layout
        {day(2024, 2, 1), 4, 29, 5, 55},  // leap year
        {day(2023, 2, 1), 3, 28, 5, 55},  // common year
        {day(2026, 8, 1), 6, 31, 6, 65},  // starts on a Saturday with 31 days: six rows
        {day(2025, 11, 1), 6, 30, 6, 65}, // a Saturday with 30 days still needs six
        {day(2024, 11, 1), 5, 30, 5, 55}, // a Friday with 30 days fits in five
        {day(2026, 5, 1), 5, 31, 6, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month.year) + "-" + std::to_string(c.month.month));
        const CalendarMonth grid = calendarMonth(c.month);
        EXPECT_EQ(grid.firstWeekday, c.firstWeekday);
        EXPECT_EQ(grid.days, c.days);
        EXPECT_EQ(grid.rows(), c.rows);
        // The divisor is ten times the height in cells, counting half a cell for the weekday
        // header: 5.5 cells give 55 and 6.5 give 65. Four-row months keep 55.
        EXPECT_EQ(grid.heightDivisor(), c.divisor);
        // The last day must fall in the last row, which ties row() to rows().
        EXPECT_EQ(grid.row(c.days), c.rows - 1);
    }
}

// A 700 by 650 area makes the numbers round: 700 / 7 = 100 wide, 650 * 10 / 65 = 100 high, and a
// header of half a cell. Day 0 means that no day was hit.
TEST_F(CalendarTest, HitTestingFindsDaysOnly) {
    const CalendarMonth grid = calendarMonth(day(2026, 8, 1)); // Saturday the 1st, six rows
    const CalendarCells cells = calendarCells(grid, 700, 650);
    EXPECT_EQ(cells.cellWidth, 100);
    EXPECT_EQ(cells.cellHeight, 100);
    EXPECT_EQ(cells.headerHeight, 50);
    EXPECT_EQ(calendarDayAt(grid, cells, 650, 60), 1);
    EXPECT_EQ(calendarDayAt(grid, cells, 50, 60), 0);  // row 0 before the 1st
    EXPECT_EQ(calendarDayAt(grid, cells, 50, 160), 2); // Sunday the 2nd
    // Column 1, row (560 - 50) / 100 = 5, so the day is 5 * 7 + 1 - 6 + 1 = 31.
    EXPECT_EQ(calendarDayAt(grid, cells, 150, 560), 31);
    EXPECT_EQ(calendarDayAt(grid, cells, 250, 560), 0); // after the 31st
    EXPECT_EQ(calendarDayAt(grid, cells, 650, 20), 0);  // the weekday header
    // x = 705 would be column 7. Without a column check it would wrap round to Sunday the 9th in
    // the next row.
    EXPECT_EQ(calendarDayAt(grid, cells, 705, 160), 0); // right of Saturday
}

TEST_F(CalendarTest, KeysMoveTheSelection) {
    struct Case {
        Date from;
        int key;
        Date to;
    };
    // Arrows move by days or weeks and cross month ends. Page keys land on the 1st of the
    // neighbouring month whatever the starting day, Tab goes to the next Sunday even from a
    // Sunday, and Return leaves the date alone.
    const Case cases[] = {
        {day(1995, 2, 28), winsys::VK_DOWN, day(1995, 3, 7)},
        {day(1995, 3, 1), winsys::VK_LEFT, day(1995, 2, 28)},
        {day(1995, 1, 31), winsys::VK_NEXT, day(1995, 2, 1)},
        {day(1995, 3, 15), winsys::VK_PRIOR, day(1995, 2, 1)},
        {day(1996, 2, 10), winsys::VK_END, day(1996, 2, 29)},
        {day(1996, 2, 10), winsys::VK_HOME, day(1996, 2, 1)},
        {day(1995, 3, 15), winsys::VK_TAB, day(1995, 3, 19)}, // Wednesday to Sunday
        {day(1995, 3, 19), winsys::VK_TAB, day(1995, 3, 26)},
        {day(1995, 3, 15), winsys::VK_UP, day(1995, 3, 8)},
        {day(1995, 3, 15), winsys::VK_RETURN, day(1995, 3, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(calendarKeyMove(c.from, c.key), c.to);
    }
}

TEST_F(CalendarTest, FutureTransactionsFallDueByTheirRecurrence) {
    useBudget(R"(
category expense "Rent" 1000.00 1 "Rent"
account bank "Checking" 100.00 "Bank"
future monthly 2026-01-31 expense "Checking" "Rent" 900.00 "Rent"
future weekly 2026-02-02 expense "Checking" "Rent" 10.00 "Paper"
future once 2026-03-31 expense "Checking" "Rent" 5.00 "Once"
future daily 2026-03-30 expense "Checking" "Rent" 1.00 "Coffee"
)");
    // The monthly one keeps the day it was reduced to in February.
    std::vector<std::string> seen;
    for (const DueFuture& due : dueInMonth(budget().futureTransactions, day(2026, 3, 1)))
        seen.push_back(std::to_string(due.date.day) + " " + due.future->description());
    // The whole list is compared, so order counts: by day, and on the 31st Coffee comes before
    // Once although Once stands first in the budget text.
    const std::vector<std::string> expected = {"2 Paper",   "9 Paper",   "16 Paper",
                                               "23 Paper",  "28 Rent",   "30 Paper",
                                               "30 Coffee", "31 Coffee", "31 Once"};
    EXPECT_EQ(seen, expected);
    seen.clear();
    for (const DueFuture& due : dueInMonth(budget().futureTransactions, day(2026, 1, 1)))
        seen.push_back(std::to_string(due.date.day) + " " + due.future->description());
    // The other three start after January, so they must not appear before their first date.
    EXPECT_EQ(seen, std::vector<std::string>{"31 Rent"});
    EXPECT_TRUE(dueInMonth(budget().futureTransactions, day(2025, 12, 1)).empty());
}

TEST_F(CalendarTest, CommandLineMonth) {
    useBudget(R"(
category expense "Rent" 1000.00 1 "Rent"
account bank "Checking" 100.00 "Bank"
future monthly 2026-07-31 expense "Checking" "Rent" 900.00 "Rent"
)");
    const std::string file = ::testing::TempDir() + "calendar.bgt";
    ASSERT_EQ(saveBudget(file.c_str(), nullptr), 1);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCli({"calendar", file, "--month", "2026-08"}, out, err), kExitOk) << err.str();
    EXPECT_EQ(out.str(), "August 2026\n"
                         "Sun Mon Tue Wed Thu Fri Sat\n"
                         "                          1\n"
                         "  2   3   4   5   6   7   8\n"
                         "  9  10  11  12  13  14  15\n"
                         " 16  17  18  19  20  21  22\n"
                         " 23  24  25  26  27  28  29\n"
                         " 30  31*\n"
                         "\n"
                         "2026-08-31\tRent\t900.00\tmonthly\n");
    // The first two are well-formed months refused for their year; 2026-8 is refused for its
    // one-digit month.
    for (const char* month : {"1990-12", "2100-01", "2026-13", "2026-8", ""}) {
        SCOPED_TRACE(month);
        EXPECT_EQ(runCli({"calendar", file, "--month", month}, out, err), kExitUsage);
    }
    EXPECT_EQ(runCli({"calendar", "/no/such.bgt", "--month", "2026-08"}, out, err),
              kExitUnreadable);
    std::remove(file.c_str());
}

} // namespace
