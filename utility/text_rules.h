#pragma once

#include <cstdint>

#include "utility/records.h"

// Rules that the texts of both libraries share: DRANVELL's internal date, time and amount forms
// and KAVREL's regional forms read fields, years and month lengths, and write amounts, in the
// same way.
namespace dranvell {

// The year a year field of value `field` stands for, or 0 when it is refused:
// 0..90 are 2000..2090, 91..99 are 1991..1999, 100..199 the old three-digit form
// (1900 + field, so 100 is 2000), 1991..2099 themselves; everything else is refused.
int fullYearFromField(int field);

// Writes the year as a year field: two digits (year mod 100) for 1991..2090, all its digits
// otherwise, so that every year 1991..2099 reads back as itself. `out` holds at least
// kYearFieldSize bytes; returns the number of characters written.
inline constexpr int kYearFieldSize = 8;
int writeYearField(char* out, int year);

// February has 29 days in years divisible by 4; the program serves 1991..2099, where that
// rule alone is right. Months outside 1..12 have 0 days.
bool isLeapYear(int year);
int daysInMonth(int month, int year);

// The fields of a date or time text, read with CVT2INT (blanks before a field skipped, no
// ignored character). Beyond what CVT2INT checks, `hasDigit` tells an empty field from a 0,
// and a field whose digits do not fit 16 bits is refused instead of wrapping round to a small
// number that would pass the range checks.
struct TextFields {
    static constexpr int kMax = 3;
    std::int16_t value[kMax] = {};
    bool hasDigit[kMax] = {};
};

// Reads `count` fields separated by `separator`, the last one running to the end of the text.
// A text longer than `maxLength` characters is refused without reading past that length.
// Returns false for a refused text, a bad character or an overflowing field.
bool readTextFields(const char* text, int maxLength, char separator, int count, TextFields& fields);

// Where the month, the day and the year stand in a date text (0, 1, 2); a day of -1 marks a
// month/year text of two fields, which stands for the first of its month.
struct DateFieldOrder {
    int month;
    int day;
    int year;
};

// Reads a date of the served years (the year field needs a digit) from a text of at most
// `maxLength` characters. `date` is changed only when the text is valid.
bool readDateText(const char* text, int maxLength, DateFieldOrder order, DateRecord& date);

// Reads hour:minute:second (missing trailing fields are 0) from a text of at most `maxLength`
// characters. `time` is changed only when the text is valid.
bool readTimeText(const char* text, int maxLength, TimeRecord& time);

// The exact value of a field that CVT2INT or CVT2LINT has accepted (now NUL-terminated at
// `field`): its digits, skipping blanks and the `ignore` character. Returns false when the
// value exceeds `limit`.
bool exactFieldValue(const char* field, char ignore, std::int64_t limit, std::int64_t& value);

// Writes `units` of a currency with `digits` (2 or 3) decimal places as an optional "-", the
// whole part without grouping, `decimal` and exactly `digits` fraction digits ("-12.05"). The
// most negative value is written with its true magnitude. `out` holds at least kAmountTextSize
// bytes; returns the number of characters written.
inline constexpr int kAmountTextSize = 13;
int writeAmount(char* out, std::int32_t units, int digits, char decimal);

// printf into `out`, cut to at most `limit` characters. Records are stored unchecked, so one
// holding out-of-range fields must still not overrun a buffer sized for valid values. Returns
// the number of characters written.
[[gnu::format(printf, 3, 4)]] int writeBounded(char* out, int limit, const char* format, ...);

} // namespace dranvell
