/*
 * Does the calendar's arithmetic without touching a window: the week grid of a month, the pixel
 * cells, hit testing, key moves, and the future transactions due. A CalendarMonth is built from a
 * date first; the cell sizes and the hit test both depend on it, because a month of six week rows
 * gets smaller cells. The list from dueInMonth feeds calendarText, which must be given the same
 * month.
 */
#include "main/tools/calendar_month.h"

#include <algorithm>
#include <cstdio>

#include "classlib/values/dollar_amount.h"
#include "main/document/record_list.h"
#include "main/document/transaction.h"
#include "platform/gui/messages.h"

namespace {

constexpr int kFirstYear = 1991;
constexpr int kLastYear = 2099;
constexpr const char* kWeekdays = "Sun Mon Tue Wed Thu Fri Sat";

// The low 16 bits of GetJulDate serve as the day of the year, so December 31 yields a year's
// length. From 30 December 2023 to 2 January 2024: 365 + 2 - 364 = 3. `from` must not be later
// than `to` by a year or more, as the loop only counts forward.
int daysBetween(const Date& from, const Date& to) {
    // Both within the calendar's years: count through the years one by one.
    int days = 0;
    for (int year = from.year; year < to.year; ++year)
        days += Date(12, 31, static_cast<std::int16_t>(year)).GetJulDate() & 0xFFFF;
    return days + (to.GetJulDate() & 0xFFFF) - (from.GetJulDate() & 0xFFFF);
}

// Any other code reads "once", matching dueInMonth, which takes such a record a single time.
const char* recurrenceName(int recurrence) {
    switch (recurrence) {
    case FutureTransaction::kDaily:
        return "daily";
    case FutureTransaction::kWeekly:
        return "weekly";
    case FutureTransaction::kMonthly:
        return "monthly";
    default:
        return "once";
    }
}

} // namespace

int CalendarMonth::dayAt(unsigned column, unsigned row) const {
    if (column > 6)
        return 0;
    // With the 1st on a Wednesday (3), column 3 of row 0 gives day 1, and column 2 gives 0, which
    // is no day.
    const long day = static_cast<long>(column) + static_cast<long>(row) * 7 - firstWeekday + 1;
    if (row > 6 || day < 1 || day > days)
        return 0;
    return static_cast<int>(day);
}

CalendarMonth calendarMonth(const Date& date) {
    CalendarMonth month;
    month.year = date.year;
    month.month = date.month;
    const Date first(date.month, 1, date.year);
    month.firstWeekday = first.DayOfWeek();
    month.days = first.days_in_mon();
    return month;
}

CalendarCells calendarCells(const CalendarMonth& month, int clientWidth, int clientHeight) {
    CalendarCells cells;
    // The divisor is ten times the number of cell heights in the window, half a cell being the
    // header. A height of 550 over 55 gives cells of 100 and a header of 50.
    cells.cellHeight = clientHeight * 10 / month.heightDivisor();
    cells.headerHeight = cells.cellHeight / 2;
    cells.cellWidth = clientWidth / 7;
    return cells;
}

int calendarDayAt(const CalendarMonth& month, const CalendarCells& cells, int x, int y) {
    if (cells.cellWidth <= 0 || cells.cellHeight <= 0)
        return 0;
    // Unsigned, as a point above the day rows must miss every row.
    const unsigned row =
        static_cast<unsigned>(y - cells.headerHeight) / static_cast<unsigned>(cells.cellHeight);
    // The division by 7 can leave a few pixels at the right edge. At a width of 705 the cells are
    // 100 wide, so x = 702 falls in column 7, which dayAt refuses.
    const unsigned column = static_cast<unsigned>(x) / static_cast<unsigned>(cells.cellWidth);
    return month.dayAt(column, row);
}

Date calendarKeyMove(const Date& selected, int key) {
    Date moved = selected;
    switch (key) {
    case winsys::VK_TAB:
        // Goes to the next Sunday: 4 days on from a Wednesday, and a whole week on from a Sunday.
        moved.add_day(7 - selected.DayOfWeek());
        break;
    case winsys::VK_PRIOR:
        moved.add_mon(-1);
        break;
    case winsys::VK_NEXT:
        moved.add_mon(1);
        break;
    case winsys::VK_HOME:
        moved.day = 1;
        break;
    case winsys::VK_END:
        moved.day = static_cast<std::int8_t>(selected.days_in_mon());
        break;
    case winsys::VK_LEFT:
        moved.add_day(-1);
        break;
    case winsys::VK_RIGHT:
        moved.add_day(1);
        break;
    case winsys::VK_UP:
        moved.add_day(-7);
        break;
    case winsys::VK_DOWN:
        moved.add_day(7);
        break;
    default:
        break;
    }
    return moved;
}

