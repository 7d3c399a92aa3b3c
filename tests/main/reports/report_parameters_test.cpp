/*
 * Takes memorized report settings through encoding and loading in both file forms, and checks
 * copies of settings and the upper limit of a category set. A helper fills the memorized list of
 * the global budget with six reports; the round-trip test encodes that budget, resets the program,
 * loads the bytes and finds the reports again by title. Because everything goes through the one
 * global budget, the encoding has to come before the reset, and the budget has to be rebuilt
 * before the second form is tried.
 */
#include <memory>
#include <vector>

#include "main/document/budget.h"
#include "main/document/report_parameters.h"
#include "tests/main/reports/report_fixture.h"

namespace {

class ReportParametersTest : public ReportTest {};

// One memorized report of every kind, each field set to a value of its own.
void memorizeOneOfEachKind() {
    // The budget must already hold a "Groceries" category, since its id is read below straight
    // through the pointer that findByKey returns.
    RecordList& list = budget().memorizedReports;
    // An ASSERT inside the lambda leaves just the lambda, so one failed insertion does not stop
    // the later ones; the size check after loading then notices the gap.
    auto add = [&list](const ReportParameters& settings) {
        ReportParameters* stored = copyIntoStore(settings);
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(stored->insertInto(list), 1);
    };
    add(AccountBalanceParameters("Balances"));
    TransactionReportParameters transactions("Groceries in July");
    transactions.rangeStart = Date(7, 1, 2026);
    transactions.rangeEnd = Date(7, 31, 2026);
    transactions.showDetail = 1;
    transactions.byCategory = 1;
    transactions.toPrinter = 1;
    transactions.windowX = 40;
    transactions.setPrinterName("PDF File ON FILE:");
    transactions.select(budget().categories.findByKey("Groceries")->id);
    add(transactions);
    TrendsParameters trends("Trends");
    trends.showOverUnder = 1;
    trends.select(7);
    trends.select(9);
    add(trends);
    AccountHistoryParameters history("History");
    history.select(3);
    add(history);
    TrendGraphParameters graph("Graph");
    graph.showTotal = 1;
    add(graph);
    PieChartParameters pie("Pie");
    pie.allCategories = 1;
    pie.select(5);
    add(pie);
}

TEST_F(ReportParametersTest, MemorizedReportsOfEveryKindComeBackFromTheFile) {
    useBudget(R"(category expense "Groceries" 400.00 2 "Food")");
    // Kept as a plain number, because the reset below replaces the budget in which the record was
    // found.
    const std::int16_t groceries = budget().categories.findByKey("Groceries")->id;
    memorizeOneOfEachKind();
    for (FileForm form : {FileForm::fixed, FileForm::compact}) {
        const std::vector<std::uint8_t> saved = encodeBudget(form);
        resetProgram();
        ASSERT_TRUE(messages().loadDefault());
        loadBudget(saved.data(), saved.size(), LoadOptions{false});
        ASSERT_EQ(budget().memorizedReports.size(), 6);
        // Encoding the loaded budget again must give the same bytes, which also covers what the
        // form stores for the graph and the pie chart, neither of which is looked up below.
        EXPECT_EQ(encodeBudget(form), saved);
        auto* t = dynamic_cast<TransactionReportParameters*>(
            budget().memorizedReports.findByKey("Groceries in July"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->selection, groceries);
        EXPECT_EQ(t->rangeEnd, Date(7, 31, 2026));
        EXPECT_EQ(t->showDetail, 1);
        EXPECT_EQ(t->toPrinter, 1);
        EXPECT_STREQ(t->printerName, "PDF File ON FILE:");
        // The window's place is not saved.
        EXPECT_EQ(t->windowX, TransactionReportParameters::kSystemPlaced);
        auto* trends =
            dynamic_cast<TrendsParameters*>(budget().memorizedReports.findByKey("Trends"));
        ASSERT_NE(trends, nullptr);
        EXPECT_EQ(trends->categoryCount, 2);
        // The ids were selected as 7 and then 9, so index 1 holds 9 if the order was kept.
        EXPECT_EQ(trends->categoryIds[1], 9);
        auto* history =
            dynamic_cast<AccountHistoryParameters*>(budget().memorizedReports.findByKey("History"));
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->selection, 3);
        // The next form starts from this budget again.
        resetProgram();
        ASSERT_TRUE(messages().loadDefault());
        useBudget(R"(category expense "Groceries" 400.00 2 "Food")");
        memorizeOneOfEachKind();
    }
}

TEST_F(ReportParametersTest, CopiesAreUnlistedAndCategorySetsStopAt255) {
    TrendsParameters trends("Trends");
    // Offers the ids 1 to 256 to a set that stops at 255: id 255 lands at index 254, and 256
    // changes nothing.
    for (int i = 1; i <= 256; ++i)
        trends.select(static_cast<std::int16_t>(i));
    EXPECT_EQ(trends.categoryCount, 255);
    EXPECT_EQ(trends.categoryIds[254], 255);
    ReportParameters* stored = copyIntoStore(trends);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->insertInto(budget().memorizedReports), 1);
    EXPECT_NE(stored->id, 0);
    std::unique_ptr<ReportParameters> copy = stored->clone();
    // The source is listed and has an id by now, yet its clone starts with id 0 and outside the
    // list, so it can be inserted as a record of its own.
    EXPECT_EQ(copy->id, 0);
    EXPECT_FALSE(copy->inList());
    EXPECT_EQ(copy->kind, ReportParameters::kTrends);
    EXPECT_EQ(static_cast<TrendsParameters&>(*copy).categoryCount, 255);
}

} // namespace
