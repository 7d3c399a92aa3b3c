/*
 * Checks how a locale's facts become the texts of the `[intl]` settings, and which keys the locale
 * answers at all. The mapping takes its facts as an argument, so the table can try locales that
 * the machine does not have.
 */
#include "platform/core/intl.h"

#include <gtest/gtest.h>

namespace {

using winsys::LocaleFacts;
using winsys::mapLocaleFacts;

TEST(Intl, MapsLocalesOntoTheAcceptedForms) {
    // Dates keep their order of day, month and year but always get slashes and a two-digit year.
    // Digit counts of -1 and 0 both become "2", while 3 stays. Measure 2 becomes "1" and 1 becomes
    // "0". Languages without a code of their own here, such as `ja_JP`, fall back to "ENU".
    struct Case {
        LocaleFacts facts;
        const char* language;
        const char* shortDate;
        const char* digits;
        const char* decimal;
        const char* measure;
    } cases[] = {
        {{"C.UTF-8", "%m/%d/%y", ".", -1, 2}, "ENU", "M/d/yy", "2", ".", "1"},
        {{"POSIX", "%m/%d/%y", ".", -1, 2}, "ENU", "M/d/yy", "2", ".", "1"},
        {{"en_US.UTF-8", "%m/%d/%Y", ".", 2, 2}, "ENU", "MM/dd/yy", "2", ".", "1"},
        {{"en_GB.UTF-8", "%d/%m/%y", ".", 2, 1}, "ENG", "dd/MM/yy", "2", ".", "0"},
        {{"de_DE.UTF-8", "%d.%m.%Y", ",", 2, 1}, "DEU", "dd/MM/yy", "2", ",", "0"},
        {{"de_CH.UTF-8", "%d.%m.%Y", ".", 2, 1}, "DES", "dd/MM/yy", "2", ".", "0"},
        {{"de_LU.UTF-8", "%Y-%m-%d", ",", 2, 1}, "DEU", "yy/MM/dd", "2", ",", "0"},
        {{"sv_SE.UTF-8", "%F", ",", 2, 1}, "SVE", "yy/MM/dd", "2", ",", "0"},
        {{"ar_BH.UTF-8", "%d/%m/%Y", ".", 3, 1}, "ENU", "dd/MM/yy", "3", ".", "0"},
        {{"xx_YY", "%e %b %Y", ".", 2, 1}, "ENU", "M/d/yy", "2", ".", "0"}, // no numeric month
        {{"ja_JP.UTF-8", "%Y年%m月%d日", ".", 0, 1}, "ENU", "yy/MM/dd", "2", ".", "0"},
    };
    for (const auto& c : cases) {
        auto v = mapLocaleFacts(c.facts);
        SCOPED_TRACE(c.facts.name);
        EXPECT_EQ(v.sLanguage, c.language);
        EXPECT_EQ(v.sShortDate, c.shortDate);
        EXPECT_EQ(v.iCurrDigits, c.digits);
        EXPECT_EQ(v.sDecimal, c.decimal);
        EXPECT_EQ(v.iMeasure, c.measure);
    }
}

TEST(Intl, AnswersOnlyItsOwnKeys) {
    EXPECT_TRUE(winsys::localeIntlValue("sShortDate").has_value());
    // Key names match without regard to case.
    EXPECT_TRUE(winsys::localeIntlValue("ICURRDIGITS").has_value());
    EXPECT_FALSE(winsys::localeIntlValue("sCountry").has_value());
}

} // namespace
