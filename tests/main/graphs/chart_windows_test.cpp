// The chart windows in the real frame: building into a new window and into an open one, the
// double click that opens a bar's or a segment's transactions, Memorize and Recall, the
// options, style and title dialogs, the legend, the fonts and printing.

#include <cstdio>
#include <filesystem>

#include "classlib/charts/axis_chart.h"
#include "main/document/report_parameters.h"
#include "main/graphs/chart_dialogs.h"
#include "platform/gui/font_dialog.h"
#include "tests/main/graphs/chart_window_fixture.h"

using namespace winsys;
namespace fs = std::filesystem;

namespace {

// Builds charts straight from settings, without the dialogs, and works them through the frame's
// commands and the mouse. The graph made here covers June and July, so group 0 is June and group 1
// July.
class ChartCommandTest : public ChartWindowTest {
protected:
    ChartWindow* openTrendGraph(std::initializer_list<const char*> names, bool total = false) {
        auto settings = std::make_unique<TrendGraphParameters>("Spending");
        settings->rangeStart = Date(6, 1, 2026);
        settings->rangeEnd = Date(7, 31, 2026);
        settings->showTotal = total ? 1 : 0;
        for (const char* name : names)
            settings->select(categoryId(name));
        // A null window asks for a new one; passing a chart's handle, as the tests do later,
        // rebuilds that chart in place.
        EXPECT_EQ(settings->generate(nullptr), 1);
        // The window works on these settings from now on, so they are let go here, not deleted.
        settings.release();
        pump();
        return windows().back();
    }
    ChartWindow* openPieChart() {
        auto settings = std::make_unique<PieChartParameters>("Shares");
        settings->rangeStart = Date(7, 1, 2026);
        settings->rangeEnd = Date(7, 20, 2026);
        // Setting the flag fills in no ids, so the categories are selected as well, as the dialog
        // does for its user.
        settings->allCategories = 1;
        for (const char* name : {"Rent", "Food", "Auto", "Books", "Gifts"})
            settings->select(categoryId(name));
        EXPECT_EQ(settings->generate(nullptr), 1);
        settings.release();
        pump();
        return windows().back();
    }
    void send(int command) {
        // Sent to the frame like a menu choice, so the command reaches the chart that is active at
        // that moment.
        SendMessage(shell().frame->hwnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
        pump();
    }
    std::vector<std::string> names(const ChartWindow& window) {
        std::vector<std::string> found;
        for (int i = 0; i < window.seriesCount(); ++i)
            found.push_back(window.seriesName(i));
        return found;
    }
    // The transaction report a double click opened, or null.
    TransactionReportParameters* openedReport() {
        const std::vector<ReportWindow*> reports = reportWindows();
        if (reports.empty())
            return nullptr;
        return dynamic_cast<TransactionReportParameters*>(reports.back()->reportParameters());
    }
};

TEST_F(ChartCommandTest, ANewGraphGetsAWindowAndARebuildKeepsIt) {
    ChartWindow* window = openTrendGraph({"Rent", "Food"});
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(window->kind(), MdiChildWindow::barGraph);
    EXPECT_STREQ(window->title, "Spending");
    EXPECT_EQ(shell().frame->activeChild(), window);
    // By name, whatever the order of selection.
    EXPECT_EQ(names(*window), (std::vector<std::string>{"Food", "Rent"}));
    auto* axes = window->axisChart();
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->GetXLabel(0), "Jun 2026");
    // June's groceries of 123.45 come out as whole units, in Food's first month.
    EXPECT_EQ(axes->GetAmount(0, 0), 123);

    auto* settings = dynamic_cast<TrendGraphParameters*>(window->reportParameters());
    ASSERT_NE(settings, nullptr);
    settings->select(categoryId("Auto"));
    // The window's own settings were changed in place; with its handle passed, generate replaces
    // the chart and no second window opens.
    EXPECT_EQ(settings->generate(window->hwnd), 1);
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(names(*window), (std::vector<std::string>{"Auto", "Food", "Rent"}));

    // A refused span leaves the window's chart as it was.
    settings->rangeEnd = Date();
    EXPECT_EQ(settings->generate(window->hwnd), 0);
    EXPECT_EQ(lastMessage(), "Date Range Invalid");
    EXPECT_EQ(window->seriesCount(), 3);

