// The settings dialogs of the trend graph and the pie chart, driven by the messages a user's
// clicks send: their first values, their refusals, what they keep for the run, and the settings
// they build, memorize or hand back.

#include "classlib/charts/bar_graph.h"
#include "classlib/charts/pie_chart.h"
#include "main/graphs/pie_chart_dialog.h"
#include "main/graphs/trend_graph_dialog.h"
#include "tests/main/graphs/chart_window_fixture.h"

using namespace winsys;

namespace {

namespace graph {
constexpr int kLabel = 3;
constexpr int kList = 4;
constexpr int kExpense = 5;
constexpr int kIncome = 6;
constexpr int kStart = 7;
constexpr int kTotal = 8;
constexpr int kTitle = 9;
constexpr int kEnd = 10;
constexpr int kBudgetLine = 11;
constexpr int kStartUp = 12;
constexpr int kEndDown = 15;
} // namespace graph

namespace pie {
constexpr int kAll = 3;
constexpr int kLabel = 4;
constexpr int kList = 5;
constexpr int kStart = 6;
constexpr int kEnd = 7;
constexpr int kIncome = 9;
constexpr int kTitle = 10;
constexpr int kStartDown = 12;
} // namespace pie

// Shared by both dialogs, hence outside the two namespaces.
constexpr int kMemorize = 104;

// Opens the two dialogs modeless, so that a test can send messages to one and look at its controls
// in between; a modal dialog would hold the test in its own message loop.
class ChartDialogTest : public ChartWindowTest {
protected:
    HWND openGraph(TrendGraphParameters* settings = nullptr, int flag = 0) {
        // The dialog gets the address of this request as its lParam, so the request lives in the
        // fixture and outlasts this call. A second openGraph overwrites the same object, which an
        // earlier dialog would see too if it still read it.
        graphRequest_ = TrendGraphDialogRequest{settings, flag};
        return keep(CreateDialogParam(shell().resources, "VARNOLT_GRAPH_DIALOG", nullptr, GRAPHPROC,
                                      reinterpret_cast<LPARAM>(&graphRequest_)));
    }
    HWND openPie(PieChartParameters* settings = nullptr, int flag = 0) {
        pieRequest_ = PieChartDialogRequest{settings, flag};
        return keep(CreateDialogParam(shell().resources, "VARNOLT_PIECHART_DIALOG", nullptr,
                                      PIECHARTPROC, reinterpret_cast<LPARAM>(&pieRequest_)));
    }
    // The list's lines by name (the icon and colour markers cut off).
    static std::vector<std::string> lines(HWND dialog, int list) {
        std::vector<std::string> names;
        const auto count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETTEXT takes no buffer size, so a line of the list, markers included, must fit
            // in 63 characters and the closing null.
            char line[64] = {};
            SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(line));
            std::string name = line;
            // The cut is at the first " &", so a category name used in these tests must not
            // contain that pair itself.
            const std::size_t marker = name.find(" &");
            names.push_back(marker == std::string::npos ? name : name.substr(0, marker));
        }
        return names;
    }
    static void select(HWND dialog, int list, const std::string& name) {
        // lines() keeps the order of the list box, so a position in names is also the list index
        // that LB_SETSEL expects. Selections add up over several calls, and a name that isn't in
        // the list selects nothing and reports no error.
        const std::vector<std::string> names = lines(dialog, list);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                SendDlgItemMessage(dialog, list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    std::vector<std::int16_t> ids(const CategorySetParameters& settings) {
        return {settings.categoryIds, settings.categoryIds + settings.categoryCount};
    }

    TrendGraphDialogRequest graphRequest_;
    PieChartDialogRequest pieRequest_;
};

TEST_F(ChartDialogTest, AFirstTrendGraphSpansSixMonthsOfExpensesAndIsRemembered) {
    HWND dialog = openGraph();
    EXPECT_EQ(text(dialog, graph::kTitle), "Trend Graph");
    // Today is 20 July 2026: the end is the current month and the start five months before it,
    // which makes six with both ends counted.
    EXPECT_EQ(text(dialog, graph::kStart), "2/26");
    EXPECT_EQ(text(dialog, graph::kEnd), "7/26");
    EXPECT_EQ(IsDlgButtonChecked(dialog, graph::kExpense), BST_CHECKED);
    EXPECT_EQ(text(dialog, graph::kLabel), "Select Expense Category:");
    EXPECT_TRUE(visible(dialog, graph::kBudgetLine));
    EXPECT_EQ(lines(dialog, graph::kList).size(), 6u) << "five expense categories and a major";

    command(dialog, graph::kStartUp);
    EXPECT_EQ(text(dialog, graph::kStart), "3/26");
    select(dialog, graph::kList, "Rent");
    select(dialog, graph::kList, "Food");
    CheckDlgButton(dialog, graph::kBudgetLine, BST_CHECKED);
    command(dialog, IDOK);
    pump();
    ASSERT_EQ(windows<TrendGraphWindow>().size(), 1u);
    auto* settings = dynamic_cast<TrendGraphParameters*>(windows().front()->reportParameters());
    ASSERT_NE(settings, nullptr);
    // The fields hold months, the settings days: 3/26 becomes the first of March and 7/26 the last
    // of July.
    EXPECT_EQ(settings->rangeStart, Date(3, 1, 2026));
    EXPECT_EQ(settings->rangeEnd, Date(7, 31, 2026));
    EXPECT_EQ(settings->showBudgetLine, 1);
    EXPECT_EQ(ids(*settings).size(), 2u);
    EXPECT_FALSE(IsWindowVisible(dialog));

    // The next new graph starts from the months and the switch of this one.
    HWND again = openGraph();
    // The start is the month stepped to above, not the default of 2/26.
    EXPECT_EQ(text(again, graph::kStart), "3/26");
    EXPECT_EQ(text(again, graph::kEnd), "7/26");
    EXPECT_EQ(IsDlgButtonChecked(again, graph::kBudgetLine), BST_CHECKED);
}

TEST_F(ChartDialogTest, TrendGraphMistakesKeepTheDialogOpen) {
    struct Case {
        const char* start;
        const char* end;
        bool category;
        bool total;
        const char* message;
    };
    // Each row has one mistake. The fourth selects no category but ticks the total, which lifts
    // the need for one, so the refusal comes from the end date.
    const Case cases[] = {
        {"2/26", "7/26", false, false, "You Must Select a Category"},
        {"13/26", "7/26", true, false, "Invalid Start Date"},
        {"2/26", "x", true, false, "Invalid End Date"},
        {"2/26", "x", false, true, "Invalid End Date"},
        // Thirteen months, and an end before the start: the span is the generator's to refuse.
        {"1/25", "1/26", true, false, "Date Range Invalid"},
        {"3/26", "2/26", true, false, "Date Range Invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        HWND dialog = openGraph();
        SetDlgItemText(dialog, graph::kStart, c.start);
        SetDlgItemText(dialog, graph::kEnd, c.end);
        if (c.category)
            select(dialog, graph::kList, "Food");
        CheckDlgButton(dialog, graph::kTotal, c.total ? BST_CHECKED : 0);
        command(dialog, IDOK);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_TRUE(windows().empty());
        DestroyWindow(dialog);
    }
}

TEST_F(ChartDialogTest, IncomeAndTotalChangeWhatTheTrendDialogShows) {
    HWND dialog = openGraph();
    // CheckRadioButton moves the mark without telling the dialog. The command after it is the
    // notification a click would send, and it is what makes the dialog refill the list and change
    // the label.
    CheckRadioButton(dialog, graph::kExpense, graph::kIncome, graph::kIncome);
    command(dialog, graph::kIncome);
    EXPECT_EQ(text(dialog, graph::kLabel), "Select Income Category:");
    EXPECT_EQ(lines(dialog, graph::kList), std::vector<std::string>{"Salary"});
    EXPECT_FALSE(visible(dialog, graph::kBudgetLine));

    CheckDlgButton(dialog, graph::kTotal, BST_CHECKED);
    command(dialog, graph::kTotal);
    EXPECT_FALSE(visible(dialog, graph::kList));
    EXPECT_FALSE(visible(dialog, graph::kLabel));
    CheckRadioButton(dialog, graph::kExpense, graph::kIncome, graph::kExpense);
    command(dialog, graph::kExpense);
    // The total is still ticked, so going back to expenses alone doesn't bring the budget line
    // back; clearing the total does.
    EXPECT_FALSE(visible(dialog, graph::kBudgetLine)) << "a total has no budget";
    CheckDlgButton(dialog, graph::kTotal, 0);
    command(dialog, graph::kTotal);
    EXPECT_TRUE(visible(dialog, graph::kList));
    EXPECT_TRUE(visible(dialog, graph::kBudgetLine));

    CheckDlgButton(dialog, graph::kTotal, BST_CHECKED);
    command(dialog, IDOK);
    pump();
    ASSERT_EQ(windows().size(), 1u);
    // No category was selected: with the total ticked the graph is accepted without one, and the
    // series is named for the side chosen by the radio button.
    EXPECT_EQ(windows().front()->seriesName(0), "Total Expenses");
}

TEST_F(ChartDialogTest, MemorizeRefusesATitleTwiceAndRecreateTakesTheNewValues) {
    HWND dialog = openGraph();
    select(dialog, graph::kList, "Food");
    // Building the fixture's budget may have set the flag, so it is cleared for the check below to
    // show the effect of Memorize alone.
    budget().modified = false;
    command(dialog, kMemorize);
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    EXPECT_TRUE(budget().modified);
    command(dialog, kMemorize);
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    EXPECT_EQ(lastMessage(), "Duplicate Description");
    EXPECT_TRUE(IsWindowVisible(dialog));

    // Recreating a window's graph may keep a memorized title.
    TrendGraphParameters settings("Trend Graph");
    settings.rangeStart = Date(6, 1, 2026);
    settings.rangeEnd = Date(7, 31, 2026);
    settings.select(categoryId("Rent"));
    // With settings given, the dialog starts from them instead of from the remembered values, and
    // flag 0 makes it a recreate with Memorize disabled.
    HWND recreate = openGraph(&settings, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(recreate, kMemorize)));
    EXPECT_EQ(text(recreate, graph::kStart), "6/26");
    command(recreate, graph::kEndDown);
    // Rent is already selected from the settings, so this adds Food to it and both ids come back.
    select(recreate, graph::kList, "Food");
    command(recreate, IDOK);
    EXPECT_FALSE(IsWindowVisible(recreate));
    // OK writes into the caller's own object. One press of the end's down button took 7/26 to
    // 6/26, which becomes 30 June.
    EXPECT_EQ(settings.rangeEnd, Date(6, 30, 2026));
    // In list order, which is by name.
    EXPECT_EQ(ids(settings), (std::vector<std::int16_t>{categoryId("Food"), categoryId("Rent")}));
    EXPECT_TRUE(windows().empty()) << "the caller rebuilds the window";

    // Editing a memorized graph refuses the title of another.
    TrendGraphParameters other("Other");
    other.select(categoryId("Food"));
    // Flag 1 means editing a memorized graph; here "Trend Graph" belongs to the entry memorized
    // above.
    HWND edit = openGraph(&other, 1);
    SetDlgItemText(edit, graph::kTitle, "Trend Graph");
    command(edit, IDOK);
    EXPECT_EQ(lastMessage(), "Duplicate Description");
    EXPECT_STREQ(other.title, "Other");
}

TEST_F(ChartDialogTest, AFirstPieChartCoversThisMonthWithAllSimpleCategories) {
    HWND dialog = openPie();
    EXPECT_EQ(text(dialog, pie::kTitle), "Pie Chart");
    // The pie's fields hold days, not months: from the first of the current month up to today.
    EXPECT_EQ(text(dialog, pie::kStart), "7/1/26");
    EXPECT_EQ(text(dialog, pie::kEnd), "7/20/26");
    EXPECT_EQ(IsDlgButtonChecked(dialog, pie::kAll), BST_CHECKED);
    EXPECT_FALSE(visible(dialog, pie::kList));
    EXPECT_FALSE(visible(dialog, pie::kLabel));
    command(dialog, pie::kStartDown);
    EXPECT_EQ(text(dialog, pie::kStart), "6/30/26");
    command(dialog, IDOK);
    pump();
    ASSERT_EQ(windows<PieChartWindow>().size(), 1u);
    auto* settings = dynamic_cast<PieChartParameters*>(windows().front()->reportParameters());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->allCategories, 1);
    EXPECT_EQ(settings->rangeStart, Date(6, 30, 2026));
    // Every simple expense category, the major one left out.
    EXPECT_EQ(ids(*settings).size(), 5u);
    for (std::int16_t id : ids(*settings))
        EXPECT_NE(id, categoryId("Living"));

    HWND again = openPie();
    EXPECT_EQ(text(again, pie::kStart), "6/30/26");
    EXPECT_EQ(text(again, pie::kEnd), "7/20/26");
}

