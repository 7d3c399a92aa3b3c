/*
 * Runs the installer against throwaway folders and checks the files, modes, questions and progress
 * that result. SetUp builds a small staged tree, has makeRelease pack it, and points SetupPlaces
 * at the release; runInstallation then copies from there into a target and a data folder. A
 * scripted display plays the user, answering from a queue and recording what it was shown. A test
 * that needs an existing file, a damaged release or another SETUP.INI arranges it after SetUp,
 * which wipes the folder.
 */
#include "setup/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/prompts.h"
#include "setup/menu_files.h"
#include "setup/release.h"
#include "setup/setup_ini.h"
#include "setup/setup_strings.h"
#include "setup/szdd.h"

namespace {

namespace fs = std::filesystem;
using winsys::IDCANCEL;
using winsys::IDNO;
using winsys::IDYES;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first, so writing a file below the target also creates the target, and
// the installer then has no cause to ask about that.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Answers the boxes in turn (Yes once the script runs out) and keeps what it was shown.
class ScriptedDisplay final : public setup::SetupDisplay {
public:
    std::deque<int> answers;
    std::vector<std::string> boxes;
    std::vector<std::string> titles;
    std::vector<int> percents;
    // Counted from 1, because showProgress compares after adding the percentage; -1 never matches,
    // so nothing is cancelled.
    int cancelAtCall = -1;

