/*
 * Checks the figures behind the trend graph and the pie chart without drawing anything. A test
 * writes a small budget as source text, loads it with useBudget, fills a parameters object and
 * compares what buildTrendGraphData or buildPieChartData leaves in the data object. The budget has
 * to be loaded before categories are selected, because idOf looks names up in the current budget.
 * Amounts are written with two decimals in the source and come back as whole cents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/graphs/graph_data.h"
#include "tests/main/reports/report_fixture.h"

namespace {

class GraphDataTest : public ReportTest {
protected:
    // Gives 0 for a name the budget does not hold, so a misspelt name shows up as a missing series
    // or slice and not as a null access.
    static std::int16_t idOf(const char* name) {
        const BudgetRecord* record = budget().categories.findByKey(name);
        return record ? record->id : 0;
    }
    static TrendGraphParameters trends(Date start, Date end) {
        TrendGraphParameters settings("Spending");
        settings.rangeStart = start;
        settings.rangeEnd = end;
        return settings;
    }
    // The range is January 2026, which holds the expenses that usePieBudget writes. Names are
    // turned into ids here, so the budget must already be loaded.
    static PieChartParameters pie(std::vector<const char*> names) {
        PieChartParameters settings("Pie");
        settings.rangeStart = Date(1, 1, 2026);
        settings.rangeEnd = Date(1, 31, 2026);
        for (const char* name : names)
            settings.select(idOf(name));
        return settings;
    }
    // A budget with one January expense per (category, amount) pair.
    void usePieBudget(const std::vector<std::pair<std::string, std::string>>& totals) {
        std::string source = "account bank \"Checking\" 0.00 \"Bank\"\n";
        std::vector<std::string> made;
        for (const auto& [name, amount] : totals) {
            // A name listed twice gets one category line but keeps both of its expenses.
            if (std::find(made.begin(), made.end(), name) == made.end()) {
                source += "category expense \"" + name + "\" 0.00 1 \"" + name + "\"\n";
                made.push_back(name);
            }
        }
        // A second pass, so that the category lines all stand ahead of the expenses that refer to
        // them.
        for (const auto& [name, amount] : totals)
            source += "expense 2026-01-10 \"Checking\" \"" + name + "\" " + amount + " \"x\"\n";
        useBudget(source);
    }
    std::vector<std::string> labels(const PieChartData& data) {
        std::vector<std::string> result;
        for (const PieChartData::Slice& slice : data.slices)
            result.push_back(slice.label);
        return result;
    }
};

TEST_F(GraphDataTest, MonthsAreLabelledAndTransactionsLandInTheirMonth) {
    useBudget(R"(
category expense "Food" 250.00 1 "Food"
account bank "Checking" 0.00 "Bank"
expense 1995-01-15 "Checking" "Food" 1234.56 "Groceries"
expense 1995-02-28 "Checking" "Food" 10.00 "Bread"
expense 1995-03-01 "Checking" "Food" 99.00 "Too late"
income 1995-01-20 "Checking" "Food" 5.00 "Not an expense"
)");
    // The range crosses a year end: two months without transactions, then two with. The expense of
    // March 1 falls one day after it.
    TrendGraphParameters settings = trends(Date(11, 1, 1994), Date(2, 28, 1995));
    settings.select(idOf("Food"));
    TrendGraphData data;
    ASSERT_EQ(buildTrendGraphData(budget(), settings, data), GraphDataResult::ok);
    EXPECT_EQ(data.groupLabels,
              (std::vector<std::string>{"Nov 1994", "Dec 1994", "Jan 1995", "Feb 1995"}));
    ASSERT_EQ(data.series.size(), 1u);
    // Empty months keep a 0, so totals line up with groupLabels index by index. 1234.56 becomes
    // 123456 and 10.00 becomes 1000; the income of 5.00 in January is left out.
    EXPECT_EQ(data.series[0].totals, (std::vector<std::int64_t>{0, 0, 123456, 1000}));
    EXPECT_EQ(data.series[0].reference, 0) << "no budget line asked for";
    // The cents are cut off toward zero, so the negative amount gives -1234 and not -1235.
    EXPECT_EQ(wholeUnits(123456), 1234);
    EXPECT_EQ(wholeUnits(-123456), -1234);
}

TEST_F(GraphDataTest, SpansOutsideOneToTwelveMonthsAreRefused) {
    useBudget("");
    struct Case {
        Date start;
        Date end;
        GraphDataResult result;
    };
    // January 1995 to January 1996 touches 13 months and is refused, while January to December
    // 1995 touches 12 and passes. An end before the start is refused, and so is a default Date at
    // either end.
    for (const Case& c :
         {Case{Date(1, 1, 1995), Date(1, 31, 1996), GraphDataResult::dateRangeInvalid},
          Case{Date(3, 1, 1995), Date(2, 28, 1995), GraphDataResult::dateRangeInvalid},
          Case{Date(), Date(2, 28, 1995), GraphDataResult::dateRangeInvalid},
          Case{Date(2, 1, 1995), Date(), GraphDataResult::dateRangeInvalid},
          Case{Date(1, 1, 1995), Date(12, 31, 1995), GraphDataResult::ok},
          Case{Date(2, 1, 1995), Date(2, 28, 1995), GraphDataResult::ok}}) {
        // Nothing is selected here, yet the valid ranges expect ok: an empty selection is no error
        // to the builder.
        TrendGraphParameters settings = trends(c.start, c.end);
        TrendGraphData data;
        EXPECT_EQ(buildTrendGraphData(budget(), settings, data), c.result);
    }
    EXPECT_EQ(dateRangeInvalidText(), "Date Range Invalid");
}

TEST_F(GraphDataTest, CategoriesComeInNameOrderWithTheirBudgets) {
    useBudget(R"(
category expense "Rent" 1000.00 1 "Rent"
category expense "Food" 0.00 2 "Food"
category expense "Auto" 150.50 3 "Auto"
category expense "Gone" 10.00 4 "Gone"
major expense "Living" 0.00 5 "Living" "Rent" "Food"
account bank "Checking" 0.00 "Bank"
expense 2026-01-02 "Checking" "Rent" 900.00 "Rent"
expense 2026-01-03 "Checking" "Food" 20.00 "Food"
)");
    TrendGraphParameters settings = trends(Date(1, 1, 2026), Date(1, 31, 2026));
    settings.showBudgetLine = 1;
    // Selected in an order that is neither that of the ids nor that of the names, so the sorted
    // result below must come from the builder. "Gone" stays unselected and must not appear.
    for (const char* name : {"Rent", "Food", "Auto", "Living"})
        settings.select(idOf(name));
    settings.select(999); // a category deleted since
    TrendGraphData data;
    ASSERT_EQ(buildTrendGraphData(budget(), settings, data), GraphDataResult::ok);
    std::vector<std::string> names;
    for (const auto& series : data.series)
        names.push_back(series.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Auto", "Food", "Living", "Rent"}));
    // Auto has no transactions but still gets a series, and its budget of 150.50 becomes a
    // reference of 15050.
    EXPECT_EQ(data.series[0].reference, 15050);
    EXPECT_EQ(data.series[1].reference, 0);
    // Rent 90000 plus Food 2000 gives 92000, although no transaction names Living itself.
    EXPECT_EQ(data.series[2].totals[0], 92000) << "a major category counts its members";
    EXPECT_EQ(data.series[3].totals[0], 90000);

    settings.showExpenses = 0;
    // The same data object is filled again. If the build left the earlier series in front, the
    // reference of Auto would still read 15050.
    ASSERT_EQ(buildTrendGraphData(budget(), settings, data), GraphDataResult::ok);
    EXPECT_EQ(data.series[0].reference, 0) << "budget lines belong to expense graphs only";
}

TEST_F(GraphDataTest, TheTotalBarNamesItsKind) {
    useBudget(R"(
category expense "Food" 100.00 1 "Food"
category income "Pay" 0.00 2 "Pay"
account bank "Checking" 0.00 "Bank"
expense 2026-01-02 "Checking" "Food" 20.00 "Food"
income 2026-01-05 "Checking" "Pay" 2000.00 "Pay"
)");
    TrendGraphParameters settings = trends(Date(1, 1, 2026), Date(1, 31, 2026));
    // No category is selected, so the one series expected below is the total alone.
    settings.showTotal = 1;
    settings.showBudgetLine = 1;
    TrendGraphData data;
    ASSERT_EQ(buildTrendGraphData(budget(), settings, data), GraphDataResult::ok);
    ASSERT_EQ(data.series.size(), 1u);
    EXPECT_EQ(data.series[0].name, "Total Expenses");
    EXPECT_EQ(data.series[0].totals[0], 2000);
    // The budget line is switched on and Food has a budget of 100.00, yet the total carries no
    // reference.
    EXPECT_EQ(data.series[0].reference, 0);
    settings.showExpenses = 0;
    ASSERT_EQ(buildTrendGraphData(budget(), settings, data), GraphDataResult::ok);
    EXPECT_EQ(data.series[0].name, "Total Income");
    EXPECT_EQ(data.series[0].totals[0], 200000);
}

TEST_F(GraphDataTest, SmallSharesGatherIntoMiscellaneous) {
    usePieBudget({{"Rent", "500.00"},
                  {"Food", "300.00"},
                  {"Auto", "150.00"},
                  {"Books", "30.00"},
                  {"Gifts", "20.00"}});
    PieChartData data;
    ASSERT_EQ(buildPieChartData(budget(), pie({"Rent", "Food", "Auto", "Books", "Gifts"}), data),
              GraphDataResult::ok);
    EXPECT_EQ(data.grandTotal, 100000);
    // One twentieth of the grand total: 100000 / 20 = 5000. Books with 3000 and Gifts with 2000
    // lie below it and together make the last slice of 5000.
    EXPECT_EQ(data.threshold, 5000);
    EXPECT_EQ(labels(data),
              (std::vector<std::string>{"Rent 50%", "Food 30%", "Auto 15%", "Miscellaneous 5%"}));
    EXPECT_EQ(data.slices[3].total, 5000);
    // The gathered slice stands for several categories, so it carries 0 where a slice of its own
    // carries the id of its category.
    EXPECT_EQ(data.slices[3].categoryId, 0);
    EXPECT_EQ(data.slices[0].categoryId, idOf("Rent"));
}

TEST_F(GraphDataTest, PieOrderAndPercentages) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> totals;
        std::vector<std::string> labels;
    };
    std::vector<std::pair<std::string, std::string>> twentyFive;
    // Twenty-five equal amounts of 4.00 make 100.00, so each is 4% and lies under the threshold of
    // 5%. With every category gathered, a single slice of 100% remains.
    for (char c = 'A'; c < 'A' + 25; ++c)
        twentyFive.push_back({std::string("Cat") + c, "4.00"});
    // Each share is rounded to a whole percent by itself, so the labels of a pie need not add up
    // to 100: three equal thirds give 33% each, 99% in all. With the refund, the grand total is
    // 90.00, so Food is 100 / 90 = 111% and the refund -10 / 90 = -11%.
    const std::vector<Case> cases = {
        // At the threshold it is gathered; a cent above, it stands alone.
        {{{"Big", "95.00"}, {"Edge", "5.00"}}, {"Big 95%", "Miscellaneous 5%"}},
        {{{"Big", "94.99"}, {"Edge", "5.01"}}, {"Big 95%", "Edge 5%"}},
        // Equal totals: the later name first.
        {{{"Apple", "10.00"}, {"Pear", "10.00"}}, {"Pear 50%", "Apple 50%"}},
        {{{"A", "1.00"}, {"B", "1.00"}, {"C", "1.00"}}, {"C 33%", "B 33%", "A 33%"}},
        {{{"A", "2.00"}, {"B", "1.00"}}, {"A 67%", "B 33%"}},
        {twentyFive, {"Miscellaneous 100%"}},
        // "Miscellaneous" sorts in by name among the smallest.
        {{{"Auto", "500.00"}, {"Rent", "300.00"}, {"Tiny", "10.00"}},
         {"Auto 62%", "Miscellaneous 1%", "Rent 37%"}},
        // A refund larger than the small ones: minus its magnitude's share.
        {{{"Food", "100.00"}, {"Back", "-10.00"}}, {"Food 111%", "Miscellaneous -11%"}},
        // No share of a total of 0 can be told: the names alone.
        {{{"Food", "10.00"}, {"Back", "-10.00"}}, {"Food", "Miscellaneous"}},
    };
    for (const Case& c : cases) {
        // Every case replaces the budget, so the ids must be looked up again afterwards; the
        // settings cannot be prepared ahead of the loop.
        usePieBudget(c.totals);
        PieChartParameters settings = pie({});
        for (const auto& [name, amount] : c.totals)
            settings.select(idOf(name.c_str()));
        PieChartData data;
        ASSERT_EQ(buildPieChartData(budget(), settings, data), GraphDataResult::ok);
        EXPECT_EQ(labels(data), c.labels) << c.totals.front().first;
    }
}

TEST_F(GraphDataTest, PieRangesAndSelections) {
    useBudget(R"(
category expense "Rent" 0.00 1 "Rent"
category expense "Food" 0.00 2 "Food"
major expense "Living" 0.00 3 "Living" "Rent" "Food"
account bank "Checking" 0.00 "Bank"
expense 2026-01-02 "Checking" "Rent" 60.00 "Rent"
expense 2026-01-31 "Checking" "Food" 40.00 "Food"
expense 2026-02-01 "Checking" "Food" 1000.00 "Later"
income 2026-01-03 "Checking" "Food" 1000.00 "Not an expense"
)");
    PieChartData data;
    ASSERT_EQ(buildPieChartData(budget(), pie({"Living", "Rent"}), data), GraphDataResult::ok);
    // Living counts 60.00 + 40.00 and Rent its 60.00 once more, which makes 160.00. The expense on
    // January 31 is inside the range, the one on February 1 is not.
    EXPECT_EQ(data.grandTotal, 16000) << "a member and its major category both count";
    // The exact shares are 62.5% and 37.5%. Both halves round up, so the labels add up to 101%.
    EXPECT_EQ(labels(data), (std::vector<std::string>{"Living 63%", "Rent 38%"}));

    PieChartParameters reversed = pie({"Rent"});
    reversed.rangeStart = Date(2, 1, 2026);
    reversed.rangeEnd = Date(1, 1, 2026);
    // Unlike the trend graph, the pie accepts an end before the start and finds nothing in it. The
    // data object still held two slices from the build above, so this also shows that a build
    // drops the old ones.
    ASSERT_EQ(buildPieChartData(budget(), reversed, data), GraphDataResult::ok);
    EXPECT_TRUE(data.slices.empty());

    // A range with one date missing is an error, not an empty pie.
    PieChartParameters undated = pie({"Rent"});
    undated.rangeEnd = Date();
    EXPECT_EQ(buildPieChartData(budget(), undated, data), GraphDataResult::dateRangeInvalid);
}

TEST_F(GraphDataTest, LongTextsAreCutToTheChartsFields) {
    usePieBudget({{"Rent", "60.00"}});
    PieChartParameters settings = pie({"Rent"});
    settings.setTitle("A title that runs well past the thirty-nine characters a chart keeps");
    PieChartData data;
    ASSERT_EQ(buildPieChartData(budget(), settings, data), GraphDataResult::ok);
    // The title set above is longer than this; the built data holds its first part only, while the
    // short slice label below comes through whole.
    EXPECT_EQ(data.title.size(), 39u);
    ASSERT_EQ(data.slices.size(), 1u);
    EXPECT_EQ(data.slices[0].label, "Rent 100%");
}

} // namespace
