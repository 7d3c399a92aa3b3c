/*
 * Checks where the texts of a cheque are placed and how its amount is spelled, with no printer or
 * window involved. The fixture writes regional settings and reloads them, then passes a default
 * layout through placeCheck. Text widths come from a measure in which every character is equally
 * wide, so expected positions can be worked out by hand. Amounts are whole numbers of the smallest
 * currency unit, and the currency digits in the settings decide where they split into units and
 * fraction.
 */
#include "main/checks/check_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "classlib/values/regional_settings.h"
#include "platform/core/profile.h"
#include "tests/main/shell/shell_test_support.h"

namespace {

class CheckFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { useIntl("1", "2"); }
    void TearDown() override { reloadRegionalSettings(); }
    // The reload must follow the write, or the values of the earlier settings would stay in use.
    void useIntl(const char* measure, const char* digits) {
        ini_.write(std::string("[intl]\nsShortDate=M/d/yy\nsDecimal=.\niMeasure=") + measure +
                   "\niCurrDigits=" + digits + "\n");
        reloadRegionalSettings();
    }

    // The unit is an argument and isn't taken from the settings, so a test in millimetres sets
    // both to match.
    CheckFields place(std::int64_t amount, CheckUnit unit = CheckUnit::hundredthInch,
                      Date date = Date(1, 5, 1995)) {
        FixedPitchMeasure measure(unit);
        return placeCheck(defaultCheckLayout(unit), unit, {date, "Grocer", amount}, measure);
    }

    ScopedWinIni ini_;
};

TEST_F(CheckFieldsTest, EachTextStartsOnItsAreasTopLine) {
    const CheckFields f = place(10000);
    // The field is a reference into f, which therefore has to outlive the table. Height 17 is 12
    // points in 1/100 inch: 12 / 72 × 100 = 16.7, rounded.
    const struct {
        const CheckText& field;
        int x, y, height;
        const char* text;
    } expected[] = {{f.date, 350, 80, 17, "Jan 5"},         {f.year, 450, 80, 17, "95"},
                    {f.payee, 100, 120, 17, "Grocer"},      {f.amount, 480, 120, 17, "100.00"},
                    {f.words, 50, 150, 17, "One hundred "}, {f.fraction, 450, 150, 17, "0/100"}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.field.x, e.x) << e.text;
        EXPECT_EQ(e.field.y, e.y) << e.text;
        EXPECT_EQ(e.field.height, e.height) << e.text;
        EXPECT_EQ(e.field.text, e.text);
    }
    // The line runs from the end of the words to the start of the fraction, half the words'
    // height above their baseline: 12 and 5 characters, each 3/5 of 17 units wide.
    ASSERT_TRUE(f.wordsFit);
    // 12 × 10.2 = 122.4 is cut to 122, so the line starts at 172. The fraction takes 5 × 10.2 =
    // 51, which ends the line at 399.
    EXPECT_EQ(f.lineFrom, 50 + 122);
    EXPECT_EQ(f.lineTo, 450 - 51);
    EXPECT_EQ(f.lineY, 150 - 8);
}

TEST_F(CheckFieldsTest, WordsShrinkUntilTheyFitTheirArea) {
    // Words and fraction share the 400 units from 50 to 450. In the third case 36 + 6 characters
    // need 42 × 0.6 × 16 = 403.2 at height 16, but 378 at 15. In the last, 58 + 6 need 422.4 at 11
    // and 384 at 10.
    const struct {
        std::int64_t amount;
        const char* words;
        const char* fraction;
        int height;
    } cases[] = {
        {5, "Zero", "5/100", 17},
        {2000, "Twenty ", "0/100", 17},
        {123456, "One thousand two hundred thirty four", "56/100", 15},
        {99999999, "Nine hundred ninety nine thousand nine hundred ninety nine", "99/100", 10},
    };
    for (const auto& c : cases) {
        const CheckFields f = place(c.amount);
        ASSERT_TRUE(f.wordsFit) << c.amount;
        EXPECT_EQ(f.words.text, c.words);
        EXPECT_EQ(f.fraction.text, c.fraction);
        EXPECT_EQ(f.words.height, c.height) << c.amount;
        EXPECT_EQ(f.fraction.height, c.height) << c.amount;
        EXPECT_EQ(f.fraction.x, 450) << "the fraction ends at the area's right edge";
        EXPECT_LE(f.lineFrom, f.lineTo) << c.amount;
        EXPECT_EQ(f.amount.height, 17) << "only the words shrink";
    }
}