    int ask(const std::string& text, winsys::UINT type) override {
        boxes.push_back(text);
        // The mask drops icons and other flags from the type. A box with only an OK button takes
        // nothing from answers, so the queue holds replies to real questions alone.
        if ((type & winsys::MB_TYPEMASK) == winsys::MB_OK)
            return winsys::IDOK;
        if (answers.empty())
            return IDYES;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void beginProgress(const std::string& title) override { titles.push_back(title); }
    void showAction(const std::string&) override {}
    bool showProgress(int percent) override {
        percents.push_back(percent);
        return static_cast<int>(percents.size()) == cancelAtCall;
    }
    void endProgress() override {}
};

// The members are public because the lambdas in EndsEarlyWithoutPartialFiles reach them through an
// Installer reference, which C++ would not let the derived test class do with protected ones.
class Installer : public ::testing::Test {
public:
    void SetUp() override {
        // The process id and the test name keep parallel runs apart, yet a second SetUp within one
        // test gets the same folder again and clears it.
        root_ = fs::temp_directory_path() /
                ("varnolt-setup-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // The fixed seed gives the same bytes on each run. They are noise, in contrast to the
        // thousands of equal characters in the program file.
        std::mt19937 random(7);
        std::string library(20000, '\0');
        for (char& c : library)
            c = static_cast<char>(random() % 16);
        writeText(stage() / "bin/varnolt", "#!/bin/sh\necho Varnolt\n" + std::string(5000, '#'));
        writeText(stage() / "lib/libkavrel.so", library);
        writeText(stage() / "lib/empty", "");
        writeText(stage() / "share/varnolt/VARNOLT.HLP", std::string(3000, 'h'));
        writeText(stage() / "share/doc/varnolt/README.md", "# Varnolt\n");
        // The result is an error text, empty on success. The stage is kept afterwards as the
        // reference that installed files are compared with.
        ASSERT_EQ(setup::makeRelease(stage().string(), "bin/varnolt", release().string(), "0.1"),
                  "");
        places_.source = release().string();
        places_.target = (root_ / "prefix").string();
        places_.data = (root_ / "data").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path stage() const { return root_ / "stage"; }
    fs::path release() const { return root_ / "release"; }
    fs::path target() const { return places_.target; }
    fs::path data() const { return places_.data; }

    // Every file of the release expanded, against the installed tree.
    void expectInstalledAsReleased() {
        // Walks the stage, because the release holds packed files under altered names. Names below
        // share/ lose those six characters and belong in the data folder:
        // share/doc/varnolt/README.md is expected there as doc/varnolt/README.md.
        for (const auto& entry : fs::recursive_directory_iterator(stage())) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = fs::relative(entry.path(), stage()).generic_string();
            const fs::path installed =
                name.starts_with("share/") ? data() / name.substr(6) : target() / name;
            EXPECT_EQ(readText(installed), readText(entry.path())) << name;
        }
    }

    fs::path root_;
    setup::SetupPlaces places_;
};

TEST_F(Installer, InstallsEveryFileWithItsModeAndTheMenuFiles) {
    ScriptedDisplay display;
    ASSERT_EQ(setup::runInstallation(places_, display), setup::SetupOutcome::completed);
    expectInstalledAsReleased();
    // Compression pays for the repeated text; the noise of the library is shipped either way.
    EXPECT_LT(fs::file_size(release() / "bin/varnol_"), fs::file_size(stage() / "bin/varnolt"));
    EXPECT_TRUE(fs::exists(release() / "varnolt/VARNOLT.HL_"));
    // The staged file was written without execute permission, so 0755 is set along the way and not
    // copied from it.
    EXPECT_EQ(fs::status(target() / "bin/varnolt").permissions() & fs::perms::all,
              static_cast<fs::perms>(0755));
    EXPECT_EQ(fs::status(target() / "lib/libkavrel.so").permissions() & fs::perms::all,
              static_cast<fs::perms>(0644));
    // The target existed not; the question and the final message.
    ASSERT_EQ(display.boxes.size(), 2u);
    EXPECT_EQ(display.boxes[0], setup::formatSetupString(2, {target().string()}));
    EXPECT_EQ(display.boxes[1], "The installation of Varnolt for Windows is complete!");
    EXPECT_EQ(display.titles, std::vector<std::string>{"Installing Varnolt Version 0.1"});
    EXPECT_EQ(display.percents.back(), 100);

    const std::string entry = readText(data() / "applications/varnolt.desktop");
    EXPECT_NE(entry.find("Exec=\"" + (target() / "bin/varnolt").string() + "\" %f\n"),
              std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-varnolt-budget;\n"), std::string::npos);
    EXPECT_NE(readText(data() / "applications/varnolt-readme.desktop")
                  .find((data() / "doc/varnolt/README.md").string()),
              std::string::npos);
    EXPECT_NE(readText(data() / "mime/packages/varnolt.xml").find("<glob pattern=\"*.bgt\"/>"),
              std::string::npos);

    // A second run finds current copies; No keeps them and the gauge still reaches 100 %.
    ScriptedDisplay again;
    // One No for each of the five staged files. The target exists by now, so the first box is
    // already about a file.
    again.answers.assign(5, IDNO);
    ASSERT_EQ(setup::runInstallation(places_, again), setup::SetupOutcome::completed);
    EXPECT_EQ(again.boxes[0], "A current version of bin/varnolt already exists in " +
                                  (target() / "bin").string() + ".  Proceed with copy?");
    EXPECT_EQ(again.percents.back(), 100);
}

TEST_F(Installer, AnsweringNoToANewerCopyKeepsIt) {
    writeText(target() / "lib/libkavrel.so", "mine");
    // One hour past the shipped file's time makes the copy in the target count as newer, which
    // changes the wording of the question.
    const auto later = fs::last_write_time(release() / "lib/libkavrel.s_") + std::chrono::hours(1);
    fs::last_write_time(target() / "lib/libkavrel.so", later);
    ScriptedDisplay display;
    display.answers = {IDNO};
    ASSERT_EQ(setup::runInstallation(places_, display), setup::SetupOutcome::completed);
    EXPECT_EQ(display.boxes[0].rfind("A newer version of lib/libkavrel.so", 0), 0u);
    EXPECT_EQ(readText(target() / "lib/libkavrel.so"), "mine");
    EXPECT_EQ(readText(target() / "bin/varnolt"), readText(stage() / "bin/varnolt"));
}

TEST_F(Installer, EndsEarlyWithoutPartialFiles) {
    struct Case {
        const char* what;
        std::function<void(Installer&, ScriptedDisplay&)> arrange;
        std::string message;
    };
    // A cut shipped file, a cancel in the middle of a copy, a question answered Cancel.
    const auto cut = [](Installer& t, ScriptedDisplay&) {
        const fs::path shipped = t.release() / "lib/libkavrel.s_";
        fs::resize_file(shipped, fs::file_size(shipped) / 2);
    };
    const auto cancel = [](Installer&, ScriptedDisplay& d) { d.cancelAtCall = 3; };
    const auto cancelQuestion = [](Installer& t, ScriptedDisplay& d) {
        writeText(t.target() / "lib/libkavrel.so", "mine");
        d.answers = {IDCANCEL};
    };
    const Case cases[] = {
        {"cut", cut, setup::formatSetupString(14, {(release() / "lib/libkavrel.s_").string()})},
        {"cancel", cancel, ""},
        {"question", cancelQuestion, ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(target());
        fs::create_directories(target());
        // Packs the release afresh, so the file cut in half by the first case does not reach the
        // next ones. It has to run before arrange, whose changes it would wipe.
        SetUp();
        ScriptedDisplay display;
        c.arrange(*this, display);
        EXPECT_EQ(setup::runInstallation(places_, display), setup::SetupOutcome::endedEarly)
            << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(display.boxes.back(), c.message) << c.what;
        }
        // Files finished before the stop may stay, but each must equal its staged original or be
        // the copy that was there beforehand.
        for (const auto& entry : fs::recursive_directory_iterator(target())) {
            if (entry.is_regular_file()) {
                EXPECT_TRUE(readText(entry.path()) == "mine" ||
                            readText(entry.path()) ==
                                readText(stage() / fs::relative(entry.path(), target())))
                    << c.what << ": " << entry.path();
            }
        }
        EXPECT_FALSE(fs::exists(data() / "applications")) << c.what;
    }
}

TEST_F(Installer, RefusesNamesOutsideTheTarget) {
    // The first entry is in order, so the missing target at the end shows that one bad name stops
    // the whole list before any copying.
    writeText(release() / "SETUP.INI", "[Varnolt Setup]\nFileSize1=5\nFileMult1=1\n"
                                       "FileName1=bin/varnolt\nFileSize2=5\nFileMult2=1\n"
                                       "FileName2=../escape\n");
    // This is the packed name of ../escape, placed beside the release, so the refusal cannot be
    // put down to a missing source file.
    writeText(release() / "../escap_", "12345");
    ScriptedDisplay display;
    EXPECT_EQ(setup::runInstallation(places_, display), setup::SetupOutcome::endedEarly);
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_EQ(display.boxes[0], "Unable to create file ../escape");
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_FALSE(fs::exists(root_ / "escape"));
}

TEST_F(Installer, NoToCreatingTheTargetInstallsNothing) {
    ScriptedDisplay display;
    // Answers the question about creating the target, which comes first when that folder is
    // missing.
    display.answers = {IDNO};
    EXPECT_EQ(setup::runInstallation(places_, display), setup::SetupOutcome::endedEarly);
    EXPECT_FALSE(fs::exists(target()));
}

TEST_F(Installer, NotEnoughSpaceStopsBeforeTheFirstFile) {
    // Size times multiplier is 4 followed by 18 zeros. That fits a signed 64-bit number, which
    // reaches about 9.2 followed by 18 digits' worth, but not a 32-bit one, although each factor
    // does.
    writeText(release() / "SETUP.INI", "[Varnolt Setup]\nFileSize1=2000000000\n"
                                       "FileMult1=2000000000\nFileName1=bin/varnolt\n");
    // With the target in place there is no question about creating it, so the space message is the
    // only box.
    fs::create_directories(target());
    ScriptedDisplay display;
    EXPECT_EQ(setup::runInstallation(places_, display), setup::SetupOutcome::endedEarly);
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_EQ(display.boxes[0].rfind("Insufficient Disk Space to install Varnolt for Windows.\r\n"
                                     "  Space Required = 4000000000000000000\r\n",
                                     0),
              0u);
    EXPECT_FALSE(fs::exists(target() / "bin"));
}

TEST(MenuFiles, ExecQuotesWhatTheDesktopWouldExpand) {
    // Inside the quotes a backslash goes before dollar, backtick, quote and backslash, and the
    // desktop file's string rules then double each backslash. A dollar thus gets two in front and
    // a lone backslash becomes four. The percent sign is written twice because a single one starts
    // a field code such as %f.
    EXPECT_NE(setup::mainDesktopEntry("/opt/my $HOME/100%\\\"x`/varnolt")
                  .find("Exec=\"/opt/my \\\\$HOME/100%%\\\\\\\\\\\\\"x\\\\`/varnolt\" %f\n"),
              std::string::npos);
}

} // namespace
