/*
 * Checks the record lists of a budget and the rules records keep inside them: sort order, ids,
 * size limits, totals by month and lookups. Records are made by the budget or the fixture's
 * helpers and join a list through insertInto, which also settles their id. The transaction list
 * has a further index by day behind firstOnOrAfter, so several tests insert and remove out of
 * order and then compare that lookup with the plain order of the list. The last test follows a
 * record from its dialog into its list.
 */
#include "document_test.h"

#include <cstdio>

#include "main/document/payee_name.h"
#include "main/document/posting.h"

namespace {

using RecordsTest = DocumentTest;

TEST_F(RecordsTest, ListsKeepTheirOrderAndPutANewRecordBeforeItsEquals) {
    addAccount("B");
    addAccount("A");
    addAccount("C");
    EXPECT_EQ(keysOf(budget().accounts), (std::vector<std::string>{"A", "B", "C"}));

    Transaction* first = addTransaction(day(1995, 3, 1), "Rent", 1, 100, 0, 0, false);
    Transaction* second = addTransaction(day(1995, 3, 1), "Rent", 1, 200, 0, 0, false);
    addTransaction(day(1995, 2, 28), "Zeta", 1, 1, 0, 0, false);
    addTransaction(day(1995, 3, 1), "Alpha", 1, 1, 0, 0, false);
    addTransaction(day(1995, 3, 2), "Alpha", 1, 1, 0, 0, false);
    const RecordList& list = budget().transactions;
    ASSERT_EQ(list.size(), 5);
    // Transactions sort by date first and description second, which is why Zeta of 28 February
    // leads and the Alpha of 2 March comes last.
    EXPECT_EQ(keysOf(list), (std::vector<std::string>{"Zeta", "Alpha", "Rent", "Rent", "Alpha"}));
    // The second Rent has the same key as the first and was inserted later, yet it stands before
    // it.
    EXPECT_EQ(list.recordAt(2), second);
    EXPECT_EQ(list.recordAt(3), first);
}

TEST_F(RecordsTest, IdsComeFromTheFileOrTheCounter) {
    Account* fromFile = budget().make<Account>(57, Account::kBank, "Loaded", "", DollarAmount());
    ASSERT_TRUE(fromFile->insertInto(budget().accounts));
    // A record that brings its own id raises the shared counter to it, so the next new record gets
    // 58 and cannot clash with a loaded one.
    EXPECT_EQ(budget().idCounter, 57);
    Account* fresh = addAccount("New");
    EXPECT_EQ(fresh->id, 58);
    EXPECT_EQ(budget().accounts.largestId, 58);
}

TEST_F(RecordsTest, NoIdIsHandedOutPastTheLast) {
    // With the last id taken the counter cannot go up any more, so new records have to look for a
    // gap from the bottom.
    Account* last = budget().make<Account>(kLastId, Account::kBank, "Last", "", DollarAmount());
    ASSERT_TRUE(last->insertInto(budget().accounts));
    // Id 1 is named by a transaction whose account is gone: the next record must not take it.
    addTransaction(day(1995, 3, 1), "Stale", 1, 100, 1, 0, false);
    const std::int16_t transactionId = budget().transactions.first()->id;
    // Id 1 belongs to no record, but the transaction being inserted names it as its account. If it
    // were reused, the old transaction would suddenly belong to a new account.
    EXPECT_EQ(transactionId, 2);
    Account* reused = addAccount("Reused");
    EXPECT_EQ(reused->id, 3);
    // Filling gaps leaves the counter where it was.
    EXPECT_EQ(budget().idCounter, kLastId);

    // Every id held: a new record is refused and stays out of every list.
    char name[8];
    // Ids 2 and 3 are held and 1 is still referred to, so filling 4 up to the one before the last
    // leaves none free. The names have a letter and five digits, which with the closing NUL take 7
    // of the 8 bytes.
    for (int id = 4; id < kLastId; ++id) {
        std::snprintf(name, sizeof name, "A%05d", id);
        ASSERT_TRUE(budget()
                        .make<Account>(static_cast<std::int16_t>(id), Account::kBank, name, "",
                                       DollarAmount())
                        ->insertInto(budget().accounts));
    }
    Account* refused = budget().make<Account>(0, Account::kBank, "Refused", "", DollarAmount());
    // Insertion reports failure with 0, and the record keeps id 0, so it cannot be mistaken for
    // one that is listed.
    EXPECT_EQ(refused->insertInto(budget().accounts), 0);
    EXPECT_FALSE(refused->inList());
    EXPECT_EQ(refused->id, 0);
}

TEST_F(RecordsTest, PayeeHistoryKeepsTheTwentyMostRecent) {
    for (int i = 1; i <= 21; ++i)
        budget().usePayee(("Payee " + std::to_string(i)).c_str());
    // The 21st payee pushes out the oldest, Payee 1. The history runs from the oldest use at the
    // front to the latest at the end.
    EXPECT_EQ(budget().payeeCount(), 20);
    EXPECT_STREQ(budget().payeeHistory.first()->description(), "Payee 2");
    // Using a known payee moves it to the end at position 19 and adds nothing, so no other name is
    // pushed out.
    budget().usePayee("Payee 3");
    EXPECT_EQ(budget().payeeCount(), 20);
    EXPECT_STREQ(budget().payeeHistory.recordAt(19)->description(), "Payee 3");
    EXPECT_STREQ(budget().payeeHistory.first()->description(), "Payee 2");
}

TEST_F(RecordsTest, FirstOnOrAfterFindsTheEarliestTransactionOfTheDay) {
    const RecordList& list = budget().transactions;
    Date none = day(1995, 3, 10);
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&none), nullptr);
    // The records are added out of date order on purpose; the lookup must give the first in list
    // order, not the first inserted.
    Transaction* later = addTransaction(day(1995, 6, 1), "Future", 1, 1, 0, 0, false);
    Transaction* b = addTransaction(day(1995, 3, 5), "B", 1, 1, 0, 0, false);
    Transaction* a = addTransaction(day(1995, 3, 5), "A", 1, 1, 0, 0, false);
    Transaction* janEnd = addTransaction(day(1995, 1, 31), "Jan", 1, 1, 0, 0, false);
    Transaction* febFirst = addTransaction(day(1995, 2, 1), "Feb", 1, 1, 0, 0, false);
    Transaction* otherYear = addTransaction(day(1996, 1, 31), "Jan", 1, 1, 0, 0, false);
    EXPECT_EQ(list.first(), janEnd);
    Date before = day(1990, 1, 1);
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&before), janEnd);
    Date feb = day(1995, 2, 1);
    // 31 January comes before 1 February although its day number is higher, so the month must be
    // compared before the day.
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&feb), febFirst);
    Date march = day(1995, 3, 2);
    // No transaction is dated 2 March, so the search goes on to 5 March, where A comes before B
    // although B was added first.
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&march), a);
    EXPECT_EQ(list.next(*a), b);
    // Dated after today: still found.
    Date summer = day(1995, 5, 1);
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&summer), later);
    Date nextYear = day(1996, 1, 1);
    // January 1996 lies after June 1995, so the year must outweigh the month.
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&nextYear), otherYear);
    Date end = day(1997, 1, 1);
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&end), nullptr);
    // A null date sets no lower limit and gives the first transaction of the list.
    EXPECT_EQ(budget().transactions.firstOnOrAfter(nullptr), janEnd);
}

