/*
 * Builds transaction and account balance reports as lists of items, without opening windows, and
 * checks their texts, styles, linked records and click actions. A small budget from source text
 * feeds the builders; each item found by its text is then compared with the budget or handed to an
 * action. A fake host takes the place of a report window, and a replaced generateReport callback
 * catches the settings of a drill-down. Items keep pointers to records of the global budget, so
 * removing a record or clearing the budget affects items that were built before.
 */
#include <memory>
#include <string>

#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/report_actions.h"
#include "main/reports/transaction_report.h"
#include "tests/main/reports/report_fixture.h"

namespace {

// The three expenses add up to 1042.00, which is the 104200 cents in the test of the largest
// budget.
constexpr const char* kBudget = R"(
category expense "Groceries" 400.00 2 "Food"
category expense "Rent" 1000.00 1 "Rent"
major expense "Home" 1000.00 1 "Home costs" "Rent"
account bank "Checking" 2000.00 "Bank"
account card "Visa" 0.00 "Card"
expense 2026-07-01 "Checking" "Rent" 1000.00 "July rent"
expense 2026-07-02 "Visa" "Groceries" 30.00 "Apples"
expense 2026-07-03 "Visa" "Home" 12.00 "Light bulbs"
)";

BudgetRecord* named(const RecordList& list, const char* name) {
    return list.findByKey(name);
}

// Stands in for the window an action runs in. The settings are not owned, and a test that drills
// down sets them first.
class FakeHost final : public ReportHost {
public:
    ReportParameters* settings() const override { return settings_; }
    winsys::HWND handle() const override { return nullptr; }
    ReportParameters* settings_ = nullptr;
};

class TransactionReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        useBudget(kBudget);
        settings.rangeStart = Date(7, 1, 2026);
        settings.rangeEnd = Date(7, 31, 2026);
        settings.setTitle("Report");
        settings.byCategory = 1;
    }
    // Builds from the current settings and budget on every call, so a test can change either in
    // between and compare the two lists.
    ReportItems build() {
        ReportItems items;
        items.reserve();
        buildTransactionReport(settings, items);
        return items;
    }
    // Returns the first item with exactly this text. The pointer leads into the given list, which
    // must outlive it. When nothing matches, the failure is recorded here, but the caller still
    // gets null.
    const ReportItem* find(const ReportItems& items, const std::string& text) {
        for (const ReportItem& item : items.items()) {
            if (item.text == text)
                return &item;
        }
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
    TransactionReportParameters settings;
};

TEST_F(TransactionReportTest, SummaryLinesDrillDownAndDetailLinesOpenTheirTransaction) {
    ReportItems summary = build();
    // The light bulbs are booked to the major "Home" and not to a plain category, so their line
    // has no record to link to.
    const ReportItem* unknown = find(summary, "Unknown");
    const ReportItem* groceries = find(summary, "Groceries");
    ASSERT_TRUE(unknown && groceries);
    EXPECT_EQ(unknown->record, nullptr);
    EXPECT_EQ(groceries->record, named(budget().categories, "Groceries"));
    EXPECT_EQ(groceries->action, &drillDownAction);
    EXPECT_LT(unknown->row, groceries->row);

    settings.showDetail = 1;
    ReportItems detail = build();
    const ReportItem* apples = find(detail, "Apples");
    const ReportItem* heading = find(detail, "Category: Groceries");
    ASSERT_TRUE(apples && heading);
    EXPECT_EQ(apples->action, &openRecordAction);
    EXPECT_EQ(apples->record->recordType(), kTransactionRecord);
    EXPECT_EQ(std::string(apples->record->description()), "Apples");
    EXPECT_TRUE(heading->style.bold && heading->style.underline);
    EXPECT_EQ(heading->record, named(budget().categories, "Groceries"));
    const ReportItem* grand = find(detail, "Grand Total:");
    ASSERT_TRUE(grand);
    EXPECT_TRUE(grand->style.bold);
}

TEST_F(TransactionReportTest, DrillDownOpensADetailReportOfTheOneGroupBelowTheClick) {
    TransactionReportParameters* built = nullptr;
    // Starts as a made-up non-null handle; it can become null just by the callback being given
    // null.
    winsys::HWND givenWindow = reinterpret_cast<winsys::HWND>(1);
    dialogs().generateReport = [&](ReportParameters& s, winsys::HWND window) {
        built = dynamic_cast<TransactionReportParameters*>(&s);
        givenWindow = window;
        return 1;
    };
    FakeHost host;
    settings.setTitle("Summary");
    host.settings_ = &settings;
    BudgetRecord* groceries = named(budget().categories, "Groceries");
    drillDownAction(groceries, 0, host, winsys::POINT{100, 40});
    ASSERT_NE(built, nullptr);
    // The replaced callback opens no window that could take the settings over, so the test has to
    // delete them.
    std::unique_ptr<TransactionReportParameters> owned(built);
    EXPECT_EQ(givenWindow, nullptr);
    EXPECT_STREQ(built->title, "Transaction Detail Report");
    EXPECT_EQ(built->showDetail, 1);
    EXPECT_EQ(built->toPrinter, 0);
    EXPECT_EQ(built->selection, groceries->id);
    // The new window goes 5 pixels right of and below the click: 100 and 40 become 105 and 45.
    EXPECT_EQ(built->windowX, 105);
    EXPECT_EQ(built->windowY, 45);
    EXPECT_EQ(built->rangeStart, settings.rangeStart);
    EXPECT_STREQ(settings.title, "Summary");

    // A line without a record, such as "Unknown", has nothing to drill into, so no report is
    // generated.
    built = nullptr;
    drillDownAction(nullptr, 0, host, winsys::POINT{100, 40});
    EXPECT_EQ(built, nullptr);
}

