/*
 * Checks how the "intl" section of WIN.INI becomes the date picture and currency settings, and
 * where the month names come from. The settings are read once and kept, so a changed key takes
 * effect at the next reloadRegionalSettings. useIntl deletes the section, writes the keys it is
 * given and then reloads, so the parsing tests call it and look at regionalSettings() afterwards.
 */
#include "classlib/values/regional_settings.h"

#include <string>

#include <gtest/gtest.h>

#include "classlib/kavrel_resources.h"
#include "tests/classlib/values/intl_fixture.h"

namespace {

// Registered while static objects are initialised, before the tests run, so the private WIN.INI is
// in place for the whole test program. GoogleTest owns the object and deletes it.
const auto* const kPrivateWinIni = ::testing::AddGlobalTestEnvironment(new PrivateWinIni);

using RegionalSettingsTest = IntlTest;

TEST_F(RegionalSettingsTest, PictureIndexIsTheRowOfAnExactMatch) {
    for (int index = 0; index < RegionalSettings::kPictureCount; ++index) {
        useIntl(shortDatePicture(index));
        EXPECT_EQ(regionalSettings().pictureIndex, index) << shortDatePicture(index);
    }
    // The user's field order holds whatever the year's digits and the separator.
    const struct {
        const char* picture;
        int index;
    } sameOrder[] = {{"dd/MM/yyyy", 7}, {"dd.MM.yyyy", 7}, {"MM/dd/yyyy", 3},  {"d/M/yyyy", 4},
                     {"M/d/yyyy", 0},   {"dd-MM-yy", 7},   {"yyyy-MM-dd", 11}, {"d.M.yy", 4}};
    for (const auto& [picture, index] : sameOrder) {
        useIntl(picture);
        EXPECT_EQ(regionalSettings().pictureIndex, index) << picture;
    }
    // Only a picture that matches no row even so reads as "M/d/yy"; a longer picture is not
    // taken for the row it begins with.
    for (const char* other : {"yy/MM/ddd", "m/d/yy", "D/M/YY", "dd/MM/yyy", "dd MM yy", ""}) {
        useIntl(other);
        EXPECT_EQ(regionalSettings().pictureIndex, 0) << other;
    }
}

TEST_F(RegionalSettingsTest, PictureGroupAndPadding) {
    // Group 1 puts the day first and group 2 the year. Day and month are padded separately, so
    // each picture here pads one of them and not the other.
    useIntl("dd/M/yy");
    EXPECT_EQ(regionalSettings().pictureGroup(), 1);
    EXPECT_TRUE(regionalSettings().dayTwoDigits());
    EXPECT_FALSE(regionalSettings().monthTwoDigits());
    useIntl("yy/MM/d");
    EXPECT_EQ(regionalSettings().pictureGroup(), 2);
    EXPECT_FALSE(regionalSettings().dayTwoDigits());
    EXPECT_TRUE(regionalSettings().monthTwoDigits());
}

TEST_F(RegionalSettingsTest, CurrencyDigitsAndDecimalCharacter) {
    struct Case {
        const char* currDigits;
        const char* decimal;
        int digits;
        char decimalChar;
        char thousandsChar;
    };
    // Digit counts other than 2 and 3 fall back to 2. The thousands character is a comma unless
    // the comma is already the decimal character, and then '\0' stands for none.
    const Case cases[] = {
        {"2", ".", 2, '.', ','},   {"3", ".", 3, '.', ','}, {"4", ".", 2, '.', ','},
        {"0", ".", 2, '.', ','},   {"x", ".", 2, '.', ','}, {"3", ",", 3, ',', '\0'},
        {"2", ",.", 2, ',', '\0'}, // only the first character counts
        {"2", "", 2, '.', ','},    // unusable decimal characters take the default
        {"2", "5", 2, '.', ','},   {"2", "-", 2, '.', ','}, {"2", "'", 2, '\'', ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currDigits) + " " + c.decimal);
        useIntl("M/d/yy", c.currDigits, c.decimal);
        EXPECT_EQ(regionalSettings().currencyDigits, c.digits);
        EXPECT_EQ(regionalSettings().currencyMultiplier(), c.digits == 3 ? 1000 : 100);
        EXPECT_EQ(regionalSettings().decimalChar, c.decimalChar);
        EXPECT_EQ(regionalSettings().thousandsChar, c.thousandsChar);
    }
}

TEST_F(RegionalSettingsTest, MissingKeysComeFromTheLocale) {
    // The tests run in the C locale, whose answers are the program's defaults.
    useIntl(nullptr, nullptr, nullptr);
    EXPECT_EQ(regionalSettings().pictureIndex, 0);
    EXPECT_EQ(regionalSettings().currencyDigits, 2);
    EXPECT_EQ(regionalSettings().decimalChar, '.');
}

TEST_F(RegionalSettingsTest, ReadOnceUntilReloaded) {
    useIntl("dd/MM/yy", "3", ",");
    // Written without useIntl, so the stored settings still show row 7 until the reload picks up
    // row 8.
    ASSERT_TRUE(winsys::WriteProfileString("intl", "sShortDate", "yy/M/d"));
    EXPECT_EQ(regionalSettings().pictureIndex, 7);
    reloadRegionalSettings();
    EXPECT_EQ(regionalSettings().pictureIndex, 8);
}

TEST_F(RegionalSettingsTest, MonthNamesComeFromTheLibrarysStringTable) {
    const char* const names[12] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
    for (int i = 0; i < 12; ++i) {
        // Index 0 is January here, while the string ids used below start at 1.
        EXPECT_STREQ(regionalSettings().monthNames[i], names[i]);
    }
}

TEST(KavrelLoadString, HasLoadStringSemantics) {
    char out[16] = "x";
    EXPECT_EQ(kavrelLoadString(9, out, sizeof out), 9);
    EXPECT_STREQ(out, "September");
    // The size counts the terminating null, so 4 bytes hold "Sep" and 1 byte holds an empty
    // string. Month names have the ids 1 to 12; 0 and 13 load nothing.
    EXPECT_EQ(kavrelLoadString(9, out, 4), 3);
    EXPECT_STREQ(out, "Sep");
    EXPECT_EQ(kavrelLoadString(0, out, sizeof out), 0);
    EXPECT_EQ(kavrelLoadString(13, out, sizeof out), 0);
    EXPECT_EQ(kavrelLoadString(1, out, 0), 0);
    EXPECT_EQ(kavrelLoadString(1, out, 1), 0);
    EXPECT_STREQ(out, "");
}

} // namespace