TEST_F(RecordsTest, RemovingTransactionsKeepsTheDayIndexWhole) {
    Transaction* a = addTransaction(day(1995, 3, 5), "A", 1, 1, 0, 0, false);
    Transaction* b = addTransaction(day(1995, 3, 5), "B", 1, 1, 0, 0, false);
    Transaction* c = addTransaction(day(1995, 3, 5), "C", 1, 1, 0, 0, false);
    addTransaction(day(1995, 3, 6), "D", 1, 1, 0, 0, false);
    Date fifth = day(1995, 3, 5);
    // Taking out the first entry of a day must move the day's start on to B; a stale start would
    // point at a removed record.
    a->removeFrom(budget().transactions);
    EXPECT_EQ(budget().transactions.firstOnOrAfter(&fifth), b);
    c->removeFrom(budget().transactions);
    // C, the last of the day, is gone; a new entry must still find its place directly after B.
    Transaction* between = addTransaction(day(1995, 3, 5), "Bb", 1, 1, 0, 0, false);
    EXPECT_EQ(budget().transactions.next(*b), between);
    b->removeFrom(budget().transactions);
    between->removeFrom(budget().transactions);
    // Once 5 March has no entries left, looking for it must lead to the next day that has some.
    EXPECT_STREQ(budget().transactions.firstOnOrAfter(&fifth)->description(), "D");
    // Changing a date while the record is listed is the caller's mistake, but it must not
    // break the list: the record is still found and taken out.
    Transaction* moved = addTransaction(day(1995, 4, 1), "Moved", 1, 1, 0, 0, false);
    // The record still stands where 1 April put it, so a search by its new date would look in the
    // wrong place.
    moved->date = day(1995, 1, 1);
    moved->removeFrom(budget().transactions);
    EXPECT_EQ(budget().transactions.size(), 1);
    EXPECT_TRUE(isDuplicate(budget().transactions, "D", &(fifth = day(1995, 3, 6)), nullptr));
}

