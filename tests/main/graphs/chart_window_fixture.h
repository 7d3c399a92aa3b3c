/*
 * Sets up a running program around a small budget of fixed dates and amounts, and gives chart
 * tests the means to work it as a user would. SetUp fixes the date format, today's date and the
 * shared program state before it starts the program and fills the budget; TearDown closes the
 * dialogs first and then the program. Between them, command and doubleClick act on a dialog or a
 * chart, pump lets the queued messages run, and text, visible, windows and lastMessage show the
 * outcome. A chart has to be painted before pointOver can find a spot to click.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "classlib/charts/graph.h"
#include "cli/budget_source.h"
#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/budget_record.h"
#include "main/document/program_state.h"
#include "main/graphs/chart_window.h"
#include "main/graphs/install.h"
#include "main/reports/install.h"
#include "main/reports/report_font.h"
#include "main/reports/report_window.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/settings.h"
#include "main/shell/shell_state.h"
#include "platform/core/scripted_prompts.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/dialog.h"
#include "platform/gui/help.h"
#include "tests/main/shell/shell_test_support.h"

// A budget of July 2026 (today the 20th) with expense categories of every size, an income
// category and a major category over two of them, in the real frame with the reports and the
// charts installed.
inline constexpr const char* kChartBudget = R"(
category expense "Rent" 600.00 1 "Rent"
category expense "Food" 400.00 2 "Food"
category expense "Auto" 0.00 3 "Auto"
category expense "Books" 0.00 4 "Books"
category expense "Gifts" 0.00 5 "Gifts"
category income "Salary" 0.00 6 "Salary"
major expense "Living" 0.00 7 "Living" "Rent" "Food"
account bank "Checking" 5000.00 "Bank"
expense 2026-07-01 "Checking" "Rent" 500.00 "July rent"
expense 2026-07-02 "Checking" "Food" 300.00 "Groceries"
expense 2026-07-03 "Checking" "Auto" 150.00 "Tyres"
expense 2026-07-04 "Checking" "Books" 30.00 "Novel"
expense 2026-07-05 "Checking" "Gifts" 20.00 "Flowers"
expense 2026-06-10 "Checking" "Food" 123.45 "June groceries"
income 2026-07-15 "Checking" "Salary" 2500.00 "Pay"
)";

class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = std::make_unique<ScopedWinIni>(
            "[intl]\nsShortDate=M/d/yy\niCurrDigits=2\nsDecimal=.\n[Varnolt]\nSHOWTOOLBAR=NO\n");
        prompts_->setToday(2026, 7, 20);
        resetProgram();
        shellSettings() = ShellSettings();
        // The stub answers help requests so that no viewer starts; the old one goes back in
        // TearDown.
        oldViewer_ = winsys::installHelpViewer(
            [](winsys::HWND, const char*, winsys::UINT, std::uintptr_t) { return winsys::TRUE; });
        ASSERT_TRUE(startVarnolt({}, winsys::SW_SHOW));
        // Charts need the reports too: a double click on a bar or a segment opens a transaction
        // report.
        installReports();
        installGraphs();
        newBudget(false);
        for (const SourceError& error : buildBudgetFromSource(kChartBudget))
            ADD_FAILURE() << error.message;
        pump();
    }
    void TearDown() override {
        // A test may have destroyed a dialog itself, and such a handle must not be destroyed
        // again.
        for (winsys::HWND dialog : dialogs_)
            if (winsys::IsWindow(dialog))
                winsys::DestroyWindow(dialog);
        endVarnolt();
        pump();
        reportFonts().clear();
        winsys::installHelpViewer(oldViewer_);
    }
    static void pump() {
        winsys::MSG msg;
        while (winsys::PeekMessage(&msg, nullptr, 0, 0, winsys::PM_REMOVE)) {
            // A quit message left by a shutdown must not end the loop or reach a window, so it is
            // dropped and the rest still run.
            if (msg.message == winsys::WM_QUIT)
                continue;
            winsys::TranslateMessage(&msg);
            winsys::DispatchMessage(&msg);
        }
    }
    template <class T = ChartWindow>
    std::vector<T*> windows() {
        // Keeps the order of the frame's children, and the tests take back() for the window opened
        // last. With the default type it finds graphs and pies alike.
        std::vector<T*> found;
        for (MdiChildWindow* child : shell().frame->children())
            if (auto* window = dynamic_cast<T*>(child))
                found.push_back(window);
        return found;
    }
    std::vector<ReportWindow*> reportWindows() { return windows<ReportWindow>(); }
    std::int16_t categoryId(const char* name) { return budget().categories.findByKey(name)->id; }
    // The chart drawn into its window, so that its bars and segments can be hit.
    static void paint(ChartWindow& window) {
        winsys::InvalidateRect(window.hwnd, nullptr, winsys::TRUE);
        winsys::UpdateWindow(window.hwnd);
        pump();
    }
    // A point of the window's client area over category `category` (of group `group` when it
    // is not -1); false when the drawing has none.
    static bool pointOver(ChartWindow& window, int category, int group, winsys::POINT& found) {
        winsys::RECT client{};
        winsys::GetClientRect(window.hwnd, &client);
        // Scans from the top left in steps of two pixels, a quarter of the points, so a shape one
        // pixel wide can be missed. found stays untouched when nothing matches.
        for (int y = 0; y < client.bottom; y += 2) {
            for (int x = 0; x < client.right; x += 2) {
                int c = -1;
                int g = -1;
                const winsys::POINT at{x, y};
                if (window.chart()->FindGraphCat(at, c, g, window) && c == category &&
                    (group < 0 || g == group)) {
                    found = at;
                    return true;
                }
            }
        }
        return false;
    }
    static void doubleClick(ChartWindow& window, winsys::POINT at) {
        window.mouseEvent(winsys::WM_LBUTTONDBLCLK, at);
        pump();
    }
    static std::string text(winsys::HWND dialog, int id) {
        char buffer[128] = {};
        winsys::GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    static void command(winsys::HWND dialog, int id) {
        // The id goes in wParam; the low word of lParam carries the control's handle and the high
        // word the notification code, 0 for a click.
        winsys::SendMessage(
            dialog, winsys::WM_COMMAND, static_cast<winsys::WPARAM>(id),
            winsys::MAKELPARAM(winsys::handleWord(winsys::GetDlgItem(dialog, id)), 0));
    }
    static bool visible(winsys::HWND dialog, int id) {
        return winsys::IsWindowVisible(winsys::GetDlgItem(dialog, id)) != 0;
    }
    std::string lastMessage() {
        // Gives the latest box so far, even one from an earlier step, so a repeated message
        // doesn't prove that a new box came up.
        return prompts_->boxes().empty() ? std::string() : prompts_->boxes().back().text;
    }
    winsys::HWND keep(winsys::HWND dialog) {
        EXPECT_NE(dialog, nullptr);
        dialogs_.push_back(dialog);
        return dialog;
    }

    std::unique_ptr<ScopedWinIni> ini_;
    winsys::ScopedScriptedPrompts prompts_;
    winsys::HelpViewer oldViewer_;
    std::vector<winsys::HWND> dialogs_;
};