bool calendarMonthInRange(const Date& date) {
    return date.year >= kFirstYear && date.year <= kLastYear;
}

std::vector<DueFuture> dueInMonth(const RecordList& list, const Date& month) {
    std::vector<DueFuture> due;
    const Date first(month.month, 1, month.year);
    const Date last(month.month, static_cast<std::int8_t>(first.days_in_mon()), month.year);
    for (const BudgetRecord* record : list) {
        // The cast is unchecked, so `list` must hold future transactions only. The results point
        // at its records and are valid only as long as those are.
        const auto* future = static_cast<const FutureTransaction*>(record);
        Date date = future->date;
        if (date.empty() || !calendarMonthInRange(date) || date.CompareDate(last) > 0)
            continue;
        const int recurrence = future->recurrenceCode;
        // Daily and weekly ones are stepped straight to the month; a monthly one keeps the day
        // it was reduced to in a short month, so it is stepped a month at a time.
        if (date.CompareDate(first) < 0 &&
            (recurrence == FutureTransaction::kDaily || recurrence == FutureTransaction::kWeekly)) {
            const int step = recurrence == FutureTransaction::kDaily ? 1 : 7;
            const int behind = daysBetween(date, first);
            // Rounds the gap up to whole steps, so the date lands on or after the 1st. Weekly from
            // 10 January to 1 February: 22 days behind, (22 + 6) / 7 * 7 = 28, which gives 7
            // February.
            date.add_day((behind + step - 1) / step * step);
        }
        // Monthly dates may still lie before the month here; they are stepped through it without
        // being added.
        while (date.CompareDate(last) <= 0) {
            if (date.CompareDate(first) >= 0)
                due.push_back({date, future});
            if (recurrence == FutureTransaction::kDaily) {
                date.add_day(1);
            } else if (recurrence == FutureTransaction::kWeekly) {
                date.add_day(7);
            } else if (recurrence == FutureTransaction::kMonthly) {
                const int day = date.day;
                date.add_mon(1);
                date.day = static_cast<std::int8_t>(std::min(day, date.days_in_mon()));
            } else {
                break;
            }
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DueFuture& a, const DueFuture& b) {
        return a.date.CompareDate(b.date) < 0;
    });
    return due;
}

std::string calendarText(const Date& month, const std::vector<DueFuture>& due) {
    const CalendarMonth grid = calendarMonth(month);
    std::string text;
    char title[Date::kLongTextSize];
    Date(month.month, 1, month.year).get_month_year(title, false);
    text += title;
    text += '\n';
    text += kWeekdays;
    text += '\n';
    // Indexed by day number, so slot 0 stays unused. Each entry's day must exist in this month.
    std::vector<bool> marked(static_cast<std::size_t>(grid.days) + 1, false);
    for (const DueFuture& entry : due)
        marked[static_cast<std::size_t>(entry.date.day)] = true;
    for (int row = 0; row < grid.rows(); ++row) {
        std::string line;
        for (int column = 0; column < 7; ++column) {
            const int day = grid.dayAt(static_cast<unsigned>(column), static_cast<unsigned>(row));
            // Each cell is four characters wide, like a weekday name and its space, so the columns
            // line up.
            char cell[8] = "    ";
            if (day)
                std::snprintf(cell, sizeof cell, "%3i%c", day,
                              marked[static_cast<std::size_t>(day)] ? '*' : ' ');
            line += cell;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    text += '\n';
    for (const DueFuture& entry : due) {
        char line[160];
        char amount[DollarAmount::kTextSize];
        entry.future->amount.AmountChar(amount);
        std::snprintf(line, sizeof line, "%04d-%02d-%02d\t%s\t%s\t%s\n", entry.date.year,
                      entry.date.month, entry.date.day, entry.future->description(), amount,
                      recurrenceName(entry.future->recurrenceCode));
        text += line;
    }
    return text;
}