TEST_F(RecordsTest, TheIndexStaysInOrderWhenBlocksFilledInOrderTakeEntriesInTheMiddle) {
    // Entries arriving in order fill whole blocks; later ones land at the front and the back
    // of each day, splitting those full blocks.
    char text[8];
    for (int i = 0; i < 600; ++i) {
        std::snprintf(text, sizeof text, "T%03d", i);
        // Every day from 1 to 20 January gets 30 entries: T000 to T029 on the first, T570 to T599
        // on the twentieth.
        addTransaction(day(1995, 1, 1 + i / 30), text, 1, 1, 0, 0, false);
    }
    std::vector<Transaction*> firsts;
    for (int d = 20; d >= 1; --d) {
        // Z sorts behind the day's T entries and M before them, so every day grows at both ends.
        // Days are taken from the last to the first, and each M goes to the front of firsts, so
        // firsts[d - 1] belongs to day d.
        addTransaction(day(1995, 1, d), "Z", 1, 1, 0, 0, false);
        firsts.insert(firsts.begin(), addTransaction(day(1995, 1, d), "M", 1, 1, 0, 0, false));
    }
    const RecordList& list = budget().transactions;
    ASSERT_EQ(list.size(), 640);
    const BudgetRecord* previous = nullptr;
    for (const BudgetRecord* record : list) {
        if (previous) {
            // A result of 0 or more means that the argument does not sort before the record asked,
            // so the whole walk must be free of steps backwards.
            ASSERT_GE(previous->compare(*record), 0) << record->description();
        }
        previous = record;
    }
    for (int d = 1; d <= 20; ++d) {
        Date date = day(1995, 1, d);
        EXPECT_EQ(budget().transactions.firstOnOrAfter(&date), firsts[d - 1]) << d;
        // Behind the M of day d comes its first T entry, for example T030 on day 2.
        std::snprintf(text, sizeof text, "T%03d", 30 * (d - 1));
        EXPECT_STREQ(list.next(*firsts[d - 1])->description(), text) << d;
    }
}

TEST_F(RecordsTest, MajorCategoriesHoldTwentyMembersAndNest) {
    Category* food = addCategory("Food");
    Category* fuel = addCategory("Fuel");
    MajorCategory* inner = addMajor("Inner", {food->id});
    MajorCategory* outer = addMajor("Outer", {inner->id});
    // Food is reached through Inner, so membership is followed down more than one level.
    EXPECT_TRUE(outer->contains(*food));
    EXPECT_FALSE(outer->contains(*fuel));
    EXPECT_TRUE(outer->matchesCategory(food->id));
    for (int i = 0; i < 25; ++i)
        inner->addSub(static_cast<std::int16_t>(100 + i));
    EXPECT_EQ(inner->subCount(), 20);
    // Food holds position 0 and ids 100 to 118 fill positions 1 to 19; the six that follow are
    // dropped.
    EXPECT_EQ(inner->subId(19), 118);

    // Members that contain each other (a damaged file) end the walk instead of the stack.
    outer->addSub(outer->id);
    inner->addSub(outer->id);
    // A category that is not there forces the walk through all members, including Outer inside
    // itself, before it can answer no.
    EXPECT_FALSE(outer->contains(*fuel));
    EXPECT_EQ(outer->monthExpenses().amount, 0);
}

