/*
 * Checks how posting a transaction moves account balances and category totals, and how interest
 * credits and the daily work build on that. A test sets up records through the fixture's helpers,
 * calls the function under test, then reads the records, the message boxes and the budget's
 * modified flag. That state carries over from step to step inside a test, so boxes and flag are
 * cleared before a step that needs a fresh look. Today is 16 March 1995 until a test calls
 * setToday.
 */
#include "document_test.h"

#include "main/document/future.h"
#include "main/document/posting.h"

namespace {

class PostingTest : public DocumentTest {
protected:
    // Builds a transaction that is in no list, so post can be tried by itself. Kind 1 is an
    // expense, 2 an income and 3 a transfer; for a transfer, categoryId holds the id of the
    // receiving account. Amounts are in cents.
    Transaction make(std::int16_t kind, std::int32_t amount, std::int16_t accountId,
                     std::int16_t categoryId, const Date& date = day(1995, 3, 16)) {
        Transaction t;
        t.kind = kind;
        t.amount = DollarAmount(amount);
        t.accountId = accountId;
        t.categoryId = categoryId;
        t.date = date;
        return t;
    }
};

TEST_F(PostingTest, AnExpenseMovesTheBalanceTheChequeNumberAndTheCategory) {
    Account* bank = addAccount("Bank", Account::kBank, 10000);
    bank->lastCheckNumber = 1003;
    Category* food = addCategory("Food");
    Transaction t = make(1, 2500, bank->id, food->id);
    t.checkNumber = 1005;
    post(t);
    EXPECT_EQ(bank->balance.amount, 7500);
    EXPECT_EQ(bank->lastCheckNumber, 1005);
    EXPECT_EQ(food->monthExpenses().amount, 2500);
    EXPECT_TRUE(budget().modified);
    // The second argument takes the posting back: 7500 + 2500 gives 10000 again and the category
    // returns to 0. The cheque number stays at 1005 and does not fall back to 1003.
    post(t, true);
    EXPECT_EQ(bank->balance.amount, 10000);
    EXPECT_EQ(bank->lastCheckNumber, 1005);
    EXPECT_EQ(food->monthExpenses().amount, 0);
}

TEST_F(PostingTest, TransfersIncomeAndOtherMonths) {
    Account* from = addAccount("A", Account::kBank, 10000);
    Account* to = addAccount("B", Account::kCash, 0);
    Category* food = addCategory("Food");
    Category* pay = addCategory("Pay", CategoryBase::kIncome);
    post(make(3, 5000, from->id, to->id));
    EXPECT_EQ(from->balance.amount, 5000);
    EXPECT_EQ(to->balance.amount, 5000);
    post(make(2, 1000, from->id, pay->id));
    EXPECT_EQ(from->balance.amount, 6000);
    EXPECT_EQ(pay->monthExpenses().amount, 0);
    // Last month's expense changes no category; this month's restarts a stale one.
    food->expenseMonth = day(1995, 1, 1);
    // The 9999 belongs to January, so the March posting below starts from 0 and gives 300, not
    // 10299.
    food->monthTotal = DollarAmount(9999);
    post(make(1, 300, from->id, food->id, day(1995, 2, 28)));
    EXPECT_EQ(food->monthTotal.amount, 9999);
    post(make(1, 300, from->id, food->id));
    EXPECT_EQ(food->monthExpenses().amount, 300);
    // References that name nothing are skipped; the rest still applies.
    post(make(1, 100, from->id, 999));
    // The unknown category does not stop the account side: 6000 - 300 - 300 - 100 = 5300.
    EXPECT_EQ(from->balance.amount, 5300);
    budget().modified = false;
    post(make(1, 0, from->id, food->id));
    EXPECT_FALSE(budget().modified);
}

TEST_F(PostingTest, OverBudgetWarningsForTheCategoryAndItsMajorCategories) {
    options().warnBudget = true;
    Account* bank = addAccount("Bank");
    Category* food = addCategory("Food", CategoryBase::kExpense, 10000);
    addMajor("Living", {food->id}, 5000);
    addMajor("Roomy", {food->id}, 1000000);
    // The stamp makes the 9000 count as this month's total; without a current stamp, posting would
    // restart it from 0.
    food->stampMonth();
    food->monthTotal = DollarAmount(9000);
    // 9000 + 1000 = 10000 reaches Food's limit without passing it, so Food gives no warning, while
    // Living's limit of 5000 is passed.
    post(make(1, 1000, bank->id, food->id));
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Warning - Monthly Budget Exceeded for Category Living"});
    prompts().clear();
    // One cent more passes Food's limit as well. The category's box comes before the major
    // category's, and Living warns again although it has done so before.
    post(make(1, 1, bank->id, food->id));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Warning - Monthly Budget Exceeded for Category Food",
                                        "Warning - Monthly Budget Exceeded for Category Living"}));
    EXPECT_EQ(prompts().boxes()[0].type & winsys::MB_ICONMASK, winsys::MB_ICONEXCLAMATION);
    EXPECT_EQ(prompts().beeps().front(), winsys::MB_ICONEXCLAMATION);
    prompts().clear();
    options().warnBudget = false;
    post(make(1, 1, bank->id, food->id));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(PostingTest, TheCashFundsCheck) {
    Account* cash = addAccount("Cash", Account::kCash, 3000);
    Category* food = addCategory("Food");
    EXPECT_FALSE(cashFundsAvailable(*cash, DollarAmount(3001), nullptr));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Insufficient Funds in Cash Account"});
    EXPECT_TRUE(cashFundsAvailable(*cash, DollarAmount(3000), nullptr));
    Transaction* posted = addTransaction(day(1995, 3, 1), "Lunch", 1, 2000, cash->id, food->id);
    EXPECT_EQ(cash->balance.amount, 1000);
    // The last argument is a posted transaction whose effect is taken back before the comparison:
    // 1000 + 2000 = 3000, so 3000 is covered and 3001 is not.
    EXPECT_TRUE(cashFundsAvailable(*cash, DollarAmount(3000), posted));
    EXPECT_FALSE(cashFundsAvailable(*cash, DollarAmount(3001), posted));
    // A posted income into the account brought money that taking it back removes.
    Transaction* income = addTransaction(day(1995, 3, 2), "Gift", 2, 500, cash->id, 0);
    // The balance is now 1500; without the 500 of income it is 1000, one cent short.
    EXPECT_FALSE(cashFundsAvailable(*cash, DollarAmount(1001), income));
}

