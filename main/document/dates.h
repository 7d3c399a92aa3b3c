#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"

// Date helpers of the document. Dates read from a damaged file can hold anything, so the
// calendar operations (which expect a real month) are used only on dates that pass
// `isCalendarDate`.

// Today, from the window system's clock (VARNOLT_TODAY and the tests' fixed clock apply).
Date today();
// The current time of day.
Time timeNow();

// A real day of a real month: month 1..12, day 1..days_in_mon, a year from 1 on.
bool isCalendarDate(const Date& date);

// Same year and month.
inline bool sameMonth(const Date& a, const Date& b) {
    return a.year == b.year && a.month == b.month;
}

// A number that orders dates as CompareDate does (year, then month, then day, each signed).
inline std::int64_t dateKey(const Date& date) {
    return (std::int64_t{date.year} << 16) + ((std::int64_t{date.month} + 128) << 8) +
           (std::int64_t{date.day} + 128);
}
