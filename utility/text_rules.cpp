/*
 * Applies the shared rules for reading dates and times and for writing years and amounts. Both
 * readers pass through readTextFields, which splits a private copy because CVT2INT puts NULs into
 * its input; they then check ranges and only afterwards fill the record. The writers all finish in
 * writeBounded, which enforces the buffer limit.
 */
#include "utility/text_rules.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "utility/conversions.h"

namespace dranvell {

// No accepted field maps to year 0, so 0 can serve as the refusal.
int fullYearFromField(int field) {
    if (field >= 0 && field <= 90) {
        return 2000 + field;
    }
    if (field >= 91 && field <= 199) {
        return 1900 + field;
    }
    if (field >= 1991 && field <= 2099) {
        return field;
    }
    return 0;
}

int writeYearField(char* out, int year) {
    // 2091 needs all four digits, because "91" would read back as 1991.
    if (year >= 1991 && year <= 2090) {
        return writeBounded(out, kYearFieldSize - 1, "%.2i", year % 100);
    }
    return writeBounded(out, kYearFieldSize - 1, "%i", year);
}

bool isLeapYear(int year) {
    return year % 4 == 0;
}

int daysInMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool readTextFields(const char* text, int maxLength, char separator, int count,
                    TextFields& fields) {
    // The longest texts the readers take are 15 characters.
    char work[32];
    if (maxLength >= static_cast<int>(sizeof work)) {
        maxLength = sizeof work - 1;
    }
    for (int i = 0;; ++i) {
        // The length is checked before the character is read, so a text of exactly maxLength
        // characters passes and its NUL is the last byte touched.
        if (i > maxLength) {
            return false;
        }
        work[i] = text[i];
        if (text[i] == '\0') {
            break;
        }
    }
    char* cursor = work;
    for (int i = 0; i < count && i < TextFields::kMax; ++i) {
        char* const start = cursor;
        // The last field ends only at the NUL, so a surplus separator is a bad character and
        // "1/2/3/4" is refused. If the text ends early, the remaining fields read as 0 without a
        // digit.
        const char delimiter = i + 1 < count ? separator : '\0';
        if (!CVT2INT(cursor, fields.value[i], delimiter, '\0')) {
            return false;
        }
        std::int64_t exact = 0;
        // Must follow CVT2INT, which has just ended the field with a NUL. It catches wrapped
        // values: "65537" arrives as 1 but exceeds 32767 here.
        if (!exactFieldValue(start, '\0', std::numeric_limits<std::int16_t>::max(), exact)) {
            return false;
        }
        fields.hasDigit[i] = std::strpbrk(start, "0123456789") != nullptr;
    }
    return true;
}

bool readDateText(const char* text, int maxLength, DateFieldOrder order, DateRecord& date) {
    const bool monthYear = order.day < 0;
    TextFields fields;
    // Without the digit test an empty year would read as 0 and become 2000. An empty month or day
    // needs no such test, since 0 fails the range check.
    if (!readTextFields(text, maxLength, '/', monthYear ? 2 : 3, fields) ||
        !fields.hasDigit[order.year]) {
        return false;
    }
    const int year = fullYearFromField(fields.value[order.year]);
    const int month = fields.value[order.month];
    const int day = monthYear ? 1 : fields.value[order.day];
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year)) {
        return false;
    }
    date.year = static_cast<std::int16_t>(year);
    date.month = static_cast<std::int8_t>(month);
    date.day = static_cast<std::int8_t>(day);
    return true;
}

bool readTimeText(const char* text, int maxLength, TimeRecord& time) {
    TextFields fields;
    // hasDigit is not consulted, so an empty text reads as 0:00:00.
    if (!readTextFields(text, maxLength, ':', 3, fields)) {
        return false;
    }
    const std::int16_t hour = fields.value[0];
    const std::int16_t minute = fields.value[1];
    const std::int16_t second = fields.value[2];
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return false;
    }
    time.hour = static_cast<std::uint8_t>(hour);
    time.minute = static_cast<std::uint8_t>(minute);
    time.hundredths = 0;
    time.second = static_cast<std::uint8_t>(second);
    return true;
}

bool exactFieldValue(const char* field, char ignore, std::int64_t limit, std::int64_t& value) {
    value = 0;
    for (const char* c = field; *c != '\0'; ++c) {
        // Other characters are passed over without complaint, so the field must already have been
        // accepted by a reader.
        if (*c == ignore || *c < '0' || *c > '9') {
            continue;
        }
        value = value * 10 + (*c - '0');
        // Checking after each digit stops a long run of digits before it can overflow 64 bits,
        // given limits as small as the 16-bit one used above.
        if (value > limit) {
            return false;
        }
    }
    return true;
}

int writeAmount(char* out, std::int32_t units, int digits, char decimal) {
    const std::int64_t multiplier = digits == 3 ? 1000 : 100;
    const bool negative = units < 0;
    // Widened before negating, because the most negative 32-bit value has no positive counterpart
    // in 32 bits. The sign is written separately so that -5 with two digits gives "-0.05" rather
    // than losing it in the zero whole part.
    const std::int64_t magnitude = negative ? -static_cast<std::int64_t>(units) : units;
    return writeBounded(out, kAmountTextSize - 1, "%s%lld%c%.*lld", negative ? "-" : "",
                        static_cast<long long>(magnitude / multiplier), decimal,
                        digits == 3 ? 3 : 2, static_cast<long long>(magnitude % multiplier));
}

// `limit` does not count the NUL, so `out` needs limit + 1 bytes.
int writeBounded(char* out, int limit, const char* format, ...) {
    char work[128];
    std::va_list args;
    va_start(args, format);
    int length = std::vsnprintf(work, sizeof work, format, args);
    va_end(args);
    if (length < 0) {
        length = 0;
    }
    // vsnprintf returns the length the full text would have had, which can exceed what `work`
    // holds.
    if (length >= static_cast<int>(sizeof work)) {
        length = sizeof work - 1;
    }
    if (length > limit) {
        length = limit;
    }
    std::memcpy(out, work, static_cast<std::size_t>(length));
    out[length] = '\0';
    return length;
}

} // namespace dranvell
