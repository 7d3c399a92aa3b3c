/*
 * Checks how settings pass between a WIN.INI, options() and shellSettings(), and how RecentFiles
 * orders its entries. A test puts profile text in place with ScopedWinIni, calls readSettings()
 * and looks at the two shared objects; writeSettings() carries them back to the profile. Both
 * objects outlive a single test, so the fixture resets them before each one.
 */
#include "main/shell/settings.h"

#include <gtest/gtest.h>

#include "main/document/program_state.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "shell_test_support.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgram();
        shellSettings() = ShellSettings();
    }
};

TEST_F(SettingsTest, MissingSectionGivesEveryDefault) {
    // AUTOSAVE stands in a foreign section, so reading it as on would show that the section name
    // is ignored.
    ScopedWinIni ini("[Other]\nAUTOSAVE=YES\n");
    readSettings();
    const Options& o = options();
    EXPECT_TRUE(o.showToolbar);
    EXPECT_TRUE(o.showIcons);
    for (bool off : {o.autoSave, o.autoReport, o.warnBudget, o.createBackup, o.allowDups,
                     o.useLastTranDate, o.compress, o.printChecks})
        EXPECT_FALSE(off);
    EXPECT_EQ(shellSettings().recent.count(), 0);
    EXPECT_EQ(shellSettings().screenTypeFace, "");
    EXPECT_EQ(shellSettings().screenTypeSize, 0);
}

TEST_F(SettingsTest, SwitchesAreOnOnlyForCapitalYes) {
    // SHOWICONS is on by default, yet "Yes" turns it off: a key that is present with any value
    // other than YES means off, not the default.
    ScopedWinIni ini("[Varnolt]\nAUTOSAVE=yes\nAUTOREPORT=YES\nWARNBUDGET=YESS\n"
                     "SHOWTOOLBAR=NO\nSHOWICONS=Yes\nCOMPRESS=YES\n");
    readSettings();
    EXPECT_FALSE(options().autoSave);
    EXPECT_TRUE(options().autoReport);
    // Only three characters are read, so "YESS" is "YES".
    EXPECT_TRUE(options().warnBudget);
    EXPECT_FALSE(options().showToolbar);
    EXPECT_FALSE(options().showIcons);
    EXPECT_TRUE(options().compress);
}

TEST_F(SettingsTest, RecentFilesStopAtTheFirstEmptyKeyAndOnlyTheCountIsWrittenBack) {
    ScopedWinIni ini("[Varnolt]\nFILENAME1=/home/a/HOUSE.BGT\nFILENAME2=\n"
                     "FILENAME3=/home/a/OLD.BGT\nScreenTypeFace=Courier\nScreenTypeSize=10\n"
                     "PrintTypeSize=12\n");
    readSettings();
    // FILENAME2 is empty, so reading ends there and FILENAME3 is not taken in, though it holds a
    // path.
    ASSERT_EQ(shellSettings().recent.count(), 1);
    EXPECT_EQ(shellSettings().recent.at(0), "/home/a/HOUSE.BGT");
    options().autoSave = true;
    writeSettings();
    char value[128];
    // Writing must leave this key alone, even though its path never entered the list.
    winsys::GetProfileString("Varnolt", "FILENAME3", "", value, sizeof value);
    EXPECT_STREQ(value, "/home/a/OLD.BGT");
    // The default "-" tells a key that is present but empty from one that has been removed.
    winsys::GetProfileString("Varnolt", "FILENAME2", "-", value, sizeof value);
    EXPECT_STREQ(value, "");
    winsys::GetProfileString("Varnolt", "AUTOSAVE", "", value, sizeof value);
    EXPECT_STREQ(value, "YES");
    EXPECT_EQ(winsys::GetProfileInt("Varnolt", "PrintTypeSize", 0), 12u);
    winsys::GetProfileString("Varnolt", "ScreenTypeFace", "", value, sizeof value);
    EXPECT_STREQ(value, "Courier");

    // What is written reads back the same.
    shellSettings() = ShellSettings();
    // With both objects cleared, the values checked below can come only from the profile.
    resetProgram();
    readSettings();
    EXPECT_TRUE(options().autoSave);
    EXPECT_EQ(shellSettings().screenTypeSize, 10);
    EXPECT_EQ(shellSettings().recent.count(), 1);
}

TEST_F(SettingsTest, LanguageChoosesTheLibraryAndFallsBackToEnglish) {
    {
        // The inner scope puts the old profile back before the second language is tried.
        ScopedWinIni ini("[intl]\nsLanguage=deu\n");
        EXPECT_EQ(resourceLibraryName(), "VNRSCDEU");
        winsys::HINSTANCE library = loadResourceLibrary();
        ASSERT_NE(library, nullptr);
        char title[16] = {};
        winsys::LoadString(library, 3, title, sizeof title);
        EXPECT_STREQ(title, "Varnolt");
        winsys::FreeLibrary(library);
    }
    ScopedWinIni ini("[intl]\nsLanguage=enu\n");
    EXPECT_EQ(resourceLibraryName(), "VNRSCENU");
}

TEST(RecentFilesTest, PutFirstKeepsTheListMostRecentFirst) {
    RecentFiles recent;
    auto names = [&] {
        std::string all;
        for (int i = 0; i < recent.count(); ++i)
            all += recent.at(i) + (i + 1 < recent.count() ? "," : "");
        return all;
    };
    recent.putFirst("A");
    recent.putFirst("A");
    EXPECT_EQ(names(), "A");
    for (const char* name : {"B", "C", "D"})
        recent.putFirst(name);
    EXPECT_EQ(names(), "D,C,B,A");
    recent.putFirst("D");
    EXPECT_EQ(names(), "D,C,B,A");
    // An entry already in the list moves to the front instead of being added twice: B leaves third
    // place, D and C each move down one, and A stays last.
    recent.putFirst("B");
    EXPECT_EQ(names(), "B,D,C,A");
    // The list holds four entries, so a fifth pushes out the last one, A.
    recent.putFirst("E");
    EXPECT_EQ(names(), "E,B,D,C");
    // Comparison is exact: another case is another file.
    recent.putFirst("e");
    EXPECT_EQ(names(), "e,E,B,D");
}

} // namespace

namespace {

TEST_F(SettingsTest, LongPathsAreKeptWhole) {
    // The path has 47 + 60 + 10 = 117 characters, so reading it through a shorter buffer would cut
    // it.
    const std::string path =
        "/home/someone/Documents/Household/Budgets/2026/" + std::string(60, 'x') + "/HOUSE.BGT";
    ScopedWinIni ini("[Varnolt]\nFILENAME1=" + path + "\n");
    readSettings();
    ASSERT_EQ(shellSettings().recent.count(), 1);
    EXPECT_EQ(shellSettings().recent.at(0), path);
}

} // namespace
