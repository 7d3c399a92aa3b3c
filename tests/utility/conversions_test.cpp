/*
 * Checks the conversions between text and numbers, dates, times, amounts in cents and numbers
 * spelled in words. Most tests walk a table of cases and name the failing text in the message. The
 * field readers move a cursor through a writable text, while the date and time readers take a
 * whole text and fill a record only if all of it is valid. The writers are also tested for length,
 * since their callers supply fixed buffers.
 */
#include "utility/conversions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// One field read from a writable copy, as the callers do it.
struct FieldReader {
    // The cursor points into this object's own string, so a copied FieldReader would still point
    // into the text of the first one.
    explicit FieldReader(const char* text) : work(text) { cursor = work.data(); }
    std::string work;
    char* cursor;
    std::size_t offset() const { return static_cast<std::size_t>(cursor - work.data()); }
};

TEST(Cvt2Int, ReadsOneFieldPerCallAndStepsPastTheDelimiter) {
    // The first call skips two blanks, reads 42, overwrites the '/' at offset 4 and leaves the
    // cursor at 5. The second reads 7 up to the end of the text. The third finds an empty field,
    // which counts as a valid 0.
    FieldReader r("  42/7");
    std::int16_t value = -1;
    EXPECT_EQ(CVT2INT(r.cursor, value, '/', '\0'), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(*r.cursor, '7');
    EXPECT_EQ(r.work[4], '\0'); // the delimiter became the field's end
    EXPECT_EQ(CVT2INT(r.cursor, value, '\0', '\0'), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(CVT2INT(r.cursor, value, '\0', '\0'), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(r.offset(), r.work.size()); // stays on the terminating NUL
}

TEST(Cvt2Int, IgnoredAndBadCharacters) {
    struct Case {
        const char* text;
        char delimiter;
        char ignore;
        std::int16_t result;
        std::int16_t value;
        std::size_t stop; // cursor offset afterwards
    };
    // A bad character stops the reading where it stands: "1x2/3" yields 1 with the cursor on the
    // 'x', not past the '/'. The value read so far is stored even when the result is 0, so a
    // caller must look at the result first. A field that is empty or all blanks is a valid 0.
    const Case cases[] = {
        {"1,234", '\0', ',', 1, 1234, 5},    {"1,234", '\0', '\0', 0, 1, 1},
        {"12 ", '\0', '\0', 0, 12, 2}, // a trailing blank is a bad character
        {"1x2/3", '/', '\0', 0, 1, 1},       {"-5", '\0', '\0', 0, 0, 0},
        {"1515", '\0', '5', 1, 11, 4}, // even a digit is skipped when it is the ignored one
        {"   ", '/', '\0', 1, 0, 3},         {"/5", '/', '\0', 1, 0, 1},
        {"65537", '\0', '\0', 1, 1, 5},      // wraps in 16 bits, as documented
        {"32768", '\0', '\0', 1, -32768, 5}, // and into the negative range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FieldReader r(c.text);
        std::int16_t value = -1;
        EXPECT_EQ(CVT2INT(r.cursor, value, c.delimiter, c.ignore), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(r.offset(), c.stop);
    }
}

TEST(Cvt2LInt, DoesNotSkipBlanksAndWrapsIn32Bits) {
    struct Case {
        const char* text;
        char delimiter;
        char ignore;
        std::int16_t result;
        std::int32_t value;
    };
    // A leading blank is a bad character here unless it is the ignored one. With '.' as the
    // delimiter only the whole part of "1,234,567.89" is read. 4294967297 is 2^32 + 1 and wraps to
    // 1.
    const Case cases[] = {
        {" 12", '\0', '\0', 0, 0},
        {" 12", '\0', ' ', 1, 12},
        {"1,234,567.89", '.', ',', 1, 1234567},
        {"2147483647", '\0', '\0', 1, INT32_MAX},
        {"4294967297", '\0', '\0', 1, 1},
        {"", '.', ',', 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FieldReader r(c.text);
        std::int32_t value = -1;
        EXPECT_EQ(CVT2LINT(r.cursor, value, c.delimiter, c.ignore), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(DateChar2Int, ReadsTheInternalForm) {
    struct Case {
        const char* text;
        int year; // 0: refused
        int month;
        int day;
    };
    // The accepted years follow from the boundary cases: 0 to 90 get 2000 added, 91 to 199 get
    // 1900 added, 1991 to 2099 stand as they are, and the rest are refused. So "90" is 2090, "91"
    // is 1991 and "190" is 2090. Numbers must be checked before they are narrowed to 16 bits, or
    // 65631 would pass as 95.
    const Case cases[] = {
        {"94/05/07", 1994, 5, 7},
        {"96/02/29", 1996, 2, 29},
        {"94/02/29", 0, 0, 0},
        {"94/13/01", 0, 0, 0},
        {"94/04/31", 0, 0, 0},
        {"94/4", 0, 0, 0}, // empty day field
        {"/01/01", 0, 0, 0},
        {" 95/ 1/ 2", 1995, 1, 2},
        {"95/1/2 ", 0, 0, 0},
        {"95/1/65537", 0, 0, 0}, // would wrap to day 1
        {"65631/1/1", 0, 0, 0},  // would wrap to 95
        {"95/01/01/", 0, 0, 0},
        {"101/01/02", 2001, 1, 2}, // the old three-digit form
        {"2095/12/31", 2095, 12, 31},
        {"02095/12/31", 0, 0, 0}, // 11 characters: longer than the form allows
        {"0095/12/31", 1995, 12, 31},
        // The year rule's boundaries.
        {"00/01/01", 2000, 1, 1},
        {"89/01/01", 2089, 1, 1},
        {"90/01/01", 2090, 1, 1},
        {"91/01/01", 1991, 1, 1},
        {"99/01/01", 1999, 1, 1},
        {"100/01/01", 2000, 1, 1},
        {"190/01/01", 2090, 1, 1},
        {"199/01/01", 2099, 1, 1},
        {"200/01/01", 0, 0, 0},
        {"1990/01/01", 0, 0, 0},
        {"1991/01/01", 1991, 1, 1},
        {"2090/01/01", 2090, 1, 1},
        {"2091/01/01", 2091, 1, 1},
        {"2099/01/01", 2099, 1, 1},
        {"2100/01/01", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The members are in the order year, day, month, so this is day 5 of month 6. No accepted
        // text gives the year 1234, so a change would show.
        DateRecord date{1234, 5, 6};
        const std::int16_t result = DATECHAR2INT(c.text, date);
        if (c.year == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(date.year, 1234); // a refused text leaves the record alone
            EXPECT_EQ(date.day, 5);
            EXPECT_EQ(date.month, 6);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(date.year, c.year);
            EXPECT_EQ(date.month, c.month);
            EXPECT_EQ(date.day, c.day);
        }
    }
}

TEST(DateInt2Char, WritesTwoDigitYearsOnlyWhereTheyReadBack) {
    struct Case {
        DateRecord date;
        const char* text;
    };
    // Two digits are written for 1991 to 2090 only. Outside that span they would read back in the
    // wrong century: 1990 as "90" would return as 2090, and 2091 as "91" would return as 1991.
    const Case cases[] = {
        {{1994, 7, 5}, "94/05/07"},   {{2001, 2, 1}, "01/01/02"},   {{1990, 1, 1}, "1990/01/01"},
        {{1991, 1, 1}, "91/01/01"},   {{2090, 1, 1}, "90/01/01"},   {{2091, 1, 1}, "2091/01/01"},
        {{2099, 9, 9}, "2099/09/09"}, {{2100, 1, 1}, "2100/01/01"},
    };
    for (const Case& c : cases) {
        char text[kDateTextMax + 1];
        EXPECT_EQ(DATEINT2CHAR(text, c.date), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
    }
}

TEST(DateInt2Char, EveryDayOfTheServedYearsReadsBack) {
    const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year = 1991; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                DateRecord date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(day),
                                static_cast<std::int8_t>(month)};
                char text[kDateTextMax + 1];
                // Impossible days such as 31 February are written too; it is the reader that has
                // to refuse them.
                DATEINT2CHAR(text, date);
                DateRecord back;
                // Dividing by 4 is enough for leap years here, because the only century year in
                // the range is 2000, which is one. The comparison adds 1 to February's 28 days.
                const bool valid = day <= kDays[month - 1] + (month == 2 && year % 4 == 0);
                ASSERT_EQ(DATECHAR2INT(text, back), valid ? 1 : 0) << text;
                if (valid) {
                    ASSERT_EQ(back.year, year) << text;
                    ASSERT_EQ(back.month, month) << text;
                    ASSERT_EQ(back.day, day) << text;
                }
            }
        }
    }
}

TEST(TimeChar2Int, ReadsTheInternalForm) {
    struct Case {
        const char* text;
        bool valid;
        int hour;
        int minute;
        int second;
    };
    // Missing minutes and seconds count as 0, so "12" is 12:00:00. 65545 is 65536 + 9 and must not
    // wrap to hour 9. "9:05:00:1" has an allowed length but is refused for its fourth field.
    const Case cases[] = {
        {"9:05:00", true, 9, 5, 0},     {"12", true, 12, 0, 0},       {"7:30", true, 7, 30, 0},
        {"23:59:59", true, 23, 59, 59}, {"24:00:00", false, 0, 0, 0}, {"12:60", false, 0, 0, 0},
        {"12:00:60", false, 0, 0, 0},   {"-1:00", false, 0, 0, 0},    {"65545", false, 0, 0, 0},
        {"9:05:00:1", false, 0, 0, 0},  {"09:05:001", true, 9, 5, 1}, // 9 characters
        {"09:05:0001", false, 0, 0, 0},                               // 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The members start with minute, then hour, and the second comes last; the third is not
        // checked here.
        TimeRecord time{1, 2, 3, 4};
        EXPECT_EQ(TIMECHAR2INT(c.text, time), c.valid ? 1 : 0);
        if (c.valid) {
            EXPECT_EQ(time.hour, c.hour);
            EXPECT_EQ(time.minute, c.minute);
            EXPECT_EQ(time.second, c.second);
        } else {
            EXPECT_EQ(time.minute, 1);
            EXPECT_EQ(time.hour, 2);
            EXPECT_EQ(time.second, 4);
        }
    }
}

TEST(TimeInt2Char, WritesHourWithoutLeadingZero) {
    // kTimeTextMax counts the terminating NUL, whereas kDateTextMax does not and needs one more
    // byte in its buffers.
    char text[kTimeTextMax];
    EXPECT_EQ(TIMEINT2CHAR(text, TimeRecord{5, 9, 0, 0}), 7);
    EXPECT_STREQ(text, "9:05:00");
    // Records are stored unchecked; an impossible one still fits the buffer.
    EXPECT_EQ(TIMEINT2CHAR(text, TimeRecord{255, 255, 0, 255}), kTimeTextMax - 1);
}

TEST(DateInt2Char, ImpossibleRecordsStayInsideTheBuffer) {
    char text[kDateTextMax + 1];
    // The lowest values give the longest text, because the minus sign adds a character: -32768
    // takes six where 32767 takes five. The length check below shows that kDateTextMax is just
    // enough for them.
    EXPECT_LE(DATEINT2CHAR(text, DateRecord{INT16_MIN, INT8_MIN, INT8_MIN}), kDateTextMax);
    EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(kDateTextMax));
}

TEST(CvtAmount, WritesCentsWithTwoDigits) {
    struct Case {
        std::int32_t cents;
        const char* text;
    };
    // The sign must survive a whole part of zero, as in "-0.01". INT32_MIN has no positive
    // counterpart in 32 bits, so simply negating it would overflow.
    const Case cases[] = {
        {0, "0.00"},
        {-1, "-0.01"},
        {5, "0.05"},
        {123456, "1234.56"},
        {-1205, "-12.05"},
        {INT32_MAX, "21474836.47"},
        {INT32_MIN, "-21474836.48"},
    };
    for (const Case& c : cases) {
        // The longest result, "-21474836.48", has 12 characters plus the NUL.
        char text[13];
        CVTAMOUNT(text, c.cents);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(ConvertToChar, SpellsNumbersInTheChequeForm) {
    struct Case {
        std::uint32_t number;
        const char* words;
    };
    // Tens without units, hundreds and thousands each leave a blank behind them. 100000 therefore
    // has two blanks before "thousand", one from the hundreds and one from the join. Zero gives an
    // empty text, not a word.
    const Case cases[] = {
        {0, ""},
        {7, "seven"},
        {19, "nineteen"},
        {20, "twenty "},
        {21, "twenty one"},
        {40, "fourty "},
        {100, "one hundred "},
        {115, "one hundred fifteen"},
        {1000, "one thousand "},
        {1005, "one thousand five"},
        {100000, "one hundred  thousand "},
        {373373, "three hundred seventy three thousand three hundred seventy three"},
        {999999, "nine hundred ninety nine thousand nine hundred ninety nine"},
    };
    for (const Case& c : cases) {
        char words[65];
        // The filler makes a missing NUL show up as trailing x characters.
        std::memset(words, 'x', sizeof words);
        CONVERTTOCHAR(c.number, words);
        EXPECT_STREQ(words, c.words) << c.number;
    }
}

TEST(ConvertToChar, LeavesTheBufferAloneFromOneMillion) {
    // Nothing is written for these numbers, so a caller has to put something in the buffer
    // beforehand.
    for (std::uint32_t number : {1000000u, 1234567u, UINT32_MAX}) {
        char words[65] = "kept";
        CONVERTTOCHAR(number, words);
        EXPECT_STREQ(words, "kept");
    }
}

TEST(ConvertToChar, NoSpellingExceeds64Characters) {
    // A spelling is its thousands' words and its units' words with fixed glue, so the longest
    // is reached by pairing the longest three-digit spelling with every other one.
    std::size_t longest = 0;
    // 373 is "three hundred seventy three", 27 characters. Pairing it with each part on either
    // side takes 2000 calls instead of a million.
    for (std::uint32_t part = 0; part < 1000; ++part) {
        for (std::uint32_t number : {part * 1000 + 373, 373000 + part}) {
            char words[65];
            CONVERTTOCHAR(number, words);
            longest = std::max(longest, std::strlen(words));
        }
    }
    // 373373 reaches this length: 27 + 10 for " thousand " + 27 = 64. Hence the buffers of 65.
    EXPECT_EQ(longest, 64u);
}

} // namespace
