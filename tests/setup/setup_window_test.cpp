/*
 * Runs the setup window from start to end against a small release built in a temporary folder,
 * with a UserDriver pressing the keys. Each test queues its steps before runSetupWindow, then
 * checks the outcome, that no step was left waiting, and what is on disk.
 */
#include "setup/setup_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "setup/release.h"
#include "user_driver.h"

namespace {

namespace fs = std::filesystem;

class SetupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::qt::ensureApplication();
        // The process id keeps test runs going on side by side out of each other's folder.
        root_ = fs::temp_directory_path() / ("varnolt-setup-window-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "stage/bin");
        // The unnamed stream closes at the end of this statement, so all 50000 bytes are written
        // before makeRelease needs them.
        std::ofstream(root_ / "stage/bin/varnolt") << std::string(50000, 'v');
        ASSERT_EQ(setup::makeRelease((root_ / "stage").string(), "bin/varnolt",
                                     (root_ / "release").string(), "0.1"),
                  "");
        // The prefix folder is named but not created: the install test relies on being asked to
        // create it, and the cancel test takes its absence as proof that nothing was installed.
        places_ = {(root_ / "release").string(), (root_ / "prefix").string(),
                   (root_ / "prefix/share").string()};
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    setup::SetupPlaces places_;
};

bool promptShowing() {
    return UserDriver::activeTitle("Varnolt for Window Setup");
}

TEST_F(SetupWindow, EnterThroughThePromptAndTheQuestionsInstalls) {
    UserDriver user;
    user.then("the directory prompt", promptShowing, [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "create the target?",
            [this] {
                return UserDriver::messageBoxSays(QString::fromStdString(
                    "Directory " + places_.target + " does not exist.  Create it?"));
            },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "setup is complete",
            [] {
                return UserDriver::messageBoxSays(
                    "The installation of Varnolt for Windows is complete!");
            },
            [] { UserDriver::press(Qt::Key_Return); });
    EXPECT_EQ(setup::runSetupWindow(places_), setup::SetupOutcome::completed);
    // An empty string means that every queued step had its turn.
    EXPECT_EQ(user.stuckAt(), "");
    EXPECT_EQ(fs::file_size(root_ / "prefix/bin/varnolt"), 50000u);
    EXPECT_TRUE(fs::exists(root_ / "prefix/share/applications/varnolt.desktop"));
}

TEST_F(SetupWindow, CancelOnThePromptInstallsNothing) {
    UserDriver user;
    user.then("the directory prompt", promptShowing, [] { UserDriver::press(Qt::Key_Escape); });
    EXPECT_EQ(setup::runSetupWindow(places_), setup::SetupOutcome::endedEarly);
    EXPECT_EQ(user.stuckAt(), "");
    EXPECT_FALSE(fs::exists(root_ / "prefix"));
}

} // namespace
