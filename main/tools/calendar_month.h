#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/values/date_time.h"

class FutureTransaction;
class RecordList;

// One month of the calendar: where its days stand in the week grid and how the window divides
// its height between the weekday header and the week rows.
struct CalendarMonth {
    int year = 0;
    int month = 0;
    // 0 Sunday .. 6 Saturday: the weekday of the 1st.
    int firstWeekday = 0;
    int days = 0;

    // The week rows the month spans (4 to 6).
    int rows() const { return (days + firstWeekday + 6) / 7; }
    // Six rows take a smaller cell: the height is divided by 6.5 instead of 5.5.
    bool sixRows() const { return (days + firstWeekday - 1) / 7 == 5; }
    int heightDivisor() const { return sixRows() ? 65 : 55; }
    int column(int day) const { return (firstWeekday + day - 1) % 7; }
    int row(int day) const { return (firstWeekday + day - 1) / 7; }
    // The day at (column, row), 0 when the cell holds none.
    int dayAt(unsigned column, unsigned row) const;
};

CalendarMonth calendarMonth(const Date& date);

// The window's cells in pixels for a client area.
struct CalendarCells {
    int cellWidth = 0;
    int cellHeight = 0;
    int headerHeight = 0;
};
CalendarCells calendarCells(const CalendarMonth& month, int clientWidth, int clientHeight);

// The day under the point (client coordinates), 0 when the point is on none.
int calendarDayAt(const CalendarMonth& month, const CalendarCells& cells, int x, int y);

// The date the calendar's keys select from `selected`; `selected` itself for a key that does
// not move it (Enter included).
Date calendarKeyMove(const Date& selected, int key);

// Calendar months run from January 1991 to December 2099.
bool calendarMonthInRange(const Date& date);

// A future transaction falling due on a day of the month, following its recurrence.
struct DueFuture {
    Date date;
    const FutureTransaction* future = nullptr;
};

// The future transactions of `list` that fall due in the month of `month`, by date and then in
// list order.
std::vector<DueFuture> dueInMonth(const RecordList& list, const Date& month);

// The month as text: the title, the weekday line, a line per week row (each day "%3i" and "*"
// when something is due), then an empty line and a line per due future transaction.
std::string calendarText(const Date& month, const std::vector<DueFuture>& due);
