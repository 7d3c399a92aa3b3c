#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "utility/records.h"
#include "utility/text_rules.h"

// The date and time values that every record, dialog and report of the program carries. Both
// are plain four-byte values, stored in budget files as they are, with exactly the layouts of
// DRANVELL's DateRecord and TimeRecord. Their texts follow the user's regional settings
// (classlib/values/regional_settings.h).

class Date {
public:
    std::int16_t year = 0; // the full year: 1995, not 95; 0 in the empty date
    std::int8_t day = 0;
    std::int8_t month = 0;

    // Buffer sizes the text operations need.
    static constexpr int kShortTextSize = 12; // get_date, get_date_mmyy
    static constexpr int kMonthNameSize = 15; // MonthName
    static constexpr int kLongTextSize = 32;  // get_date_full, get_month_year
    static constexpr int kMaxShortText = 11;  // set_date, set_date_mmyy refuse longer texts

    // The empty date (0, 0, 0) stands for "no date".
    constexpr Date() = default;
    // Stores the values as given, unchecked.
    constexpr Date(std::int8_t monthValue, std::int8_t dayValue, std::int16_t yearValue)
        : year(yearValue), day(dayValue), month(monthValue) {}
    // From the addresses of three integers: month, day, year (month and day cut to 8 bits).
    explicit Date(const std::array<const int*, 3>& list);

    constexpr void set(std::int8_t monthValue, std::int8_t dayValue, std::int16_t yearValue) {
        year = yearValue;
        day = dayValue;
        month = monthValue;
    }

    static Date fromRecord(const DateRecord& record);
    DateRecord record() const;

    bool empty() const { return year == 0 && day == 0 && month == 0; }
    friend bool operator==(const Date&, const Date&) = default;

    // Reads the user's short-date text (fields separated by "/" in the order of the regional
    // picture). Returns 1 when stored, 0 when invalid; an invalid text leaves the date as it
    // was.
    std::int16_t set_date(const char* text);
    // Reads a month/year text and stores day 1. Returns 1 when stored, 0 when invalid.
    std::int16_t set_date_mmyy(const char* text);

    // Write the short-date and month/year texts into `out` (at least kShortTextSize bytes) and
    // return their length.
    int get_date(char* out) const;
    int get_date_mmyy(char* out) const;
    // "January 5, 1995" ("Jan 5, 1995" when abbreviated) into `out` (at least kLongTextSize
    // bytes); returns the length.
    int get_date_full(char* out, bool abbreviate) const;
    // "January 1995" ("Jan 1995") into `out` (at least kLongTextSize bytes); returns the length.
    int get_month_year(char* out, bool abbreviate) const;
    // The month's name, or its first three characters, into `out` (at least kMonthNameSize
    // bytes); the empty text for a month outside 1..12.
    void MonthName(char* out, bool abbreviate) const;

    // The calendar operations serve dates whose month is 1..12; callers test for the empty
    // date first.
    int days_in_mon() const;
    // Moves by n months and sets the day to 1 (31 January + 1 month is 1 February).
    void add_mon(int n);
    void add_day(int n);
    // -1 when this date is earlier than `other`, 1 when later, 0 when equal; the empty date is
    // earlier than every real date.
    int CompareDate(const Date& other) const;
    // The year in the high 16 bits, the day of the year (1..366) in the low 16 bits.
    std::int32_t GetJulDate() const;
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;

private:
    std::int16_t readShortText(const char* text, const dranvell::DateFieldOrder& order);
};

class Time {
public:
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t hundredths = 0; // always 0
    std::uint8_t second = 0;

    static constexpr int kTextSize = 9;     // get_time
    static constexpr int kMaxTimeText = 15; // set_time refuses longer texts

    constexpr Time() = default;
    constexpr Time(std::uint16_t hourValue, std::uint16_t minuteValue, std::uint16_t secondValue) {
        set(hourValue, minuteValue, secondValue);
    }

    // Stores the low 8 bits of each value and hundredths 0, unchecked.
    constexpr void set(std::uint16_t hourValue, std::uint16_t minuteValue,
                       std::uint16_t secondValue) {
        minute = static_cast<std::uint8_t>(minuteValue);
        hour = static_cast<std::uint8_t>(hourValue);
        hundredths = 0;
        second = static_cast<std::uint8_t>(secondValue);
    }

    static Time fromRecord(const TimeRecord& record);
    TimeRecord record() const;

    friend bool operator==(const Time&, const Time&) = default;

    // Reads hour:minute:second; missing trailing fields are 0 ("7:30" is 7:30:00). Returns
    // non-zero when stored, 0 when invalid (the time is left as it was).
    std::int16_t set_time(const char* text);
    // Writes "%i:%.2i:%.2i" (9:05:00) into `out` (at least kTextSize bytes); returns the length.
    int get_time(char* out) const;
};

static_assert(sizeof(Date) == 4 && std::is_trivially_copyable_v<Date>);
static_assert(sizeof(Time) == 4 && std::is_trivially_copyable_v<Time>);
static_assert(offsetof(Date, year) == offsetof(DateRecord, year) &&
              offsetof(Date, day) == offsetof(DateRecord, day) &&
              offsetof(Date, month) == offsetof(DateRecord, month));
static_assert(offsetof(Time, minute) == offsetof(TimeRecord, minute) &&
              offsetof(Time, hour) == offsetof(TimeRecord, hour) &&
              offsetof(Time, hundredths) == offsetof(TimeRecord, hundredths) &&
              offsetof(Time, second) == offsetof(TimeRecord, second));
