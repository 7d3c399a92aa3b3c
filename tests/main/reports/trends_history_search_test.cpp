/*
 * Drives the trends report, the account history, the transaction search and the command line
 * against one small budget that is loaded anew before each test. A report test looks up ids by
 * name, fills a settings object, reserves the item list, builds into it and checks the text
 * rendered from it. A search test fills the settings, calls begin() and then step() for each
 * result. The budget is shared program state, so a test that edits or deletes a record changes
 * what the next report or search step sees.
 */
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/account_history_report.h"
#include "main/reports/report_items.h"
#include "main/reports/transaction_search.h"
#include "main/reports/trends_report.h"
#include "tests/main/reports/report_fixture.h"

// What the golden files cannot show: settings that name what the budget no longer holds, a
// transfer from an account to itself, sums past 32 bits, and a search whose kept position is
// deleted.

namespace {

namespace fs = std::filesystem;

// The tests rest on these figures. Groceries come to 20.00 + 5.00 + 7.00 = 32.00 over two
// accounts, and Checking ends at 1000.00 - 20.00 - 900.00 - 7.00 - 30.00 = 43.00. Each description
// contains an "e", which the step-by-step search relies on.
constexpr const char* kBudget = R"(
category expense "Groceries" 400.00 2 "Food"
category expense "Rent" 1000.00 1 "Rent"
account bank "Checking" 1000.00 "Bank"
account cash "Wallet" 50.00 "Cash"
expense 2026-01-02 "Checking" "Groceries" 20.00 "Apples"
expense 2026-01-03 "Checking" "Rent" 900.00 "Rent for January"
expense 2026-01-04 "Wallet" "Groceries" 5.00 "Bread"
expense 2026-01-05 "Checking" "Groceries" 7.00 "Cheese"
transfer 2026-01-06 "Checking" "Wallet" 30.00 "To the wallet"
)";

class TrendsHistorySearchTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        useBudget(kBudget);
    }
    // A name that is not in the list gives id 0 instead of a failure, so a misspelled name shows
    // up only in the report built from it.
    static std::int16_t idOf(const RecordList& list, const char* name) {
        const BudgetRecord* record = list.findByKey(name);
        return record ? record->id : 0;
    }
    // Returns the first transaction whose description matches exactly, case included, or null. The
    // pointer is to the live record in the budget, so a change made through it is a change to the
    // budget.
    static Transaction* transactionNamed(const char* description) {
        for (BudgetRecord* record : budget().transactions) {
            auto* t = dynamic_cast<Transaction*>(record);
            if (t && std::strcmp(t->descriptionText, description) == 0)
                return t;
        }
        return nullptr;
    }
    // Date takes month, day, year. No category is selected here; each test adds its own.
    static TrendsParameters januaryTrends() {
        TrendsParameters settings("Trends");
        settings.rangeStart = Date(1, 1, 2026);
        settings.rangeEnd = Date(1, 31, 2026);
        return settings;
    }
};

TEST_F(TrendsHistorySearchTest, TrendsLeaveOutCategoriesThatAreGoneAndCountAnIdGivenTwiceOnce) {
    TrendsParameters settings = januaryTrends();
    settings.select(idOf(budget().categories, "Groceries"));
    // No category has the id 999, so it plays a category that was deleted after the report was set
    // up.
    settings.select(999);
    settings.select(idOf(budget().categories, "Groceries"));
    ReportItems items;
    items.reserve();
    ASSERT_TRUE(buildTrendsReport(settings, items));
    const std::string text = reportText(items);
    EXPECT_NE(text.find("Groceries"), std::string::npos);
    // One row, and its 32.00 counted once in the total.
    EXPECT_EQ(text.find("Groceries", text.find("Groceries") + 1), std::string::npos);
    // The spaces are part of the match, so a change to the column widths fails here as well.
    // Counting the repeated id twice would give 64.00.
    EXPECT_NE(text.find("Total Expenses                               32.00"), std::string::npos)
        << text;
}

TEST_F(TrendsHistorySearchTest, TrendsSumPastWhat32BitsHold) {
    // Replaces the budget loaded by SetUp. Each expense is 2,000,000,000 cents, which still fits a
    // signed 32-bit number (at most 2,147,483,647); their sum of 4,000,000,000 does not.
    useBudget(R"(
category expense "Big" 0.00 2 "Big"
account bank "Checking" 0.00 "Bank"
expense 2026-01-02 "Checking" "Big" 20000000.00 "One"
expense 2026-01-03 "Checking" "Big" 20000000.00 "Two"
)");
    TrendsParameters settings = januaryTrends();
    settings.select(idOf(budget().categories, "Big"));
    settings.showOverUnder = 1;
    ReportItems items;
    items.reserve();
    ASSERT_TRUE(buildTrendsReport(settings, items));
    EXPECT_NE(reportText(items).find("40000000.00"), std::string::npos) << reportText(items);
}

