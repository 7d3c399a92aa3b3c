/*
 * Checks the reading and writing of WIN.INI through the profile functions, and the `IniFile` class
 * on its own. The fixture gives each test a fresh copy of a sample file and points
 * `VARNOLT_WININI` at it, so tests may write freely. Much of the checking compares the file's
 * bytes after a write, because a write must leave alone whatever it was not asked to change.
 */
#include "platform/core/profile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/ini_file.h"

namespace {

namespace fs = std::filesystem;
using namespace winsys;

// Binary mode keeps the line ends as they are, so a comparison also notices a changed "\r\n".
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points the profile functions at a copy of a hand-written WIN.INI for one test.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests do not share a directory.
        dir_ = fs::temp_directory_path() /
               ("varnolt-profile-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = dir_ / "WIN.INI";
        // The source path is relative: the tests must be started from the directory that holds
        // `data`. Overwriting copes with a copy left by a run that broke off.
        fs::copy_file("data/win.ini", path_, fs::copy_options::overwrite_existing);
        const char* old = std::getenv("VARNOLT_WININI");
        // Copied into a string because the `setenv` below may make the pointer from `getenv`
        // invalid.
        saved_ = old ? old : "";
        setenv("VARNOLT_WININI", path_.c_str(), 1);
    }
    void TearDown() override {
        setenv("VARNOLT_WININI", saved_.c_str(), 1);
        fs::remove_all(dir_);
    }

    // The default "?" tells a missing key from one that is present but empty. Each call also
    // checks that the returned count is the text's length without its closing NUL.
    std::string get(const char* section, const char* key, const char* def = "?") {
        char buf[128];
        int n = GetProfileString(section, key, def, buf, sizeof buf);
        EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
        return buf;
    }

    fs::path dir_;
    fs::path path_;
    std::string saved_;
};

