/*
 * Checks that amounts survive the way from text to a signed 32-bit count of the smallest currency
 * unit and back, and how they are spelled on a cheque. The fraction digits and the decimal
 * character come from the regional settings, so the reading tests run under known settings and
 * pass a table through expectReads. Writing is checked by a few fixed texts and by
 * expectRoundTrips, which needs no expected texts because it reads back what was written.
 */
#include "classlib/values/dollar_amount.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "tests/classlib/values/intl_fixture.h"

namespace {

using AmountTest = IntlTest;

constexpr std::int32_t kRefused = 0x5A5A5A5A; // the amount a refused text must leave alone

struct ReadCase {
    const char* text;
    std::int32_t amount; // kRefused: the text is refused
};

// One value serves as the starting amount and as the expected result of a refusal, so a refused
// text must both return 0 and leave the amount as it was. No accepted case may use that amount.
void expectReads(const ReadCase* begin, const ReadCase* end) {
    for (const ReadCase* c = begin; c != end; ++c) {
        DollarAmount amount(kRefused);
        const bool stored = amount.CvtDollarAmount(c->text) != 0;
        EXPECT_EQ(stored, c->amount != kRefused) << '"' << c->text << '"';
        EXPECT_EQ(amount.amount, c->amount) << '"' << c->text << '"';
    }
}

std::string written(std::int32_t units) {
    char text[DollarAmount::kTextSize];
    const int length = DollarAmount(units).AmountChar(text);
    EXPECT_EQ(length, static_cast<int>(std::string(text).size()));
    return text;
}

// Whatever is written reads back to the same value, the extremes included.
void expectRoundTrips() {
    // INT32_MIN is here because its magnitude does not fit in 32 signed bits, so a writer or
    // reader that simply negated the value would overflow.
    for (std::int32_t units : {0, 1, -1, 5, -5, 99, 100, 1250, -1205, 123456, 999999999, INT32_MAX,
                               INT32_MIN, INT32_MIN + 1}) {
        DollarAmount back;
        ASSERT_NE(back.CvtDollarAmount(written(units).c_str()), 0) << written(units);
        EXPECT_EQ(back.amount, units) << written(units);
    }
}

TEST_F(AmountTest, TwoDigitsWithDecimalPoint) {
    // "12.5" gets the missing digit and becomes 1250, while a third fraction digit is refused
    // rather than rounded. 42949672.96 is 4294967296 units, exactly 2^32, which would wrap to 0.
    const ReadCase cases[] = {
        {"12.5", 1250},
        {"12.05", 1205},
        {"-0.01", -1},
        {"1,000", 100000},
        {"1,234.5", 123450},
        {",1,,2,", 1200}, // thousands characters are skipped wherever they stand
        {".75", 75},
        {"12.", 1200},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"0", 0},
        {"21474836.47", INT32_MAX},
        {"-21474836.48", INT32_MIN},
        {"12.345", kRefused},
        {"12.3.4", kRefused},
        {"$12", kRefused},
        {"--5", kRefused},
        {"12.-5", kRefused},
        {" 12", kRefused},
        {"12 ", kRefused},
        {"- 5", kRefused},
        {"12,5.", 12500},
        // Values beyond 32 bits are refused, not wrapped into a different amount.
        {"21474836.48", kRefused},
        {"-21474836.49", kRefused},
        {"42949672.96", kRefused},
        {"4294967296", kRefused},
        {"99999999999999999999.99", kRefused},
    };
    expectReads(std::begin(cases), std::end(cases));

    EXPECT_EQ(written(0), "0.00");
    EXPECT_EQ(written(-5), "-0.05");
    EXPECT_EQ(written(123456), "1234.56");
    EXPECT_EQ(written(INT32_MIN), "-21474836.48");
    expectRoundTrips();
}

TEST_F(AmountTest, ThreeDigits) {
    useIntl("M/d/yy", "3", ".");
    const ReadCase cases[] = {
        {"12.5", 12500},
        {"12.05", 12050},
        {"1.234", 1234},
        {"1.2345", kRefused},
        {"2147483.647", INT32_MAX},
        {"2147483.648", kRefused},
        {"-2147483.648", INT32_MIN},
    };
    expectReads(std::begin(cases), std::end(cases));
    EXPECT_EQ(written(12500), "12.500");
    EXPECT_EQ(written(-5), "-0.005");
    EXPECT_EQ(written(INT32_MIN), "-2147483.648");
    expectRoundTrips();
}

TEST_F(AmountTest, DecimalComma) {
    useIntl("dd/MM/yy", "2", ",");
    const ReadCase cases[] = {
        {"12,5", 1250},      {"-0,01", -1},
        {"1.000", kRefused}, // "." is no thousands character here
        {"1,000", kRefused}, // three fraction digits
        {"1 000", kRefused},
    };
    expectReads(std::begin(cases), std::end(cases));
    EXPECT_EQ(written(1250), "12,50");
    expectRoundTrips();
}

TEST(AmountInWords, ChequeForm) {
    struct Case {
        std::int32_t amount;
        const char* words;
        const char* fraction;
    };
    // 123456 splits by 100 into 1234 for the words and 56 for the fraction. The fraction is not
    // padded: 4005 gives "5/100".
    const Case cases[] = {
        {123456, "One thousand two hundred thirty four", "56/100"},
        {45, "Zero", "45/100"},
        {0, "Zero", "0/100"},
        {10000, "One hundred ", "0/100"},
        {4005, "Fourty ", "5/100"},
        {37337399, "Three hundred seventy three thousand three hundred seventy three", "99/100"},
        {99999999, "Nine hundred ninety nine thousand nine hundred ninety nine", "99/100"},
    };
    for (const Case& c : cases) {
        char words[DollarAmount::kWordsSize] = "";
        char fraction[DollarAmount::kFractionSize];
        DollarAmount(c.amount).AmountChar(words, fraction);
        EXPECT_STREQ(words, c.words) << c.amount;
        EXPECT_STREQ(fraction, c.fraction) << c.amount;
    }
}

TEST(AmountInWords, UnspellableAmountsLeaveTheWordsAlone) {
    // A million units or more has no spelling; "Zero" on such a cheque would be a wrong amount.
    for (std::int32_t amount : {100000000, INT32_MAX, -100, INT32_MIN}) {
        // The buffer must hold a string before the call, since AmountChar leaves it untouched for
        // these amounts. 99999999 in the test above still has words; one more has none.
        char words[DollarAmount::kWordsSize] = "";
        char fraction[DollarAmount::kFractionSize];
        DollarAmount(amount).AmountChar(words, fraction);
        EXPECT_STREQ(words, "") << amount;
    }
    char words[DollarAmount::kWordsSize] = "";
    char fraction[DollarAmount::kFractionSize];
    DollarAmount(INT32_MIN).AmountChar(words, fraction);
    // The fraction is written even when the words are not: the remainder of -2147483648 by 100 is
    // -48.
    EXPECT_STREQ(fraction, "-48/100");
}

} // namespace