TEST_F(TrendsHistorySearchTest, AHistoryWhoseAccountIsGoneBuildsNothing) {
    AccountHistoryParameters settings("History");
    settings.rangeStart = Date(1, 1, 2026);
    settings.rangeEnd = Date(1, 31, 2026);
    settings.select(999);
    ReportItems items;
    items.reserve();
    EXPECT_FALSE(buildAccountHistoryReport(settings, items));
    EXPECT_TRUE(items.empty());
    std::string error;
    // The same settings through the command line's entry point: the failed build becomes an exit
    // code and a message.
    EXPECT_EQ(buildFromSettings(settings, items, error), kExitFindings);
    EXPECT_EQ(error, "Account Not Selected");
}

TEST_F(TrendsHistorySearchTest, ATransferToItselfIsBothDebitAndCreditAndLeavesTheBalance) {
    Transaction* transfer = transactionNamed("To the wallet");
    ASSERT_NE(transfer, nullptr);
    // The account's balance was posted for a transfer out; taken back, then made a transfer of
    // the account to itself, which posts nothing.
    auto* checking = dynamic_cast<Account*>(budget().accounts.findByKey("Checking"));
    ASSERT_NE(checking, nullptr);
    // Checking stands at 43.00 after its four postings; giving back the 30.00 makes it 73.00.
    checking->balance.amount += transfer->amount.amount;
    // In a transfer, categoryId holds the id of the receiving account, so equal ids make it a
    // transfer to itself.
    transfer->categoryId = transfer->accountId;
    AccountHistoryParameters settings("History");
    // A range of one day leaves the transfer as the single row, with the opening balance worked
    // out for the moment before it.
    settings.rangeStart = Date(1, 6, 2026);
    settings.rangeEnd = Date(1, 6, 2026);
    settings.select(checking->id);
    ReportItems items;
    items.reserve();
    ASSERT_TRUE(buildAccountHistoryReport(settings, items));
    const std::string text = reportText(items);
    // The 30.00 stands in both amount columns and cancels out, so the balance after the row equals
    // the opening 73.00.
    EXPECT_NE(text.find("To the wallet               30.00       30.00     73.00"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Opening Balance                                   73.00"),
              std::string::npos)
        << text;
}

TEST_F(TrendsHistorySearchTest, NextGoesOnFromTheNeighbourOfADeletedPosition) {
    TransactionSearch search;
    // Every description matches "e", so a transaction skipped or repeated by mistake would show at
    // once.
    search.settings.text = "e";
    search.settings.exactMatch = false;
    search.begin();
    TransactionSearch::Result first = search.step();
    ASSERT_EQ(first.outcome, TransactionSearch::Outcome::hit);
    EXPECT_STREQ(first.hit->descriptionText, "Apples");
    // The kept position is the next transaction, "Rent for January"; deleted, the search goes
    // on with the one after it.
    Transaction* kept = transactionNamed("Rent for January");
    ASSERT_NE(kept, nullptr);
    // The record leaves the list before it is destroyed, while the search still holds it as its
    // next position.
    kept->removeFrom(budget().transactions);
    destroyRecord(kept);
    TransactionSearch::Result second = search.step();
    ASSERT_EQ(second.outcome, TransactionSearch::Outcome::hit);
    EXPECT_STREQ(second.hit->descriptionText, "Bread");

    // Backward the same: the neighbour before the deleted place.
    search.settings.backward = true;
    // begin() is needed after the change of direction: it puts the position at the last
    // transaction, from where the steps go back.
    search.begin();
    ASSERT_STREQ(search.step().hit->descriptionText, "To the wallet");
    Transaction* cheese = transactionNamed("Cheese");
    cheese->removeFrom(budget().transactions);
    destroyRecord(cheese);
    EXPECT_STREQ(search.step().hit->descriptionText, "Bread");
}

TEST_F(TrendsHistorySearchTest, FindAllKeepsThePositionSoNextRepeatsIt) {
    TransactionSearch search;
    search.settings.text = "r";
    search.settings.exactMatch = false;
    search.settings.findAll = true;
    // Both ends of the range count: the two hits are dated exactly on the start and the end day.
    search.settings.start = Date(1, 3, 2026);
    search.settings.hasEnd = true;
    search.settings.end = Date(1, 4, 2026);
    search.begin();
    // The second round must give the same two hits, since a find-all step does not move the
    // position on.
    for (int i = 0; i < 2; ++i) {
        const TransactionSearch::Result all = search.step();
        ASSERT_EQ(all.outcome, TransactionSearch::Outcome::all);
        ASSERT_EQ(all.hits.size(), 2u);
        EXPECT_STREQ(all.hits[0]->descriptionText, "Rent for January");
        EXPECT_STREQ(all.hits[1]->descriptionText, "Bread");
    }
}

TEST_F(TrendsHistorySearchTest, AForwardSearchStartingAfterTodayFindsWhatIsThere) {
    // Today lies before every transaction in the budget, and the start date lies after today;
    // neither may cut the search short.
    setToday("2025-06-01");
    TransactionSearch search;
    // Without exactMatch being set, the lower-case text finds "Cheese", so case does not matter by
    // default.
    search.settings.text = "cheese";
    search.settings.start = Date(1, 5, 2026);
    search.begin();
    const TransactionSearch::Result found = search.step();
    ASSERT_EQ(found.outcome, TransactionSearch::Outcome::hit);
    EXPECT_STREQ(found.hit->descriptionText, "Cheese");
}

TEST_F(TrendsHistorySearchTest, RecallRunsTheMemorizedReportOfExactlyThatTitle) {
    auto trends = std::make_unique<TrendsParameters>(januaryTrends());
    trends->setTitle("Food in January");
    trends->select(idOf(budget().categories, "Groceries"));
    // The list gets a copy made in the budget's store, not the local object, which goes away with
    // the test.
    ASSERT_TRUE(copyIntoStore(*trends)->insertInto(budget().memorizedReports));
    TrendGraphParameters graph("A graph");
    ASSERT_TRUE(copyIntoStore(graph)->insertInto(budget().memorizedReports));
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const fs::path file =
        fs::temp_directory_path() / ("varnolt-recall-" + std::to_string(::getpid()) + ".bgt");
    // runCli reads the budget from disk, so the memorized reports must be saved before the cases
    // run. A result of 1 means success.
    ASSERT_EQ(saveBudget(file.string().c_str(), nullptr), 1);

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;
    };
    // Recall compares titles with case and does not run a memorized graph. A bad month, an unknown
    // category or a missing account is a usage error, while a date range that runs backward is
    // well formed and ends as findings.
    const Case cases[] = {
        {{"report", "recall", file.string(), "Food in January"}, kExitOk, "Groceries"},
        {{"report", "recall", file.string(), "food in january"}, kExitUsage, ""},
        {{"report", "recall", file.string(), "A graph"}, kExitUsage, ""},
        {{"report", "trends", file.string(), "--from", "2026-13"}, kExitUsage, ""},
        {{"report", "trends", file.string(), "--category", "Nothing"}, kExitUsage, ""},
        {{"report", "history", file.string()}, kExitUsage, ""},
        {{"report", "history", file.string(), "--account", "Wallet", "--from", "2026-02-01", "--to",
          "2026-01-01"},
         kExitFindings,
         ""},
        {{"search", file.string(), "--text", ""}, kExitUsage, ""},
        {{"search", file.string(), "--text", "nothing like it"}, kExitFindings, ""},
    };
    for (const Case& c : cases) {
        // Names the subcommand and the last argument in a failure, to tell which row it came from.
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runCli(c.args, out, err), c.code) << err.str();
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    }
    fs::remove(file);
}

} // namespace

namespace {

TEST_F(TrendsHistorySearchTest, ANewBudgetStartsTheSearchOver) {
    TransactionSearch search;
    search.settings.text = "cheese";
    search.begin();
    ASSERT_EQ(search.step().outcome, TransactionSearch::Outcome::hit);
    // Past the only hit now; in the budget loaded anew the search starts from its first
    // transaction and finds it again.
    useBudget(kBudget);
    // begin() is not called again: the search has to notice by itself that its old position
    // belongs to records that are gone, while its text setting stays.
    const TransactionSearch::Result again = search.step();
    ASSERT_EQ(again.outcome, TransactionSearch::Outcome::hit);
    EXPECT_STREQ(again.hit->descriptionText, "Cheese");
}

} // namespace