TEST_F(RecordsTest, MonthExpensesBelongToTheStampedMonth) {
    Category* food = addCategory("Food");
    food->expenseMonth = day(1995, 2, 1);
    food->monthTotal = DollarAmount(5000);
    // The 5000 is stamped February, so it reads as 0 in March even before anything resets it.
    EXPECT_EQ(food->monthExpenses().amount, 0);
    // Rolling the month clears the old total and stamps the first of the current month; the result
    // is then 1234, not 6234.
    food->rollMonth();
    food->addExpense(DollarAmount(1234));
    EXPECT_EQ(food->monthExpenses().amount, 1234);
    EXPECT_EQ(food->expenseMonth, day(1995, 3, 1));
    Category* rent = addCategory("Rent");
    MajorCategory* home = addMajor("Home", {food->id, rent->id, 999});
    rent->stampMonth();
    rent->addExpense(DollarAmount(100));
    // The sum is 1234 + 100; member 999 names no category and adds nothing.
    EXPECT_EQ(home->monthExpenses().amount, 1334);
}

TEST_F(RecordsTest, NextCompoundDateFollowsTheInterval) {
    Account* savings = addAccount("Savings");
    savings->setCompoundDays(30);
    savings->setLastCompoundDate(day(1995, 1, 15));
    EXPECT_EQ(savings->nextCompoundDate, day(1995, 2, 14));
    savings->setLastCompoundDate(Date());
    // Without a last date there is nothing to count from, so the next date is empty as well.
    EXPECT_TRUE(savings->nextCompoundDate.empty());
}

TEST_F(RecordsTest, ListTextsAndLookups) {
    Account* bank = addAccount("Checking", Account::kBank);
    Category* food = addCategory("Food");
    food->iconCode = 'A';
    MajorCategory* home = addMajor("Home", {});
    Transaction* t = addTransaction(day(1995, 3, 1), "Groceries", 1, 500, bank->id, food->id);
    Transaction* move = addTransaction(day(1995, 3, 2), "Move", 3, 500, bank->id, bank->id);
    EXPECT_EQ(bank->listText(), "Checking @1");
    EXPECT_EQ(food->listText(), "Food &A");
    EXPECT_EQ(home->listText(), "Home #R");
    EXPECT_EQ(t->listText(), "3/1/95 Groceries");
    EXPECT_EQ(budget().accounts.findByListText("Checking @1"), bank);
    EXPECT_EQ(budget().categories.findByKey("Food"), food);
    EXPECT_EQ(budget().accountOf(*t), bank);
    EXPECT_EQ(budget().categoryOf(*t), food);
    // For a transfer the category id names the receiving account, so an account is what comes
    // back.
    EXPECT_EQ(budget().categoryOf(*move), bank);
    t->categoryId = 4321;
    EXPECT_EQ(budget().categoryOf(*t), nullptr);
    EXPECT_TRUE(t->matchesKind(1, Transaction::kByAccount, bank->id));
    // Kind 0 accepts any kind, here a transfer.
    EXPECT_TRUE(move->matchesKind(0, Transaction::kByAccount, bank->id));
    EXPECT_FALSE(move->matchesKind(0, Transaction::kByCategory, 0));
    EXPECT_FALSE(t->matchesKind(2, Transaction::kAnyTransaction, 0));
}

TEST_F(RecordsTest, CreationHelperInsertsOnOkOnly) {
    // No dialog has been set up yet, so nothing is confirmed: the record is dropped and the list
    // stays empty.
    EXPECT_EQ(createRecord(1, budget().accounts, nullptr), nullptr);
    EXPECT_TRUE(budget().accounts.empty());
    std::string opened;
    dialogs().editRecord = [&](winsys::HWND, const char* name, BudgetRecord& record) {
        opened = name;
        record.setDescription("From the dialog");
        static_cast<Account&>(record).setName("Made");
        // A result of 1 stands for OK and is what lets the record into the list.
        return 1;
    };
    BudgetRecord* made = createRecord(1, budget().accounts, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(opened, "VARNOLT_ACCOUNT");
    EXPECT_EQ(budget().accounts.first(), made);
    dialogs().editRecord = [&](winsys::HWND, const char* name, BudgetRecord&) {
        opened = name;
        return 1;
    };
    ASSERT_NE(createRecord(4, budget().memorizedTransactions, nullptr), nullptr);
    EXPECT_EQ(opened, "VARNOLT_TRANS") << "a new memorized transaction is filled, not recalled";
    EXPECT_TRUE(budget().transactions.empty());
    budget().limitStoreForTesting(0);
    // With no storage left the record cannot be made, and the one box shown so far reports it; the
    // dropped record above showed none.
    EXPECT_EQ(createRecord(2, budget().categories, nullptr), nullptr);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Insufficient Storage"});
}

} // namespace
