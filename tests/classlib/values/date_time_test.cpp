/*
 * Checks reading, writing and calendar arithmetic of dates and times. The date text tests run on a
 * fixture that sets the picture to "M/d/yy" before each test, and a test that needs another order
 * calls useIntl, which rewrites the settings and reloads them. Two helpers turn a date into a
 * string and check the returned length, so a round trip is one comparison. A refused text must
 * leave the old value alone, so refusal tests start from a recognisable one.
 */
#include "classlib/values/date_time.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/classlib/values/intl_fixture.h"
#include "utility/conversions.h"

namespace {

using DateTest = IntlTest;

std::string shortText(const Date& date) {
    char text[Date::kShortTextSize];
    const int length = date.get_date(text);
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    return text;
}

std::string monthYearText(const Date& date) {
    char text[Date::kShortTextSize];
    const int length = date.get_date_mmyy(text);
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    return text;
}

// 5 January is used because both numbers are valid months: a reader that swapped the fields would
// store 1 May and fail the comparison rather than refuse. The month and year form has no day, so
// it reads back as the first of the month.
TEST_F(DateTest, EveryPictureReadsAndWritesInItsOrder) {
    struct Case {
        const char* picture;
        const char* typed; // 5 January 1995, unpadded, in the picture's order
        const char* written;
        const char* monthYear;
    };
    // The typed text is unpadded and the picture decides the padding of the output. With
    // "dd/M/yy", "5/1/95" is written as "05/1/95", and the month and year form drops the day but
    // keeps the month's own padding, "1/95".
    const Case cases[] = {
        {"M/d/yy", "1/5/95", "1/5/95", "1/95"},    {"MM/d/yy", "1/5/95", "01/5/95", "01/95"},
        {"M/dd/yy", "1/5/95", "1/05/95", "1/95"},  {"MM/dd/yy", "1/5/95", "01/05/95", "01/95"},
        {"d/M/yy", "5/1/95", "5/1/95", "1/95"},    {"dd/M/yy", "5/1/95", "05/1/95", "1/95"},
        {"d/MM/yy", "5/1/95", "5/01/95", "01/95"}, {"dd/MM/yy", "5/1/95", "05/01/95", "01/95"},
        {"yy/M/d", "95/1/5", "95/1/5", "95/1"},    {"yy/MM/d", "95/1/5", "95/01/5", "95/01"},
        {"yy/M/dd", "95/1/5", "95/1/05", "95/1"},  {"yy/MM/dd", "95/1/5", "95/01/05", "95/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        useIntl(c.picture);
        Date date;
        ASSERT_EQ(date.set_date(c.typed), 1);
        EXPECT_EQ(date, Date(1, 5, 1995));
        EXPECT_EQ(shortText(date), c.written);
        EXPECT_EQ(monthYearText(date), c.monthYear);

        Date back;
        ASSERT_EQ(back.set_date(c.written), 1);
        EXPECT_EQ(back, date);
        ASSERT_EQ(back.set_date_mmyy(c.monthYear), 1);
        EXPECT_EQ(back, Date(1, 1, 1995));
    }
}

TEST_F(DateTest, ShortDateTextsRefused) {
    // 65537 is 65536 + 1, so a day cut to 16 bits before its range check would pass as 1.
    // "1/1/1990", "1/1/2100" and "1/1/200" fail on the year, and "2/29/95" because 1995 is no leap
    // year.
    const char* const refused[] = {
        "2/29/95",      "13/1/95",  "1/0/95",     "1//95",      "1/2/95 ", "1/1/",
        "1/1",          "",         "1/65537/95", "65549/1/95", "-1/1/95", "1/1/95/",
        "1.1.95",       "1/1/1990", "1/1/2100",   "1/1/200",    "1/32/95", "4/31/95",
        "001/001/1995", // 12 characters
    };
    for (const char* text : refused) {
        Date date(7, 8, 1999);
        EXPECT_EQ(date.set_date(text), 0) << text;
        EXPECT_EQ(date, Date(7, 8, 1999)) << text;
    }
    Date date;
    EXPECT_EQ(date.set_date("2/29/96"), 1);
    EXPECT_EQ(date, Date(2, 29, 1996));
    EXPECT_EQ(date.set_date(" 1/ 2/95"), 1); // blanks before a field are skipped
    EXPECT_EQ(date, Date(1, 2, 1995));
    EXPECT_EQ(date.set_date("01/001/1995"), 1); // 11 characters
    EXPECT_EQ(date, Date(1, 1, 1995));
}

// Years 0 to 90 mean 2000 to 2090, 91 to 99 mean 1991 to 1999, 100 to 199 are counted from 1900,
// and a full year must lie in 1991 to 2099. The writer uses two digits where they read back to the
// same year, so 2090 becomes "90", while 2091 keeps four digits because "91" would come back as
// 1991.
TEST_F(DateTest, YearRuleBoundaries) {
    struct Case {
        const char* year;
        int fullYear; // 0: refused
        const char* written;
    };
    const Case cases[] = {
        {"0", 2000, "1/1/00"},
        {"00", 2000, "1/1/00"},
        {"89", 2089, "1/1/89"},
        {"90", 2090, "1/1/90"},
        {"91", 1991, "1/1/91"},
        {"99", 1999, "1/1/99"},
        {"100", 2000, "1/1/00"},
        {"190", 2090, "1/1/90"},
        {"199", 2099, "1/1/2099"},
        {"200", 0, ""},
        {"1990", 0, ""},
        {"1991", 1991, "1/1/91"},
        {"2090", 2090, "1/1/90"},
        {"2091", 2091, "1/1/2091"},
        {"2099", 2099, "1/1/2099"},
        {"2100", 0, ""},
        {"", 0, ""},
        {" ", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Date date;
        const std::string text = std::string("1/1/") + c.year;
        ASSERT_EQ(date.set_date(text.c_str()), c.fullYear != 0 ? 1 : 0);
        Date monthYear;
        const std::string mmyy = std::string("1/") + c.year;
        ASSERT_EQ(monthYear.set_date_mmyy(mmyy.c_str()), c.fullYear != 0 ? 1 : 0);
        if (c.fullYear != 0) {
            EXPECT_EQ(date.year, c.fullYear);
            EXPECT_EQ(monthYear.year, c.fullYear);
            EXPECT_EQ(shortText(date), c.written);
            // Skipping two characters drops the leading "1/", so "1/1/2091" becomes "1/2091", the
            // month and year form of the same date.
            EXPECT_EQ(monthYearText(date), c.written + 2);
        }
    }
    // Years outside the served range are written with all their digits.
    EXPECT_EQ(shortText(Date(1, 1, 1990)), "1/1/1990");
    EXPECT_EQ(shortText(Date(1, 1, 2100)), "1/1/2100");
}

TEST_F(DateTest, EveryServedYearReadsBackInEveryPicture) {
    for (int index = 0; index < RegionalSettings::kPictureCount; ++index) {
        useIntl(shortDatePicture(index));
        for (int year = 1991; year <= 2099; ++year) {
            // December 31 fills both fields with two digits under any padding, which leaves the
            // year as the part that varies. The month and year form loses the 31, hence the first
            // of December below.
            const Date date(12, 31, static_cast<std::int16_t>(year));
            Date back;
            ASSERT_EQ(back.set_date(shortText(date).c_str()), 1) << shortText(date);
            ASSERT_EQ(back, date) << shortText(date);
            ASSERT_EQ(back.set_date_mmyy(monthYearText(date).c_str()), 1);
            ASSERT_EQ(back, Date(12, 1, static_cast<std::int16_t>(year)));
        }
    }
}

TEST_F(DateTest, MonthYearTexts) {
    Date date(5, 5, 1995);
    EXPECT_EQ(date.set_date_mmyy("12/91"), 1);
    EXPECT_EQ(date, Date(12, 1, 1991));
    EXPECT_EQ(date.set_date_mmyy("1/92"), 1);
    EXPECT_EQ(date, Date(1, 1, 1992));
    // 65631 is 65536 + 95 and would look like the year 95 if it were cut to 16 bits, and
    // "01/000000095" is 12 characters long. The date stays at the last text accepted, 1 January
    // 1992.
    for (const char* refused :
         {"13/95", "0/95", "1/", "/95", "1/95/1", "1/90/", "1/65631", "01/000000095"}) {
        EXPECT_EQ(date.set_date_mmyy(refused), 0) << refused;
        EXPECT_EQ(date, Date(1, 1, 1992)) << refused;
    }
    useIntl("yy/M/d");
    EXPECT_EQ(date.set_date_mmyy("95/1"), 1);
    EXPECT_EQ(date, Date(1, 1, 1995));
}

TEST_F(DateTest, LongForms) {
    const Date date(1, 5, 1995);
    char text[Date::kLongTextSize];
    EXPECT_EQ(date.get_date_full(text, false), 15);
    EXPECT_STREQ(text, "January 5, 1995");
    date.get_date_full(text, true);
    EXPECT_STREQ(text, "Jan 5, 1995");
    date.get_month_year(text, true);
    EXPECT_STREQ(text, "Jan 1995");
    Date(9, 30, 2024).get_month_year(text, false);
    EXPECT_STREQ(text, "September 2024");

    char name[Date::kMonthNameSize];
    Date(12, 1, 1995).MonthName(name, false);
    EXPECT_STREQ(name, "December");
    Date(12, 1, 1995).MonthName(name, true);
    EXPECT_STREQ(name, "Dec");
    Date().MonthName(name, false);
    EXPECT_STREQ(name, "");
}

TEST_F(DateTest, ImpossibleDatesStayInsideTheBuffers) {
    // These are the lowest values the fields hold and the widest to print: -128 takes four
    // characters and -32768 six. The limits below are one less than the buffer sizes, which leaves
    // room for the terminating null.
    const Date worst(INT8_MIN, INT8_MIN, INT16_MIN);
    char shortForm[Date::kShortTextSize];
    EXPECT_LE(worst.get_date(shortForm), Date::kShortTextSize - 1);
    EXPECT_LE(worst.get_date_mmyy(shortForm), Date::kShortTextSize - 1);
    char longForm[Date::kLongTextSize];
    EXPECT_LE(worst.get_date_full(longForm, false), Date::kLongTextSize - 1);
}

TEST(DateCalendar, AddMonths) {
    struct Case {
        Date from;
        int months;
        Date to;
    };
    // The result falls on the first of the month, even for 0 months. 25 months from November 1994
    // are two years and one month, so December 1996; 30000 months are 2500 years, so 1995 becomes
    // 4495.
    const Case cases[] = {
        {Date(1, 15, 1995), -1, Date(12, 1, 1994)},  {Date(11, 10, 1994), 25, Date(12, 1, 1996)},
        {Date(1, 31, 1995), 1, Date(2, 1, 1995)},    {Date(3, 20, 1995), 0, Date(3, 1, 1995)},
        {Date(12, 5, 1995), -12, Date(12, 1, 1994)}, {Date(12, 5, 1995), -24, Date(12, 1, 1993)},
        {Date(1, 5, 1995), -13, Date(12, 1, 1993)},  {Date(6, 5, 1995), 30000, Date(6, 1, 4495)},
    };
    for (const Case& c : cases) {
        Date date = c.from;
        date.add_mon(c.months);
        EXPECT_EQ(date, c.to) << c.months;
    }
}

TEST(DateCalendar, AddDays) {
    struct Case {
        Date from;
        int days;
        Date to;
    };
    // 39446 checks a long span: 1991 to 2098 are 108 years, and 108 * 365 = 39420 days plus 27
    // leap days make 39447, so the last day is 39446 days after the first.
    const Case cases[] = {
        {Date(2, 28, 1996), 1, Date(2, 29, 1996)},     {Date(2, 29, 1996), 1, Date(3, 1, 1996)},
        {Date(1, 1, 1995), -1, Date(12, 31, 1994)},    {Date(1, 1, 1995), 365, Date(1, 1, 1996)},
        {Date(3, 1, 2000), -1, Date(2, 29, 2000)},     {Date(1, 31, 1995), 30, Date(3, 2, 1995)},
        {Date(1, 1, 1991), 39446, Date(12, 31, 2098)}, {Date(3, 15, 1995), -365, Date(3, 15, 1994)},
    };
    for (const Case& c : cases) {
        Date date = c.from;
        date.add_day(c.days);
        EXPECT_EQ(date, c.to) << c.days;
    }
}

TEST(DateCalendar, CompareDayOfYearAndWeekday) {
    EXPECT_EQ(Date(1, 2, 1995).CompareDate(Date(1, 3, 1995)), -1);
    EXPECT_EQ(Date(2, 1, 1995).CompareDate(Date(1, 31, 1995)), 1);
    EXPECT_EQ(Date(1, 1, 1996).CompareDate(Date(12, 31, 1995)), 1);
    EXPECT_EQ(Date(5, 5, 1995).CompareDate(Date(5, 5, 1995)), 0);
    EXPECT_EQ(Date().CompareDate(Date(1, 1, 1991)), -1);

    struct Case {
        Date date;
        int dayOfYear;
        int weekday; // 0 = Sunday
    };
    const Case cases[] = {
        {Date(1, 1, 1991), 1, 2},     {Date(3, 1, 1996), 61, 5}, {Date(12, 31, 1995), 365, 0},
        {Date(1, 1, 2000), 1, 6},     {Date(3, 1, 2024), 61, 5}, {Date(12, 31, 2099), 365, 4},
        {Date(12, 31, 1996), 366, 2},
    };
    for (const Case& c : cases) {
        // The year sits in the high 16 bits and the day of the year in the low 16, so the packed
        // numbers sort by date. For 1 March 1996 the low half is 31 + 29 + 1 = 61.
        const std::int32_t julian = c.date.GetJulDate();
        EXPECT_EQ(julian >> 16, c.date.year);
        EXPECT_EQ(julian & 0xFFFF, c.dayOfYear);
        EXPECT_EQ(c.date.DayOfWeek(), c.weekday) << c.date.year << "/" << int{c.date.month};
    }
    EXPECT_EQ(Date(2, 1, 1996).days_in_mon(), 29);
    EXPECT_EQ(Date(2, 1, 2000).days_in_mon(), 29);
    EXPECT_EQ(Date(2, 1, 1995).days_in_mon(), 28);
}

TEST(DateValue, SameBytesAsTheConversionRecord) {
    const Date date(5, 7, 1994);
    char text[kDateTextMax + 1];
    DATEINT2CHAR(text, date.record());
    EXPECT_STREQ(text, "94/05/07");
    DateRecord record;
    ASSERT_EQ(DATECHAR2INT("2095/02/03", record), 1);
    EXPECT_EQ(Date::fromRecord(record), Date(2, 3, 2095));

    const int month = 300; // cut to 8 bits
    const int day = 9;
    const int year = 1995;
    // The pointers are given as month, day, year. 300 - 256 leaves 44, which is kept although no
    // such month exists: this constructor cuts values but does not check them.
    EXPECT_EQ(Date({&month, &day, &year}), Date(44, 9, 1995));
    EXPECT_TRUE(Date().empty());
    EXPECT_FALSE(Date(1, 1, 1995).empty());
}

TEST(TimeValue, ReadsAndWrites) {
    Time time;
    ASSERT_NE(time.set_time("9:5"), 0);
    char text[Time::kTextSize];
    EXPECT_EQ(time.get_time(text), 7);
    EXPECT_STREQ(text, "9:05:00");

    struct Case {
        const char* text;
        bool valid;
        Time time;
    };
    const Case cases[] = {
        {"10", true, Time(10, 0, 0)},
        {"7:30", true, Time(7, 30, 0)},
        {"23:59:59", true, Time(23, 59, 59)},
        {" 0: 0: 0", true, Time(0, 0, 0)},
        {"   12:   30:  1", true, Time(12, 30, 1)}, // 15 characters
        {"   12:   30:  01", false, {}},            // 16
        {"24:00", false, {}},
        {"12:60", false, {}},
        {"-1:00", false, {}},
        {"65545", false, {}}, // would wrap to 9
        {"9:05 ", false, {}},
        {"9.05", false, {}},
    };
    for (const Case& c : cases) {
        Time t(1, 2, 3);
        EXPECT_EQ(t.set_time(c.text) != 0, c.valid) << c.text;
        EXPECT_EQ(t, c.valid ? c.time : Time(1, 2, 3)) << c.text;
    }

    Time cut;
    // Each argument keeps its low 8 bits, so 0x117 becomes 0x17, which is 23 hours. Unlike
    // set_time, set does not refuse a value that is too large.
    cut.set(0x117, 0x23A, 0x30B);
    EXPECT_EQ(cut, Time(0x17, 0x3A, 0x0B));
    EXPECT_EQ(cut.hundredths, 0);
}

} // namespace
