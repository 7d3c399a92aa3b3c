#include "document_test.h"

#include "main/document/dates.h"
#include "main/document/future.h"
#include "main/document/posting.h"

namespace {

class FutureTest : public DocumentTest {
protected:
    FutureTransaction* schedule(const Date& date, std::int16_t recurrence,
                                const char* description = "Rent") {
        auto* f = budget().make<FutureTransaction>();
        f->date = date;
        f->recurrenceCode = recurrence;
        f->setDescription(description);
        f->setPayee("Landlord");
        f->kind = TransactionBase::kExpense;
        f->amount = DollarAmount(80000);
        f->accountId = bank->id;
        EXPECT_TRUE(f->insertInto(budget().futureTransactions));
        return f;
    }
    // The transaction dialog: records each offer and answers OK (posting, as the real one
    // does) or Cancel.
    void installDialog(int answer) {
        // The answer is captured by value because the handler outlives this call.
        dialogs().editRecord = [this, answer](winsys::HWND, const char* name, BudgetRecord& r) {
            EXPECT_STREQ(name, "VARNOLT_TRANS");
            auto& t = static_cast<Transaction&>(r);
            // Copied before the OK branch sets the date, so tests see the offer as it reached the
            // dialog.
            offered.push_back(t);
            if (answer == 1) {
                t.date = today();
                post(t);
            }
            return answer;
        };
    }
    Account* bank = addAccount("Bank", Account::kBank, 1000000);
    std::vector<Transaction> offered;
};

TEST_F(FutureTest, AMonthlyOneKeepsTheReducedDay) {
    prompts().setToday(1995, 1, 31);
    installDialog(1);
    FutureTransaction* f = schedule(day(1995, 1, 31), FutureTransaction::kMonthly);
    EXPECT_TRUE(isDue(*f, today()));
    EXPECT_TRUE(bringDueTransactions(today()));
    // January 31 moves to the last day of February. The next step starts from the 28th and gives
    // March 28, so the original 31 is not remembered.
    EXPECT_EQ(f->date, day(1995, 2, 28));
    prompts().setToday(1995, 2, 28);
    bringDueTransactions(today());
    EXPECT_EQ(f->date, day(1995, 3, 28));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].date.empty()) << "the dialog fills the date";
    EXPECT_EQ(offered[0].checkNumber, 0);
    EXPECT_STREQ(offered[0].payee, "Landlord");
    EXPECT_EQ(budget().transactions.size(), 2);
    EXPECT_EQ(bank->balance.amount, 1000000 - 2 * 80000);
    // The same step in a leap year stops at the 29th.
    prompts().setToday(1996, 1, 31);
    f->date = day(1996, 1, 31);
    bringDueTransactions(today());
    EXPECT_EQ(f->date, day(1996, 2, 29));
}

TEST_F(FutureTest, AWeeklyOneIsBroughtOncePerMissedWeek) {
    installDialog(2);
    FutureTransaction* f = schedule(day(1995, 3, 1), FutureTransaction::kWeekly);
    schedule(day(1995, 3, 20), FutureTransaction::kDaily, "Later");
    EXPECT_TRUE(bringDueTransactions(today()));
    // From March 1 to the 16th the weekly dates are the 1st, 8th and 15th, hence three offers and
    // March 22 as the next date. The one for March 20 is not yet due.
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_EQ(f->date, day(1995, 3, 22));
    EXPECT_TRUE(budget().transactions.empty()) << "Cancel records nothing";
    EXPECT_EQ(keysOf(budget().futureTransactions), (std::vector<std::string>{"Later", "Rent"}));
}

TEST_F(FutureTest, AOneTimeOneIsGoneWhateverTheAnswer) {
    for (int answer : {1, 2}) {
        installDialog(answer);
        schedule(day(1995, 3, 16), FutureTransaction::kOnce);
        bringDueTransactions(today());
        EXPECT_TRUE(budget().futureTransactions.empty());
    }
    // Both rounds remove the schedule, but only the OK round leaves a transaction.
    EXPECT_EQ(budget().transactions.size(), 1);
}

TEST_F(FutureTest, WithNoDialogInstalledEveryOfferIsCancelled) {
    FutureTransaction* f = schedule(day(1995, 3, 15), FutureTransaction::kDaily);
    bringDueTransactions(today());
    // The 15th and 16th are both offered and cancelled, yet the date still moves on to the 17th.
    EXPECT_EQ(f->date, day(1995, 3, 17));
    EXPECT_TRUE(budget().transactions.empty());
}

TEST_F(FutureTest, ATransactionThatCannotBeMadeStopsTheDay) {
    installDialog(1);
    FutureTransaction* f = schedule(day(1995, 3, 1), FutureTransaction::kDaily);
    // Set after scheduling, so the schedule itself exists but no transaction can be made from it.
    // The date stays put and the schedule remains due; one message appears although sixteen days
    // are waiting.
    budget().limitStoreForTesting(0);
    EXPECT_FALSE(bringDueTransactions(today()));
    EXPECT_EQ(f->date, day(1995, 3, 1));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Insufficient Storage"});
    EXPECT_TRUE(offered.empty());
}

TEST_F(FutureTest, DamagedDatesAndRecurrences) {
    installDialog(2);
    FutureTransaction* undated = schedule(Date(), FutureTransaction::kMonthly);
    schedule(day(1995, 3, 2), 9, "Unknown");
    bringDueTransactions(today());
    // An empty date is counted from today, so one month on gives April 16. The record with the
    // unknown recurrence 9 is dropped after its turn, like a one-time one.
    EXPECT_EQ(undated->date, day(1995, 4, 16));
    EXPECT_EQ(budget().futureTransactions.size(), 1);
}

} // namespace
