/*
 * Converts decimal fields, dates, times, cents and whole numbers to or from text in buffers the
 * caller supplies. Both integer readers share one scanner that writes NULs into the text it reads,
 * so that text must be writable. The date and time functions delegate to text_rules, whose readers
 * call CVT2INT back for each field, so a change to the scanner reaches them too.
 */
#include "utility/conversions.h"

#include <cstdio>

#include "utility/text_rules.h"

namespace {

// Both field readers share one scan; the value accumulates in the unsigned type of its width so
// that it wraps as the callers expect instead of overflowing.
template <typename Value, typename Unsigned>
std::int16_t readField(char*& cursor, Value& value, char delimiter, char ignore, bool skipBlanks) {
    Unsigned accumulated = 0;
    std::int16_t result = 1;
    if (skipBlanks) {
        while (*cursor == ' ') {
            ++cursor;
        }
    }
    // The delimiter is tested before the ignored character, so a character passed as both ends the
    // field. With '/' as delimiter, "12/5" gives 12, the slash becomes NUL and the cursor stops on
    // the 5.
    while (*cursor != delimiter && *cursor != '\0') {
        const char c = *cursor;
        // Passing '\0' as `ignore` skips nothing, because the loop ends before a NUL gets here.
        if (c == ignore) {
            // skipped, even when the ignored character is a digit
        } else if (c >= '0' && c <= '9') {
            // The cast back to the field's width does the wrapping: in 16 bits "70000" ends as
            // 4464.
            accumulated = static_cast<Unsigned>(accumulated * 10u + static_cast<Unsigned>(c - '0'));
        } else {
            result = 0;
            break;
        }
        ++cursor;
    }
    value = static_cast<Value>(accumulated);
    if (result == 1 && *cursor != '\0') {
        *cursor = '\0';
        ++cursor;
    }
    return result;
}

constexpr const char* kOnes[20] = {"",        "one",     "two",       "three",    "four",
                                   "five",    "six",     "seven",     "eight",    "nine",
                                   "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                   "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};

// "fourty" is the spelling printed on every cheque the program has written.
constexpr const char* kTens[10] = {"",      "",      "twenty",  "thirty", "fourty",
                                   "fifty", "sixty", "seventy", "eighty", "ninety"};

// The longest result, "seven hundred seventy seven thousand seven hundred seventy seven", has 64
// characters, and the NUL makes 65.
constexpr int kWordsSize = 65;

} // namespace

std::int16_t CVT2INT(char*& cursor, std::int16_t& value, char delimiter, char ignore) {
    return readField<std::int16_t, std::uint16_t>(cursor, value, delimiter, ignore, true);
}

std::int16_t CVT2LINT(char*& cursor, std::int32_t& value, char delimiter, char ignore) {
    return readField<std::int32_t, std::uint32_t>(cursor, value, delimiter, ignore, false);
}

std::int16_t DATECHAR2INT(const char* text, DateRecord& date) {
    // The positions are given as month, day, year, so the year is the first field of the text.
    return dranvell::readDateText(text, kDateTextMax, {1, 2, 0}, date) ? 1 : 0;
}

int DATEINT2CHAR(char* out, const DateRecord& date) {
    char year[dranvell::kYearFieldSize];
    dranvell::writeYearField(year, date.year);
    return dranvell::writeBounded(out, kDateTextMax, "%s/%.2i/%.2i", year,
                                  static_cast<int>(date.month), static_cast<int>(date.day));
}

std::int16_t TIMECHAR2INT(const char* text, TimeRecord& time) {
    return dranvell::readTimeText(text, kTimeTextMax, time) ? 1 : 0;
}

int TIMEINT2CHAR(char* out, const TimeRecord& time) {
    // The limit leaves room for the NUL in a buffer of kTimeTextMax bytes; "23:59:59" uses all 8
    // characters.
    return dranvell::writeBounded(out, kTimeTextMax - 1, "%i:%.2i:%.2i",
                                  static_cast<int>(time.hour), static_cast<int>(time.minute),
                                  static_cast<int>(time.second));
}

void CVTAMOUNT(char* out, std::int32_t cents) {
    dranvell::writeAmount(out, cents, 2, '.');
}

void CONVERTTOCHAR(std::uint32_t number, char* out) {
    // Ends the recursion. A zero part yields the empty text, which is why 20 keeps the blank after
    // "twenty".
    if (number < 20) {
        dranvell::writeBounded(out, kWordsSize - 1, "%s", kOnes[number]);
        return;
    }
    char low[kWordsSize];
    char high[kWordsSize];
    if (number < 100) {
        CONVERTTOCHAR(number % 10, low);
        dranvell::writeBounded(out, kWordsSize - 1, "%s %s", kTens[number / 10], low);
    } else if (number < 1000) {
        CONVERTTOCHAR(number / 100, high);
        CONVERTTOCHAR(number % 100, low);
        dranvell::writeBounded(out, kWordsSize - 1, "%s hundred %s", high, low);
    } else if (number < 1000000) {
        // The quotient is at most 999, so this branch is not entered again. 1234 splits into "one"
        // and "two hundred thirty four".
        CONVERTTOCHAR(number / 1000, high);
        CONVERTTOCHAR(number % 1000, low);
        dranvell::writeBounded(out, kWordsSize - 1, "%s thousand %s", high, low);
    }
}
