/*
 * Exercises the operations that rewrite many records of a budget at once: folding old transactions
 * into monthly summaries, renumbering ids, and merging categories. Each fixture fills the budget
 * with a few posted records whose sums are easy to follow, runs one operation, then reads the
 * lists back. Since records refer to each other by id, the renumbering and merge tests mainly
 * check that the references still lead to the right record afterwards.
 */
#include "document_test.h"

#include "main/document/category_merge.h"
#include "main/document/consolidation.h"
#include "main/document/report_parameters.h"

namespace {

class ConsolidationTest : public DocumentTest {
protected:
    // Three March records add up to 6000, split between Alpha (1000 and 3000) and Beta (2000). The
    // April one lies after the cut-off used in the tests and must survive.
    void SetUp() override {
        a = addAccount("Alpha", Account::kBank, 100000);
        b = addAccount("Beta", Account::kBank, 100000);
        food = addCategory("Food");
        addTransaction(day(1995, 3, 2), "Bread", 1, 1000, a->id, food->id);
        addTransaction(day(1995, 3, 9), "Cheese", 1, 2000, b->id, food->id);
        addTransaction(day(1995, 3, 20), "Wine", 1, 3000, a->id, food->id);
        addTransaction(day(1995, 4, 2), "April", 1, 500, a->id, food->id);
    }
    const Transaction& at(int index) {
        return *static_cast<Transaction*>(budget().transactions.recordAt(index));
    }
    Account* a = nullptr;
    Account* b = nullptr;
    Category* food = nullptr;
};

TEST_F(ConsolidationTest, OneSummaryPerMonthAndCategory) {
    // Taken after the setup has posted its transactions, so any later change comes from
    // consolidate.
    const std::int32_t balanceA = a->balance.amount;
    EXPECT_TRUE(consolidate(day(1995, 3, 31), nullptr, false, nullptr));
    ASSERT_EQ(budget().transactions.size(), 2);
    EXPECT_EQ(at(0).date, day(1995, 3, 1));
    // Without tracking by account the place for the account name stays empty, which leaves the
    // trailing space. The summary covers both accounts, so it carries account id 0.
    EXPECT_STREQ(at(0).description(), "Consolidation Food ");
    EXPECT_EQ(at(0).amount.amount, 6000);
    EXPECT_EQ(at(0).accountId, 0);
    EXPECT_STREQ(at(0).payee, "");
    EXPECT_STREQ(at(1).description(), "April");
    EXPECT_EQ(a->balance.amount, balanceA) << "nothing is posted";
    EXPECT_TRUE(budget().modified);
}

TEST_F(ConsolidationTest, TrackingByAccountAndAMaximum) {
    // Wine at 3000 is above the maximum and stays as it is. Bread and Cheese are below it but on
    // different accounts, so each gets its own summary; with April that makes four records.
    const DollarAmount maximum(2500);
    consolidate(day(1995, 3, 31), &maximum, true, nullptr);
    ASSERT_EQ(budget().transactions.size(), 4);
    EXPECT_STREQ(at(0).description(), "Consolidation Food Alpha");
    EXPECT_EQ(at(0).amount.amount, 1000);
    EXPECT_STREQ(at(1).description(), "Consolidation Food Beta");
    EXPECT_STREQ(at(2).description(), "Wine");
}

TEST_F(ConsolidationTest, KindsStaySeparateAndACutOffBeforeEverythingChangesNothing) {
    Category* gift = addCategory("Gift", CategoryBase::kIncome);
    addTransaction(day(1995, 3, 5), "Present", 2, 700, a->id, gift->id);
    addTransaction(day(1995, 3, 6), "Refund", 2, 300, a->id, food->id);
    // The setup has already changed the budget, so the flag is cleared to show that the early
    // cut-off leaves it alone.
    budget().modified = false;
    EXPECT_FALSE(consolidate(day(1995, 1, 31), nullptr, false, nullptr));
    EXPECT_FALSE(budget().modified);
    consolidate(day(1995, 3, 31), nullptr, false, nullptr);
    // Food yields one summary for kind 1 and another for the kind 2 refund, Gift yields a third,
    // and April remains. Mixing the kinds within Food would give three.
    EXPECT_EQ(budget().transactions.size(), 4);
}

TEST_F(ConsolidationTest, TheDefaultCutOffIsTheEndOfLastMonth) {
    EXPECT_EQ(defaultConsolidationCutoff(day(1995, 3, 16)), day(1995, 2, 28));
    // 1996 is a leap year, so February ends on the 29th; the January case below steps back into
    // the previous year.
    EXPECT_EQ(defaultConsolidationCutoff(day(1996, 3, 1)), day(1996, 2, 29));
    EXPECT_EQ(defaultConsolidationCutoff(day(1995, 1, 10)), day(1994, 12, 31));
}

TEST_F(DocumentTest, RenumberingCompactsIdsAndKeepsEveryReference) {
    Budget& bud = budget();
    // A high starting counter puts new ids far above 5, so the range checks below fail if
    // renumbering does nothing.
    bud.idCounter = 880;
    Account* bank = addAccount("Bank");
    Category* food = addCategory("Food");
    Category* pay = addCategory("Pay", CategoryBase::kIncome);
    bank->interestCategoryId = pay->id;
    MajorCategory* major = addMajor("Major", {food->id});
    Transaction* t = addTransaction(day(1995, 3, 1), "T", 1, 1, bank->id, food->id, false);
    auto* report = budget().make<TrendsParameters>("Trend");
    report->select(food->id);
    report->selection = pay->id;
    ASSERT_TRUE(report->insertInto(bud.memorizedReports));
    renumberIds();
    // One account, three categories and one transaction. The range alone does not show that ids
    // are distinct; the lookups that follow check that they lead to the same objects as before.
    const int n = 5;
    for (const RecordList* list : {&bud.accounts, &bud.categories})
        for (BudgetRecord* r : *list)
            EXPECT_LE(r->id, n);
    EXPECT_LE(t->id, n);
    EXPECT_EQ(bud.findAccount(t->accountId), bank);
    EXPECT_EQ(bud.findCategory(t->categoryId), food);
    EXPECT_EQ(major->subId(0), food->id);
    EXPECT_EQ(bank->interestCategoryId, pay->id);
    EXPECT_EQ(report->categoryIds[0], food->id);
    EXPECT_EQ(report->selection, pay->id);
}

class MergeTest : public DocumentTest {
protected:
    // The budgets of 5000 and 3000 and the March expenses of 2000 and 1500 are what a merge has to
    // add up. The 999 from February must stay out of the month's total.
    void SetUp() override {
        bank = addAccount("Bank", Account::kBank, 100000);
        gas = addCategory("Gas", CategoryBase::kExpense, 5000);
        oil = addCategory("Oil", CategoryBase::kExpense, 3000);
        addCategory("Food");
        addTransaction(day(1995, 3, 1), "Fill up", 1, 2000, bank->id, gas->id);
        addTransaction(day(1995, 3, 2), "Oil change", 1, 1500, bank->id, oil->id);
        addTransaction(day(1995, 2, 2), "Old fill", 1, 999, bank->id, gas->id);
        car = addMajor("Vehicle", {gas->id, oil->id});
    }
    MergeRequest request(const char* name) {
        MergeRequest r;
        r.name = name;
        r.description = "Merged";
        r.selectedIds = {gas->id, oil->id};
        return r;
    }
    Account* bank = nullptr;
    Category* gas = nullptr;
    Category* oil = nullptr;
    MajorCategory* car = nullptr;
};

TEST_F(MergeTest, MergedCategoriesBecomeOne) {
    const std::int16_t gasId = gas->id;
    // A scheduled transaction and an account's interest category also hold the id of Gas, so the
    // merge has to follow references outside the transaction list.
    auto* future = budget().make<FutureTransaction>();
    future->categoryId = gasId;
    future->date = day(1995, 4, 1);
    ASSERT_TRUE(future->insertInto(budget().futureTransactions));
    bank->interestCategoryId = gasId;
    const MergeRequest r = request("Car");
    EXPECT_EQ(checkMerge(r).message, 0);
    Category* merged = mergeCategories(r, nullptr);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->monthlyBudget.amount, 8000);
    EXPECT_EQ(merged->monthExpenses().amount, 3500);
    EXPECT_EQ(keysOf(budget().categories), (std::vector<std::string>{"Car", "Food", "Vehicle"}));
    for (BudgetRecord* record : budget().transactions)
        EXPECT_EQ(static_cast<Transaction*>(record)->categoryId, merged->id);
    // Both members of Vehicle turn into the merged category, which must be listed once and not
    // twice.
    EXPECT_EQ(car->subCount(), 1);
    EXPECT_EQ(car->subId(0), merged->id);
    EXPECT_EQ(future->categoryId, merged->id);
    EXPECT_EQ(bank->interestCategoryId, merged->id);
    EXPECT_TRUE(budget().modified);
}

TEST_F(MergeTest, NamesAndSelectionsAreChecked) {
    // Gas is among the selected categories, so its name becomes free; Food is not selected, so
    // taking its name is a duplicate.
    EXPECT_EQ(checkMerge(request("Gas")).message, 0) << "a merged category may keep its name";
    const MergeProblem duplicate = checkMerge(request("Food"));
    EXPECT_EQ(duplicate.message, 30);
    EXPECT_EQ(duplicate.focusControl, 7);
    EXPECT_EQ(checkMerge(request("")).message, 69);
    MergeRequest none = request("Car");
    none.selectedIds.clear();
    EXPECT_EQ(checkMerge(none).message, 70);
    MergeRequest income = request("Car");
    income.kind = CategoryBase::kIncome;
    // With the income kind the budgets of 5000 and 3000 are not carried over. This merge really
    // changes the list: Gas and Oil are gone, which leaves Food as the single expense candidate,
    // since the major category Vehicle does not count.
    EXPECT_EQ(mergeCategories(income, nullptr)->monthlyBudget.amount, 0);
    EXPECT_EQ(mergeCandidates(CategoryBase::kExpense).size(), 1u);
}

} // namespace
