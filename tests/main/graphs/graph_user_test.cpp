// The chart dialogs in the real program under a user's keys and clicks: Reports, Trends Graph
// and Pie Chart from the menu, a mistake whose message closes with Enter, then the chart's
// window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "main/document/program_state.h"
#include "main/graphs/chart_window.h"
#include "main/graphs/pie_chart_dialog.h"
#include "main/graphs/trend_graph_dialog.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "platform/qt/window_system.h"
#include "tests/main/shell/shell_test_support.h"
#include "tests/main/shell/user_driver.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program on a copy of the sample budget. A test first queues its steps on a
// UserDriver, each a condition to wait for and an action to take once it holds, and then calls
// run, which enters the program and lets the steps play.
class GraphUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::qt::ensureApplication();
        resetProgram();
        winsys::MSG stale;
        // Empties the message queue, so that nothing left by an earlier test, such as a close
        // message, reaches the program started by this one.
        while (winsys::PeekMessage(&stale, nullptr, 0, 0, winsys::PM_REMOVE)) {
        }
        const char* data = std::getenv("VARNOLT_TEST_DATA");
        const fs::path sample =
            fs::path(data ? data : "tests/data") / "../../samples/household.bgt";
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("varnolt-graph-user-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        budgetCopy_ = dir_ / "household.bgt";
        // The program opens the copy, so the sample stays as it is. Overwriting lets each test of
        // the same process start from a fresh one.
        fs::copy_file(sample, budgetCopy_, fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        // With an error code passed, a failed removal does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static bool frameActive() { return UserDriver::activeTitleStarts("Varnolt"); }

    // Reports and the item of `letter`, from the frame.
    static void reportsItem(UserDriver& user, Qt::Key letter) {
        // The letter is a step of its own that waits for the open menu; sent together with Alt+R
        // it could arrive before the menu is there to take it.
        user.then("frame, for the Reports menu", frameActive,
                  [] { UserDriver::press(Qt::Key_R, Qt::AltModifier); })
            .then("the Reports menu", UserDriver::menuOpen,
                  [letter] { UserDriver::press(letter); });
    }
    // Once a chart window of `kind` is the active child and painted (its legend is there), the
    // frame is closed.
    static void closeFromChart(UserDriver& user, int kind, bool& opened) {
        user.then(
            "the chart window",
            [kind] {
                // The condition is asked again and again while the program starts and works, so
                // the frame and its active child may still be null.
                MdiChildWindow* child = shell().frame ? shell().frame->activeChild() : nullptr;
                return frameActive() && child && child->kind() == kind &&
                       dynamic_cast<ChartWindow*>(child) && child->legendShown();
            },
            [&opened] {
                opened = true;
                // Posted and not sent: the step returns first, and the program's own message loop
                // then handles the close, which ends VarnoltMain.
                winsys::PostMessage(shell().frame->hwnd, winsys::WM_CLOSE, 0, 0);
            });
    }
    void run(UserDriver& user) {
        // Returns only when the program ends, so all steps must be queued before this call. If a
        // step's condition never holds, stuckAt names that step in the failure.
        VarnoltMain(budgetCopy_.string(), winsys::SW_SHOWNORMAL);
        EXPECT_EQ(user.stuckAt(), "") << "the program stopped answering";
        EXPECT_TRUE(user.finished());
    }

    // Being a member, it is in place before SetUp runs and lasts until after TearDown.
    ScopedWinIni ini_{"[Varnolt]\nToolbar=YES\n"};
    fs::path dir_;
    fs::path budgetCopy_;
};

TEST_F(GraphUserTest, TrendsGraphWithoutACategoryIsRefusedThenGraphsTheTotal) {
    // Being constexpr, it can be read in the lambdas below without a capture.
    constexpr const char* kCaption = "Create Transaction Trends Bar Graph";
    bool opened = false;
    UserDriver user;
    reportsItem(user, Qt::Key_G);
    // Enter goes to the dialog as it opens, with no category chosen, which brings up the refusal.
    // Once the message is closed the dialog must be active again, and the last step makes a valid
    // choice there.
    user.then(
            "the graph dialog", [] { return UserDriver::activeTitle(kCaption); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the refusal", [] { return UserDriver::messageBoxSays("You Must Select a Category"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the graph dialog again", [] { return UserDriver::activeTitle(kCaption); },
            [] {
                // Graph Total needs no category.
                UserDriver::clickControl(winsys::GetDlgItem(newestTrendGraphDialog(), 8));
                UserDriver::click("OK");
            });
    closeFromChart(user, MdiChildWindow::barGraph, opened);
    run(user);
    // Set only by the final step, so it tells a chart that really appeared from a program that
    // merely ended.
    EXPECT_TRUE(opened);
}

TEST_F(GraphUserTest, PieChartWithoutACategoryIsRefusedThenChartsThemAll) {
    constexpr const char* kCaption = "Create Category Pie Chart";
    bool opened = false;
    UserDriver user;
    reportsItem(user, Qt::Key_P);
    user.then(
            "the pie dialog", [] { return UserDriver::activeTitle(kCaption); },
            [] {
                // All Categories cleared, and nothing chosen in the list it shows.
                UserDriver::clickControl(winsys::GetDlgItem(newestPieChartDialog(), 3));
                UserDriver::click("OK");
            })
        .then(
            "the refusal", [] { return UserDriver::messageBoxSays("You Must Select a Category"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the pie dialog again", [] { return UserDriver::activeTitle(kCaption); },
            [] {
                // The dialog has kept the state left by the first click on this control, so a
                // second click turns All Categories on again.
                UserDriver::clickControl(winsys::GetDlgItem(newestPieChartDialog(), 3));
                UserDriver::click("OK");
            });
    closeFromChart(user, MdiChildWindow::pieChart, opened);
    run(user);
    EXPECT_TRUE(opened);
}

} // namespace