TEST_F(TransactionReportTest, ASelectionWhoseRecordIsGoneStillReportsItsId) {
    BudgetRecord* groceries = named(budget().categories, "Groceries");
    settings.select(groceries->id);
    // The selection is an id and not a pointer, so it still matches the transactions that carry
    // it; just the name for the heading can no longer be found.
    groceries->removeFrom(budget().categories);
    settings.showDetail = 1;
    ReportItems items = build();
    EXPECT_NE(find(items, "Category: Unknown"), nullptr);
    EXPECT_NE(find(items, "Apples"), nullptr);
}

TEST_F(TransactionReportTest, LinesOfRemovedRecordsRunNoAction) {
    settings.showDetail = 1;
    ReportItems items = build();
    const ReportItem* apples = find(items, "Apples");
    ASSERT_TRUE(apples);
    // An item keeps the record's id next to the pointer, and both are needed to ask whether the
    // record is still in its list.
    EXPECT_TRUE(recordStillListed(apples->record, apples->recordId));
    apples->record->removeFrom(budget().transactions);
    EXPECT_FALSE(recordStillListed(apples->record, apples->recordId));
    FakeHost host;
    EXPECT_FALSE(runItemAction(*apples, host, winsys::POINT{}));
    // The item still holds the old pointer after the budget is emptied, and the answer must be
    // false again.
    budget().clear();
    EXPECT_FALSE(recordStillListed(apples->record, apples->recordId));
}

TEST_F(TransactionReportTest, TheLargestBudgetLosesNoItems) {
    Budget& b = budget();
    auto* account = static_cast<Account*>(named(b.accounts, "Checking"));
    auto* category = static_cast<Category*>(named(b.categories, "Groceries"));
    for (int i = 0; i < 32000; ++i) {
        auto* t = b.make<Transaction>();
        ASSERT_NE(t, nullptr);
        t->kind = Transaction::kExpense;
        // The remainder runs from 0 to 27, so the days stay between 1 and 28.
        t->date = Date(7, static_cast<std::int8_t>(1 + i % 28), 2026);
        t->setDescription("A description of thirty-five letter");
        t->amount = DollarAmount(999999);
        t->accountId = account->id;
        t->categoryId = category->id;
        ASSERT_EQ(t->insertInto(b.transactions), 1);
    }
    settings.showDetail = 1;
    ReportItems items = build();
    EXPECT_FALSE(items.full());
    const ReportItem* grand = find(items, "Grand Total:");
    ASSERT_TRUE(grand);
    // 32,000 lines of 9,999.99 pass what 32 bits hold.
    EXPECT_EQ(items.items().back().text, amountText(std::int64_t{32000} * 999999 + 104200));
}

class AccountBalanceTest : public ReportTest {};

TEST_F(AccountBalanceTest, NegativeBalancesAndTotalsAreRed) {
    useBudget(R"(
category expense "Groceries" 400.00 2 "Food"
account bank "Checking" 0.00 "Bank"
account card "Visa" 0.00 "Card"
account cash "Wallet" 10.00 "Cash"
expense 2026-07-02 "Visa" "Groceries" 25.00 "Shopping"
)");
    ReportItems items;
    items.reserve();
    buildAccountBalanceReport(items, ItemMetrics{});
    const auto& all = items.items();
    // Returns the whole item, not its colour, and null without a failure when no text matches. The
    // match is exact, so "0.00" does not find "10.00".
    auto colourOf = [&](const std::string& text) -> const ReportItem* {
        for (const ReportItem& item : all) {
            if (item.text == text)
                return &item;
        }
        return nullptr;
    };
    const ReportItem* zero = colourOf("0.00");
    const ReportItem* negative = colourOf("-25.00");
    const ReportItem* positive = colourOf("10.00");
    // The total of 0.00, -25.00 and 10.00 is -15.00, a text that no single account shows.
    const ReportItem* total = colourOf("-15.00");
    ASSERT_TRUE(zero && negative && positive && total);
    // Zero counts as not negative and gets no colour of its own.
    EXPECT_FALSE(zero->hasColour);
    EXPECT_FALSE(positive->hasColour);
    EXPECT_TRUE(negative->hasColour);
    EXPECT_EQ(negative->colour, kNegativeRed);
    EXPECT_TRUE(total->hasColour && total->style.bold && total->style.rightAligned);
    const ReportItem* icon = colourOf("@2");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->record, named(budget().accounts, "Visa"));
    EXPECT_EQ(icon->action, &openRecordAction);
}

} // namespace