    ChartWindow* pie = openPieChart();
    EXPECT_EQ(pie->kind(), MdiChildWindow::pieChart);
    // July's expenses come to 1000: Rent 500 is 50%, Food 300 is 30%, Auto 150 is 15%. Books 30
    // and Gifts 20 are put together as Miscellaneous, 50 or 5%.
    EXPECT_EQ(names(*pie),
              (std::vector<std::string>{"Rent 50%", "Food 30%", "Auto 15%", "Miscellaneous 5%"}));
    // A memorized chart without a start date is refused the same way.
    auto* pieSettings = dynamic_cast<PieChartParameters*>(pie->reportParameters());
    ASSERT_NE(pieSettings, nullptr);
    pieSettings->rangeStart = Date();
    EXPECT_EQ(pieSettings->generate(pie->hwnd), 0);
    EXPECT_EQ(lastMessage(), "Date Range Invalid");
    EXPECT_EQ(pie->seriesCount(), 4);
}

TEST_F(ChartCommandTest, DoubleClickOnABarOpensThatMonthOfItsCategory) {
    ChartWindow* window = openTrendGraph({"Rent", "Food"});
    paint(*window);
    POINT food{};
    // Category 0 is Food, since the series are sorted by name, and group 1 is July.
    ASSERT_TRUE(pointOver(*window, 0, 1, food));
    EXPECT_TRUE(window->mouseEvent(WM_SETCURSOR, food));
    EXPECT_FALSE(window->mouseEvent(WM_SETCURSOR, POINT{1, 1}));
    doubleClick(*window, food);
    TransactionReportParameters* report = openedReport();
    ASSERT_NE(report, nullptr);
    EXPECT_STREQ(report->title, "Transaction Detail Report");
    // The graph spans two months, but the report is narrowed to the month of the bar.
    EXPECT_EQ(report->rangeStart, Date(7, 1, 2026));
    EXPECT_EQ(report->rangeEnd, Date(7, 31, 2026));
    EXPECT_EQ(report->showDetail, 1);
    EXPECT_EQ(report->showIncome, 0);
    EXPECT_EQ(report->byCategory, 1);
    EXPECT_EQ(report->selection, categoryId("Food"));
    // The report opens five pixels right of and below the click, counted from the chart window's
    // own position.
    EXPECT_EQ(report->windowX, window->windowX + food.x + 5);
    EXPECT_EQ(report->windowY, window->windowY + food.y + 5);

    // Renamed in the graph, the bar stands for no category of the budget.
    window->chart()->SetCatName(0, "Groceries");
    doubleClick(*window, food);
    EXPECT_EQ(reportWindows().size(), 1u);
}

TEST_F(ChartCommandTest, TheDrillDownFollowsTheSettingsAfterARecreate) {
    ChartWindow* window = openTrendGraph({"Food"});
    auto* settings = dynamic_cast<TrendGraphParameters*>(window->reportParameters());
    ASSERT_NE(settings, nullptr);
    // The window was opened for Food's expenses. The switch to total income has to show in the
    // double click as well, not just in the chart.
    settings->showExpenses = 0;
    settings->showTotal = 1;
    ASSERT_EQ(settings->generate(window->hwnd), 1);
    paint(*window);
    EXPECT_EQ(names(*window), std::vector<std::string>{"Total Income"});
    POINT july{};
    // July holds the salary of 2500.00; June has no income and so no bar to hit.
    ASSERT_TRUE(pointOver(*window, 0, 1, july));
    doubleClick(*window, july);
    TransactionReportParameters* report = openedReport();
    ASSERT_NE(report, nullptr);
    // A total belongs to no category, so the report is a summary and its selection is 0.
    EXPECT_STREQ(report->title, "Transaction Summary Report");
    EXPECT_EQ(report->showDetail, 0);
    EXPECT_EQ(report->showIncome, 1);
    EXPECT_EQ(report->selection, 0);
}

TEST_F(ChartCommandTest, DoubleClickOnASegmentOpensItsCategoryOverTheChartsDates) {
    ChartWindow* window = openPieChart();
    paint(*window);
    POINT food{};
    // Segment 1 is Food at 30%; a pie is searched without a group, hence -1.
    ASSERT_TRUE(pointOver(*window, 1, -1, food));
    doubleClick(*window, food);
    TransactionReportParameters* report = openedReport();
    ASSERT_NE(report, nullptr);
    EXPECT_STREQ(report->title, "Transaction Detail Report");
    EXPECT_EQ(report->rangeStart, Date(7, 1, 2026));
    EXPECT_EQ(report->rangeEnd, Date(7, 20, 2026));
    EXPECT_EQ(report->selection, categoryId("Food"));
    EXPECT_EQ(report->showIncome, 0);

    POINT misc{};
    ASSERT_TRUE(pointOver(*window, 3, -1, misc));
    doubleClick(*window, misc);
    EXPECT_EQ(reportWindows().size(), 1u) << "Miscellaneous is no category";

    // A label without a blank is looked up whole.
    window->chart()->SetCatName(3, "Gifts");
    doubleClick(*window, misc);
    ASSERT_EQ(reportWindows().size(), 2u);
    EXPECT_EQ(openedReport()->selection, categoryId("Gifts"));
}

TEST(CategoryNameOfLabel, CutsThePercentageAtTheLastBlank) {
    // The blank is searched from the end: "Car Repairs 7%" keeps its inner blank, a label without
    // a blank stays whole, and " 5%" has its one blank at the start and leaves an empty name.
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"Food 25%", "Food"}, {"Car Repairs 7%", "Car Repairs"}, {"Rent", "Rent"}, {"", ""},
        {" 5%", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(categoryNameOfLabel(c.label), c.name) << c.label;
}

TEST_F(ChartCommandTest, MemorizedGraphIsRecalledIntoANewWindow) {
    ChartWindow* window = openTrendGraph({"Rent", "Food"});
    send(cmd::kMemorizeWindow);
    ASSERT_EQ(budget().memorizedReports.size(), 1);
    auto* stored =
        dynamic_cast<TrendGraphParameters*>(budget().memorizedReports.findByKey("Spending"));
    ASSERT_NE(stored, nullptr);
    // The list holds a copy, so later changes to the open graph don't reach the memorized one.
    EXPECT_NE(stored, window->reportParameters());
    send(cmd::kMemorizeWindow);
    EXPECT_EQ(lastMessage(), "Duplicate Description");

    // Called with a null window, edit recalls the graph: it opens a second window, and the stored
    // settings stay in the list.
    EXPECT_EQ(stored->edit(nullptr), 1);
    pump();
    ASSERT_EQ(windows().size(), 2u);
    ChartWindow* recalled = windows().back();
    EXPECT_NE(recalled->reportParameters(), stored);
    EXPECT_EQ(names(*recalled), names(*window));
    auto* copy = dynamic_cast<TrendGraphParameters*>(recalled->reportParameters());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->rangeStart, stored->rangeStart);
    EXPECT_EQ(copy->categoryCount, 2);
}