TEST_F(PostingTest, DuplicatesAreFoundByDescriptionAndDate) {
    Transaction* rent = addTransaction(day(1995, 3, 1), "Rent", 1, 1, 0, 0, false);
    Date first = day(1995, 3, 1);
    Date second = day(1995, 3, 2);
    EXPECT_TRUE(isDuplicate(budget().transactions, "Rent", &first, nullptr));
    // The record passed last is left out of the search, so a record does not count as its own
    // duplicate.
    EXPECT_FALSE(isDuplicate(budget().transactions, "Rent", &first, rent));
    EXPECT_FALSE(isDuplicate(budget().transactions, "Rent", &second, nullptr));
    EXPECT_FALSE(isDuplicate(budget().transactions, "rent", &first, nullptr));
    // Without a date, the description alone decides.
    EXPECT_TRUE(isDuplicate(budget().transactions, "Rent", nullptr, nullptr));
}

class InterestTest : public PostingTest {
protected:
    // The rate is in hundredths of a percent a year, so 600 means 6%. Each call adds its own
    // income category, whose id the credits carry.
    Account* savings(std::int32_t balance, std::int32_t rate, std::int16_t days, const Date& last) {
        Account* account = addAccount("Savings", Account::kBank, balance);
        account->interestRate = rate;
        account->interestCategoryId = addCategory("Interest", CategoryBase::kIncome)->id;
        account->setCompoundDays(days);
        account->setLastCompoundDate(last);
        return account;
    }
};

TEST_F(InterestTest, EachPeriodDueIsCreditedAndCompounds) {
    Account* account = savings(100000, 600, 30, day(1995, 1, 15));
    EXPECT_TRUE(creditInterest(*account));
    ASSERT_EQ(budget().transactions.size(), 2);
    const auto* first = static_cast<Transaction*>(budget().transactions.first());
    // A year's interest is 100000 * 600 / 10000 = 6000; 30 of 365 days give 493, the fraction
    // dropped.
    EXPECT_EQ(first->amount.amount, 493);
    EXPECT_EQ(first->date, day(1995, 2, 14));
    EXPECT_STREQ(first->description(), "Interest Income for Savings");
    EXPECT_STREQ(first->payee, "Savings");
    EXPECT_EQ(first->kind, TransactionBase::kIncome);
    EXPECT_EQ(first->categoryId, account->interestCategoryId);
    const auto* second = static_cast<Transaction*>(budget().transactions.next(*first));
    // The first credit is part of the balance that earns the second: 100493 gives 6029 a year and
    // 495 for 30 days. The expected value repeats the integer steps in order, because each
    // division drops its fraction.
    EXPECT_EQ(second->amount.amount, 100493 * 600 / 10000 * 30 / 365);
    EXPECT_EQ(second->date, day(1995, 3, 16));
    EXPECT_EQ(account->balance.amount, 100000 + 493 + second->amount.amount);
    // A period that ends today is already due; the next one ends on 15 April, so a second call
    // finds nothing to credit.
    EXPECT_EQ(account->lastCompoundDate, day(1995, 3, 16));
    EXPECT_EQ(account->nextCompoundDate, day(1995, 4, 15));
    EXPECT_FALSE(creditInterest(*account));
}