TEST_F(CheckFieldsTest, AnAreaTooNarrowForAnyFontLeavesTheWordsOut) {
    CheckLayout layout = defaultCheckLayout(CheckUnit::hundredthInch);
    // Even at height 1 the 42 characters would need about 25 units. The amount in figures has its
    // own area and is still placed.
    layout.areas[4].width = 5;
    FixedPitchMeasure measure(CheckUnit::hundredthInch);
    const CheckFields f =
        placeCheck(layout, CheckUnit::hundredthInch, {Date(1, 5, 1995), "Grocer", 123456}, measure);
    EXPECT_FALSE(f.wordsFit);
    EXPECT_EQ(f.amount.text, "1234.56");
}

TEST_F(CheckFieldsTest, MillimetresPrintInTenthsAndTheYear2000KeepsItsTwoDigits) {
    useIntl("0", "2");
    EXPECT_EQ(currentCheckUnit(), CheckUnit::millimetre);
    const CheckLayout layout = defaultCheckLayout(CheckUnit::millimetre);
    EXPECT_EQ(layout.checkWidth, 152);
    EXPECT_EQ(layout.checkHeight, 70);
    const CheckFields f = place(10000, CheckUnit::millimetre, Date(1, 5, 2000));
    // The layout is in whole millimetres, but positions come out in tenths, which is why x is
    // larger than the cheque's width of 152.
    EXPECT_EQ(f.date.x, 870);
    EXPECT_EQ(f.date.y, 220);
    EXPECT_EQ(f.date.height, 42) << "12 points in tenths of a millimetre";
    EXPECT_EQ(f.date.text, "Jan 5");
    EXPECT_EQ(f.year.text, "00");
    EXPECT_EQ(f.words.x, 150);
    EXPECT_EQ(f.fraction.x, 1150);
    EXPECT_STREQ(checkUnitName(CheckUnit::millimetre), "0.1mm");
}

TEST_F(CheckFieldsTest, AmountsWithoutWordsAreRefused) {
    EXPECT_TRUE(checkAmountPrintable(0));
    // 999,999.99 is the largest amount with two currency digits that can be spelled.
    EXPECT_TRUE(checkAmountPrintable(99999999));
    EXPECT_FALSE(checkAmountPrintable(100000000)) << "1,000,000.00 has no spelling";
    EXPECT_FALSE(checkAmountPrintable(-1));
    EXPECT_FALSE(checkAmountPrintable(std::int64_t{5000000000})) << "a split beyond 32 bits";
}

TEST_F(CheckFieldsTest, ThreeCurrencyDigitsSpellWholeUnitsAndThousandths) {
    useIntl("1", "3");
    // The last three digits form the fraction: 1234567 splits into 1234 and 567. The limit keeps
    // six digits of whole units, so it moves up to 999,999.999.
    const AmountWords words = checkAmountWords(1234567);
    EXPECT_EQ(words.words, "One thousand two hundred thirty four");
    EXPECT_EQ(words.fraction, "567/1000");
    EXPECT_EQ(checkAmountText(1234567), "1234.567");
    EXPECT_TRUE(checkAmountPrintable(999999999));
    EXPECT_FALSE(checkAmountPrintable(1000000000));
}

TEST_F(CheckFieldsTest, TheTestChequeIsVoidForAHundred) {
    const CheckContent content = testCheckContent(Date(3, 16, 1995));
    EXPECT_EQ(content.payee, "**VOID**");
    EXPECT_EQ(content.amount, 10000);
    EXPECT_EQ(content.date, Date(3, 16, 1995));
}

} // namespace