TEST_F(ChartCommandTest, OptionsSetTheScaleAndRefuseWhatIsNoNumber) {
    ChartWindow* window = openTrendGraph({"Rent", "Food"});
    HWND dialog = keep(CreateDialogParam(shell().resources, "VARNOLT_GRAPH_OPTIONS", nullptr,
                                         GRAPHOPTIONPROC, reinterpret_cast<LPARAM>(window)));
    EXPECT_EQ(text(dialog, 5), "5");
    EXPECT_EQ(SendDlgItemMessage(dialog, 4, CB_GETCURSEL, 0, 0), 0);
    // Zero is refused along with text, and "2x" shows that a number with letters behind it doesn't
    // pass as 2.
    const struct {
        const char* count;
        const char* value;
        const char* message;
    } refusals[] = {
        {"0", "250", "Number of Tick Marks Invalid"},
        {"four", "250", "Number of Tick Marks Invalid"},
        {"4", "2x", "Invalid Tick Mark Value"},
    };
    for (const auto& r : refusals) {
        SetDlgItemText(dialog, 5, r.count);
        SetDlgItemText(dialog, 6, r.value);
        command(dialog, IDOK);
        EXPECT_EQ(lastMessage(), r.message) << r.count << " " << r.value;
        EXPECT_TRUE(IsWindowVisible(dialog));
    }
    SendDlgItemMessage(dialog, 3, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Field 6 still holds "2x" from the last refusal, yet the message is about the width, so the
    // missing width is noticed first.
    SetDlgItemText(dialog, 5, "4");
    command(dialog, IDOK);
    EXPECT_EQ(lastMessage(), "Width not Selected");

    SendDlgItemMessage(dialog, 3, CB_SETCURSEL, 2, 0);
    SendDlgItemMessage(dialog, 4, CB_SETCURSEL, 4, 0);
    SetDlgItemText(dialog, 6, "250");
    command(dialog, IDOK);
    EXPECT_FALSE(IsWindowVisible(dialog));
    AxisChart* axes = window->axisChart();
    // The scale's top is intervals times step, 4 x 250 = 1000. The pen widths are list index plus
    // one: 2 gives 3 and 4 gives 5.
    EXPECT_EQ(axes->scaleMaximum, 1000);
    EXPECT_EQ(axes->tickIntervals, 4);
    EXPECT_EQ(axes->GetScalePenWidth(), 3);
    EXPECT_EQ(axes->GetRectPenWidth(), 5);
}

TEST_F(ChartCommandTest, StyleDialogRecoloursAndRenamesACategory) {
    ChartWindow* window = openPieChart();
    CategoryStyleRequest request{window, 1};
    HWND dialog = keep(CreateDialogParam(shell().resources, "VARNOLT_SET_BAR_DIALOG", nullptr,
                                         GRAPHBARPROC, reinterpret_cast<LPARAM>(&request)));
    EXPECT_EQ(text(dialog, 5), "Specify Characteristics for Food 30%");
    EXPECT_EQ(text(dialog, 6), "Food 30%");
    // Food's default is solid green, the third colour and the first pattern.
    EXPECT_EQ(SendDlgItemMessage(dialog, 3, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(dialog, 4, CB_GETCURSEL, 0, 0), 0);
    SendDlgItemMessage(dialog, 3, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    command(dialog, IDOK);
    EXPECT_EQ(lastMessage(), "Color not Selected");
    SendDlgItemMessage(dialog, 3, CB_SETCURSEL, 4, 0);
    SendDlgItemMessage(dialog, 4, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    command(dialog, IDOK);
    EXPECT_EQ(lastMessage(), "Pattern not Selected");
    SendDlgItemMessage(dialog, 4, CB_SETCURSEL, 2, 0);
    SetDlgItemText(dialog, 6, "Groceries");
    command(dialog, IDOK);
    EXPECT_FALSE(IsWindowVisible(dialog));
    LOGBRUSH brush;
    window->chart()->GetRectBrush(1, brush);
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(brush.lbStyle, BS_HATCHED);
    EXPECT_EQ(brush.lbHatch, HS_CROSS);
    // The text typed replaces the whole label, so the percentage goes with it.
    EXPECT_EQ(window->seriesName(1), "Groceries");
}

TEST_F(ChartCommandTest, TitleLegendAndFontCommandsChangeTheActiveChart) {
    ChartWindow* window = openTrendGraph({"Rent"});
    paint(*window);
    HWND dialog = keep(CreateDialogParam(shell().resources, "VARNOLT_SET_NEW_TITLE_DIALOG", nullptr,
                                         NEWGRAPHTITLEPROC, reinterpret_cast<LPARAM>(window)));
    EXPECT_EQ(text(dialog, 3), "Spending");
    SetDlgItemText(dialog, 3, "Where it went");
    command(dialog, IDOK);
    EXPECT_STREQ(window->chart()->GetTitle(), "Where it went");
    EXPECT_STREQ(window->title, "Spending") << "the caption stays";

    EXPECT_TRUE(window->legendShown());
    send(cmd::kGraphLegend);
    EXPECT_FALSE(window->legendShown());
    send(cmd::kGraphLegend);
    EXPECT_TRUE(window->legendShown());

    // Takes the place of the font dialog and returns TRUE as if the user chose OK. iPointSize
    // counts tenths of a point, so 300 is 30 points.
    FontChooser old = installFontChooser([](CHOOSEFONT& cf) {
        cf.lpLogFont->lfHeight = 40;
        cf.iPointSize = 300;
        return TRUE;
    });
    send(cmd::kGraphAxisFont);
    installFontChooser(old);
    EXPECT_EQ(window->chart()->GetFontDescription(Graph::kAxisFont).lfHeight, 40);
    EXPECT_EQ(window->chart()->GetFontPointSize(Graph::kAxisFont), 300);
}

TEST_F(ChartCommandTest, PrintingMakesAPageAndLeavesTheWindowsHitTestAlone) {
    // The process id in the name keeps test runs side by side from writing the same file.
    const fs::path pdf =
        fs::temp_directory_path() / ("varnolt-chart-" + std::to_string(::getpid()) + ".pdf");
    // Answers the request for a file name; snprintf keeps the path within the caller's buffer of
    // nMaxFile characters.
    FileChooser old = installFileChooser([&pdf](OPENFILENAME& ofn, bool) {
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", pdf.c_str());
        return TRUE;
    });
    ChartWindow* window = openPieChart();
    paint(*window);
    POINT rent{};
    // Found before printing and tried again after it: a page has other measurements than the
    // window, and if printing left its own layout behind, this point could miss Rent.
    ASSERT_TRUE(pointOver(*window, 0, -1, rent));
    printWindow(*window, "PDF File ON FILE:", shell().resources);
    pump();
    installFileChooser(old);
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
    int category = -1;
    int group = -1;
    EXPECT_TRUE(window->chart()->FindGraphCat(rent, category, group, *window));
    EXPECT_EQ(category, 0);
    // With an error code passed, remove doesn't throw when the file is gone already or can't be
    // deleted.
    std::error_code ignored;
    fs::remove(pdf, ignored);
}

} // namespace