TEST_F(InterestTest, ThreePeriodsInThePastGiveThreeCredits) {
    Account* account = savings(100000, 600, 7, day(1995, 2, 20));
    EXPECT_TRUE(creditInterest(*account));
    EXPECT_EQ(budget().transactions.size(), 3);
    // The periods end on 27 February, 6 March and 13 March; the next would end on 20 March, after
    // today.
    EXPECT_EQ(static_cast<Transaction*>(budget().transactions.recordAt(2))->date, day(1995, 3, 13));
}

TEST_F(InterestTest, ADuplicateCreditIsRefusedButTheDateStillMovesOn) {
    Account* account = savings(100000, 600, 30, day(1995, 2, 14));
    addTransaction(day(1995, 3, 16), "Interest Income for Savings", 2, 1, account->id, 0, false);
    // The result is true although no transaction was added, because the account's dates changed.
    EXPECT_TRUE(creditInterest(*account));
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Unable to define Interest Income for Savings for 3/16/95 - "
                                       "Duplicate description"});
    EXPECT_EQ(budget().transactions.size(), 1);
    EXPECT_EQ(account->lastCompoundDate, day(1995, 3, 16));
}

TEST_F(InterestTest, DamagedAccountsNeitherLoopNorEarnFromYearZero) {
    // An interval of 0 never brings the date nearer to today, and a negative one moves it away, so
    // stepping period by period would not end.
    Account* noInterval = savings(100000, 600, 0, day(1990, 1, 1));
    EXPECT_FALSE(creditInterest(*noInterval));
    noInterval->setCompoundDays(-5);
    EXPECT_FALSE(creditInterest(*noInterval));
    Account* noDate = savings(100000, 600, 30, Date());
    EXPECT_FALSE(creditInterest(*noDate));
    // With no usable last date, counting starts today: nothing is credited and the first period
    // ends 30 days on.
    EXPECT_EQ(noDate->lastCompoundDate, day(1995, 3, 16));
    EXPECT_EQ(noDate->nextCompoundDate, day(1995, 4, 15));
    Account* badDate = savings(100000, 600, 30, day(1995, 14, 40));
    EXPECT_FALSE(creditInterest(*badDate));
    EXPECT_EQ(badDate->lastCompoundDate, day(1995, 3, 16));
    EXPECT_TRUE(budget().transactions.empty());
    // Cards and cash earn nothing.
    Account* card = savings(100000, 600, 30, day(1995, 1, 1));
    // Periods ending on 31 January and 2 March are due by date, so the kind alone makes the
    // account earn nothing.
    card->kind = Account::kCreditCard;
    EXPECT_FALSE(creditInterest(*card));
}

TEST_F(InterestTest, DailyProcessingRunsOncePerDay) {
    options().autoReport = true;
    std::vector<int> commands;
    int toolbarUpdates = 0;
    frame().sendCommand = [&](int command) { commands.push_back(command); };
    frame().postToolbarUpdate = [&] { ++toolbarUpdates; };
    savings(100000, 600, 30, day(1995, 2, 14));
    dailyProcessing();
    EXPECT_EQ(budget().transactions.size(), 1);
    EXPECT_EQ(commands, std::vector<int>{10});
    EXPECT_EQ(toolbarUpdates, 1);
    dailyProcessing();
    EXPECT_EQ(commands.size(), 1u);
    // 30 days after 16 March the second period is due, which brings the second credit and the
    // second command.
    prompts().setToday(1995, 4, 15);
    dailyProcessing();
    EXPECT_EQ(budget().transactions.size(), 2);
    prompts().setToday(1995, 4, 16);
    dailyProcessing();
    EXPECT_EQ(commands.size(), 2u) << "a day with nothing to do sends nothing";
}

} // namespace