TEST_F(ChartDialogTest, PieChartMistakesAndAnExplicitMajorCategory) {
    HWND dialog = openPie();
    SetDlgItemText(dialog, pie::kStart, "2/30/26");
    command(dialog, IDOK);
    EXPECT_EQ(lastMessage(), "Invalid Start Date");
    SetDlgItemText(dialog, pie::kStart, "7/1/26");
    SetDlgItemText(dialog, pie::kEnd, "");
    command(dialog, IDOK);
    EXPECT_EQ(lastMessage(), "Invalid End Date");
    SetDlgItemText(dialog, pie::kEnd, "7/31/26");

    CheckDlgButton(dialog, pie::kAll, 0);
    // Unticking the switch shows the list, and from here on the user's own selection counts; it is
    // still empty, so OK is refused.
    command(dialog, pie::kAll);
    EXPECT_TRUE(visible(dialog, pie::kList));
    command(dialog, IDOK);
    EXPECT_EQ(lastMessage(), "You Must Select a Category");
    EXPECT_TRUE(windows().empty());

    select(dialog, pie::kList, "Living");
    select(dialog, pie::kList, "Auto");
    command(dialog, IDOK);
    pump();
    ASSERT_EQ(windows().size(), 1u);
    auto* settings = dynamic_cast<PieChartParameters*>(windows().front()->reportParameters());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->allCategories, 0);
    EXPECT_EQ(ids(*settings).size(), 2u);
    Graph* chart = windows().front()->chart();
    ASSERT_EQ(chart->GetCategoryCount(), 2);
    // Living stands for Rent 500 and Food 300, Auto for 150. Of 950 that is 84.2% and 15.8%, shown
    // as whole percents. June's groceries fall outside the range.
    EXPECT_STREQ(chart->GetCatName(0), "Living 84%");
    EXPECT_STREQ(chart->GetCatName(1), "Auto 16%");
}

TEST_F(ChartDialogTest, PieIncomeIsRememberedAndMemorizeRefusesATitleTwice) {
    HWND dialog = openPie();
    CheckRadioButton(dialog, 8, pie::kIncome, pie::kIncome);
    command(dialog, pie::kIncome);
    EXPECT_EQ(text(dialog, pie::kLabel), "Select Income Category:");
    EXPECT_EQ(lines(dialog, pie::kList), std::vector<std::string>{"Salary"});
    // Memorize works without OK. The all-categories switch is still ticked, so Salary, the sole
    // income category, is stored without being selected.
    command(dialog, kMemorize);
    command(dialog, kMemorize);
    EXPECT_EQ(lastMessage(), "Duplicate Description");
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    auto* stored =
        dynamic_cast<PieChartParameters*>(budget().memorizedReports.findByKey("Pie Chart"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->showExpenses, 0);
    EXPECT_EQ(ids(*stored), std::vector<std::int16_t>{categoryId("Salary")});
    HWND again = openPie();
    // OK was not pressed in the first dialog, so Memorize alone is enough for the choice to be
    // remembered.
    EXPECT_EQ(IsDlgButtonChecked(again, pie::kIncome), BST_CHECKED);
}

} // namespace
