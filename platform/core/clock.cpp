/*
 * Supplies the local date and time, with a date that the environment may replace. currentTime asks
 * the prompt table, while systemLocalTime reads the real clock and then lets parseIsoDate
 * overwrite the date fields, weekday included.
 */
#include "platform/core/clock.h"

#include <cstdlib>
#include <ctime>

#include "platform/core/prompts.h"

namespace winsys {

namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// Zeller's rule on the proleptic Gregorian calendar, 0 = Sunday.
int dayOfWeek(int year, int month, int day) {
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day comes last. For
    // 2024-03-01 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
    if (month < 3)
        --year;
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

} // namespace

bool parseIsoDate(const char* text, LocalTime& out) {
    if (!text)
        return false;
    int fields[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    const char* p = text;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < widths[f]; ++i, ++p) {
            // The closing null is no digit either, so short text ends here and is not read past.
            if (*p < '0' || *p > '9')
                return false;
            fields[f] = fields[f] * 10 + (*p - '0');
        }
        if (f < 2 && *p++ != '-')
            return false;
    }
    if (*p != '\0')
        return false;
    const int year = fields[0], month = fields[1], day = fields[2];
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    out.year = year;
    out.month = month;
    out.day = day;
    out.dayOfWeek = dayOfWeek(year, month, day);
    return true;
}

LocalTime systemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.dayOfWeek = tm.tm_wday;
    // A date that does not parse leaves `t` as it is, because parseIsoDate writes only after its
    // last check.
    if (const char* today = std::getenv("VARNOLT_TODAY"); today && *today)
        parseIsoDate(today, t);
    return t;
}

LocalTime currentTime() {
    return prompts().now();
}

} // namespace winsys
