/*
 * Checks how the text of a setup list becomes a version, file entries and a required space, and
 * which file names are refused. The tests hand literal text to readSetupIni and inspect the
 * result. The name test also calls staysInside directly and expects both to agree, while
 * shippedName is checked alone.
 */
#include "setup/setup_ini.h"

#include <gtest/gtest.h>

namespace {

using setup::readSetupIni;

TEST(SetupIni, ReadsTheListUntilAMissingOrZeroSize) {
    // The header is in lower case here and capitalised in the later tests, so section names match
    // in either case. FileSize4=0 ends the list, which keeps the well-formed fifth entry out.
    const auto ini = readSetupIni("[varnolt setup]\r\n"
                                  "Version=0.1.2-longer-than-nine\r\n"
                                  "FileSize1=100\r\nFileMult1=3\r\nFileName1=bin/varnolt\r\n"
                                  "FileMode1=600\r\n"
                                  "FileSize2=4000000000\r\nFileMult2=4\r\n"
                                  "FileName2=lib/libkavrel.so\r\nFileType2=PROGRAM\r\n"
                                  "FileSize3=7\r\nFileMult3=1\r\nFileName3=varnolt/VARNOLT.HLP\r\n"
                                  "FileType3=SHARED\r\nFileMode3=4755\r\n"
                                  "FileSize4=0\r\nFileName4=never/read\r\n"
                                  "FileSize5=1\r\nFileName5=after/the/end\r\n");
    // The version is cut to nine characters.
    EXPECT_EQ(ini.version, "0.1.2-lon");
    ASSERT_EQ(ini.files.size(), 3u);
    EXPECT_FALSE(ini.refused);
    EXPECT_EQ(ini.files[0].name, "bin/varnolt");
    // The installed size is FileSize times FileMult: 100 * 3 = 300.
    EXPECT_EQ(ini.files[0].installedSize, 300u);
    // The main program is always runnable, whatever FileMode1 says.
    EXPECT_EQ(ini.files[0].mode, 0755u);
    EXPECT_FALSE(ini.files[0].shared);
    // Sizes and their sum in 64 bits.
    EXPECT_EQ(ini.files[1].installedSize, 16000000000u);
    EXPECT_EQ(ini.files[1].mode, 0644u);
    EXPECT_TRUE(ini.files[2].shared);
    // No set-id bits from a release.
    EXPECT_EQ(ini.files[2].mode, 0755u);
    EXPECT_EQ(ini.requiredSpace(), 300u + 16000000000u + 7u);
}

TEST(SetupIni, WithoutFileSize1ItListsNothing) {
    for (const char* text : {"", "[Varnolt Setup]\nVersion=1\n", "[Other]\nFileSize1=5\n",
                             "[Varnolt Setup]\nFileSize1=none\nFileName1=bin/varnolt\n"}) {
        const auto ini = readSetupIni(text);
        EXPECT_TRUE(ini.files.empty()) << text;
        EXPECT_EQ(ini.requiredSpace(), 0u);
    }
}

TEST(SetupIni, NamesLeavingTheirFolderAreRefused) {
    struct Case {
        const char* name;
        bool inside;
    };
    // Two dots count only as a whole path part, so "a..b/c" passes while "bin/.." does not.
    const Case cases[] = {
        {"bin/varnolt", true}, {"lib/varnolt/varnolt-pdf.so", true},
        {"a..b/c", true},      {"/etc/passwd", false},
        {"../outside", false}, {"bin/../../x", false},
        {"bin/..", false},     {"", false},
        {"bin/", false},       {"..", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup::staysInside(c.name), c.inside) << c.name;
        // The first entry is good, so a refusal can only come from the second name.
        const auto ini = readSetupIni(std::string("[Varnolt Setup]\nFileSize1=1\nFileMult1=1\n"
                                                  "FileName1=bin/varnolt\nFileSize2=1\n"
                                                  "FileName2=") +
                                      c.name + "\n");
        EXPECT_EQ(ini.refused, !c.inside) << c.name;
        if (ini.refused) {
            EXPECT_EQ(ini.badName, c.name);
        }
    }
}

TEST(SetupIni, ShippedNamesEndInAnUnderscore) {
    // The last character is replaced, not followed by an underscore, so the length stays the same.
    EXPECT_EQ(setup::shippedName("VARNOLT.EXE"), "VARNOLT.EX_");
    EXPECT_EQ(setup::shippedName("bin/varnolt"), "bin/varnol_");
}

} // namespace