TEST_F(Profile, ReadsAsWindowsDoes) {
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Varnolt", "AutoSave", "YES"},                   // blanks around key and value trimmed
        {"VARNOLT", "autosave", "YES"},                   // names without regard to case
        {"Varnolt", "FileName1", "C:\\BUDGET\\HOME.BGT"}, // backslashes kept, first key wins
        {"Varnolt", "Quoted", "\"a b\""},                 // values raw
        {"Varnolt", "Empty", ""},                         // present but empty: not the default
        {"Varnolt", "LastExportDate", "?"},               // commented out
        {"Varnolt", "Second", "?"},                       // only the first equal section counts
        {"windows", "device", "HP LaserJet III,HPPCL5A,LPT1:"},
        {"Missing", "Key", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "." << c.key;
}

TEST_F(Profile, CutsToTheBuffer) {
    // Eight bytes hold seven characters and the NUL, so the path is cut after "BUDG".
    char buf[8];
    EXPECT_EQ(GetProfileString("Varnolt", "FileName1", "", buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "C:\\BUDG");
    // Switches are read into four bytes and compared: "YES" survives, longer texts are cut.
    char sw[4];
    GetProfileString("Varnolt", "AutoSave", "NO", sw, sizeof sw);
    EXPECT_STREQ(sw, "YES");
}

TEST_F(Profile, ListsASectionsKeys) {
    char buf[64];
    int n = GetProfileString("varnolt", nullptr, "", buf, sizeof buf);
    std::vector<std::string> keys;
    // The names follow one another, each closed by a NUL, and an empty name ends the list.
    for (const char* p = buf; *p; p += std::string(p).size() + 1)
        keys.emplace_back(p);
    EXPECT_EQ(keys, (std::vector<std::string>{"AutoSave", "FileName1", "Quoted", "Empty"}));
    // The count takes in the NUL after each name, 32 in all, but not the extra one that ends the
    // list.
    EXPECT_EQ(n, 8 + 1 + 9 + 1 + 6 + 1 + 5 + 1);
    EXPECT_EQ(buf[n], '\0');

    char small[12];
    // A list that is cut still ends in two NULs, so at most size minus two is returned:
    // "AutoSave", its NUL and the "F" of the next name make 10.
    EXPECT_EQ(GetProfileString("varnolt", nullptr, "", small, sizeof small), 10);
    EXPECT_EQ(small[10], '\0');
    EXPECT_EQ(small[11], '\0');
}

TEST_F(Profile, ReadsIntegers) {
    WriteProfileString("Numbers", "Plain", "42");
    WriteProfileString("Numbers", "Trailing", "7 days");
    WriteProfileString("Numbers", "Text", "abc");
    // The sample file says 3, so the default 2 would show that the key was not found.
    EXPECT_EQ(GetProfileInt("intl", "iCurrDigits", 2), 3u);
    EXPECT_EQ(GetProfileInt("numbers", "plain", 0), 42u);
    EXPECT_EQ(GetProfileInt("Numbers", "Trailing", 0), 7u);
    // A value without leading digits counts as 0; the default is for a missing key.
    EXPECT_EQ(GetProfileInt("Numbers", "Text", 5), 0u);
    EXPECT_EQ(GetProfileInt("Numbers", "Missing", 5), 5u);
}

TEST_F(Profile, WritingKeepsTheRestOfTheFile) {
    const std::string before = readFile(path_);
    ASSERT_TRUE(WriteProfileString("varnolt", "autosave", "NO"));
    ASSERT_TRUE(WriteProfileString("Varnolt", "FileName2", "D:\\NEW.BGT"));
    ASSERT_TRUE(WriteProfileString("Extensions", "bgt", "varnolt.exe ^.bgt"));

    // The expected file is made by editing the old text, so the final comparison covers all bytes
    // that should not have changed.
    std::string expected = before;
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    // The rewritten line loses its blanks but keeps the file's spelling of the key, although the
    // call wrote "autosave".
    replace("  AutoSave = YES  \r\n", "AutoSave=NO\r\n");
    // A new key goes in after the section's last one.
    replace("Empty=\r\n", "Empty=\r\nFileName2=D:\\NEW.BGT\r\n");
    // A new section is put at the end after a blank line, with the line ends the file already
    // uses.
    expected += "\r\n[Extensions]\r\nbgt=varnolt.exe ^.bgt\r\n";
    EXPECT_EQ(readFile(path_), expected);
}

TEST_F(Profile, RemovesKeysAndSections) {
    // A null value removes the key; a null key, as below, removes the whole section.
    WriteProfileString("Varnolt", "Quoted", nullptr);
    EXPECT_EQ(get("Varnolt", "Quoted"), "?");
    WriteProfileString("intl", nullptr, nullptr);
    EXPECT_EQ(get("intl", "iCurrDigits", "?"), "2"); // from the locale now
    EXPECT_EQ(readFile(path_).find("[intl]"), std::string::npos);
}

TEST_F(Profile, MissingFileIsEmptyAndIsCreatedOnWrite) {
    fs::remove(path_);
    EXPECT_EQ(get("Varnolt", "AutoSave", "NO"), "NO");
    // Filled with 'x' so that the NUL found afterwards must have been written by the call.
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetProfileString("Varnolt", nullptr, "", buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], '\0');
    // The folder `sub` does not exist yet, so the write has to create it along with the file. A
    // new file gets plain "\n" line ends.
    setenv("VARNOLT_WININI", (dir_ / "sub" / "WIN.INI").c_str(), 1);
    ASSERT_TRUE(WriteProfileString("Varnolt", "AutoSave", "YES"));
    EXPECT_EQ(readFile(dir_ / "sub" / "WIN.INI"), "[Varnolt]\nAutoSave=YES\n");
}

// A WIN.INI that cannot be read is never replaced by one holding only the program's keys, and
// one that is no regular file is not read at all (a pipe would block, a device never end).
TEST_F(Profile, AFileThatCannotBeReadIsNeverWritten) {
    const fs::path folder = dir_ / "folder.ini";
    const fs::path pipe = dir_ / "pipe.ini";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : {folder, pipe, fs::path("/dev/zero")}) {
        setenv("VARNOLT_WININI", path.c_str(), 1);
        EXPECT_EQ(get("Varnolt", "AutoSave", "NO"), "NO") << path;
        EXPECT_FALSE(WriteProfileString("Varnolt", "AutoSave", "YES")) << path;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_fifo(pipe));

    // Without read permission (which the superuser does not need).
    setenv("VARNOLT_WININI", path_.c_str(), 1);
    const std::string before = readFile(path_);
    // Write permission alone: the file could be overwritten, but its old content could not be read
    // and would be lost.
    fs::permissions(path_, fs::perms::owner_write);
    if (::geteuid() != 0) {
        EXPECT_FALSE(WriteProfileString("Varnolt", "AutoSave", "NO"));
        // Reading is allowed again so that the test itself can compare the content.
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(path_), before);
    }
}

// Writing goes through a link to its target and keeps the file's permissions.
TEST_F(Profile, WritingKeepsTheLinkAndTheMode) {
    const fs::path target = dir_ / "real.ini";
    fs::rename(path_, target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, path_);
    ASSERT_TRUE(WriteProfileString("Varnolt", "AutoSave", "NO"));
    // Replacing the path by a new file would turn the link into a regular file and leave the
    // target with its old text.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(get("Varnolt", "AutoSave"), "NO");
    EXPECT_NE(readFile(target).find("AutoSave=NO"), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Found by the fuzz target: a key or section written twice was still there after its removal.
TEST(IniFile, RemovedKeysAndSectionsAreGoneEvenWhenWrittenTwice) {
    auto file =
        IniFile::parse("[intl]\nsLanguage=enu\n[a]\nx=1\nX=2\ny=3\n[INTL]\nsShortDate=d/M/yy\n");
    // "x" and "X" are the same key, as "[intl]" and "[INTL]" are the same section, so both copies
    // of each must go. Removing just the first would bring the second to light.
    file.removeKey("a", "x");
    EXPECT_FALSE(file.value("a", "x"));
    EXPECT_EQ(file.value("a", "y"), "3");
    file.removeSection("intl");
    EXPECT_FALSE(file.value("intl", "sShortDate"));
    EXPECT_EQ(file.text(), "[a]\ny=3\n");
}

TEST(IniFile, FileWithoutFinalLineEnd) {
    auto file = IniFile::parse("[a]\nx=1");
    EXPECT_EQ(file.text(), "[a]\nx=1");
    // The missing line end must be added before the new key, or the two would run together as
    // "x=1y=2".
    file.set("a", "y", "2");
    EXPECT_EQ(file.text(), "[a]\nx=1\ny=2\n");
}

} // namespace
