/*
 * Drives the dialog for transactions planned ahead: its checks on date and description, what it
 * stores, what it carries over to the next new entry, and how a planned transaction that has come
 * due turns into a posted one. The tests open the dialog on a FutureTransaction they hold, fill it
 * through control messages and press OK. A refusal leaves the dialog open with a message box and
 * the focus on a field; an accepted entry is read back from the record. Only the last test goes
 * through a modal dialog, for which ModalDriver supplies the user's steps.
 */
#include "main/dialogs/future_dialog.h"
#include "main/dialogs/install.h"
#include "main/document/future.h"
#include "transaction_test_support.h"

using namespace winsys;
using namespace trans_ids;

namespace {

class FutureDialogTest : public TransactionDialogTest {
protected:
    HWND openFuture(FutureTransaction& future) {
        // `open` takes a void pointer, which loses the type, so the conversion to the BudgetRecord
        // base is made here, where the compiler can still adjust the address.
        BudgetRecord* record = &future;
        return open("VARNOLT_FUTURE_TRANS", FUTURETRANSPROC, record);
    }
    // Rent of 500.00 from Checking to the landlord, on `date`.
    static void fillRent(HWND dialog, const Date& date) {
        setText(dialog, kDate, shortDate(date).c_str());
        setText(dialog, kDescription, "Rent");
        setText(dialog, kPayee, "Landlord");
        setText(dialog, kAmount, "500.00");
        pick(dialog, kAccount, "Checking");
        pick(dialog, kCategory, "Household");
    }
    // Puts a planned transaction straight into the budget's list, past the dialog's checks. Only
    // description and date are set; a test that needs kind, amount or account fills them in
    // afterwards.
    FutureTransaction* listFuture(const char* description, const Date& date) {
        auto* future = budget().make<FutureTransaction>();
        future->setDescription(description);
        future->date = date;
        future->insertInto(budget().futureTransactions);
        return future;
    }
};

TEST_F(FutureDialogTest, OnlyALaterDateIsAcceptedAndNothingIsPosted) {
    FutureTransaction future;
    HWND dialog = openFuture(future);
    EXPECT_EQ(text(dialog, kDate), shortDate(Date(3, 16, 1995)));
    EXPECT_TRUE(checked(dialog, kMonthly));
    fillRent(dialog, Date(3, 16, 1995));
    command(dialog, IDOK);
    EXPECT_FALSE(ended(dialog));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Date must be later than today's date"});
    EXPECT_EQ(focusedId(), kDate);

    // The refused OK left the other entries in place, so a new date is enough to have the same
    // dialog accepted.
    setText(dialog, kDate, shortDate(Date(3, 17, 1995)).c_str());
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(future.date, Date(3, 17, 1995));
    EXPECT_STREQ(future.descriptionText, "Rent");
    EXPECT_EQ(future.amount, DollarAmount(50000));
    EXPECT_EQ(future.categoryId, household_->id);
    EXPECT_EQ(future.recurrenceCode, FutureTransaction::kMonthly);
    // Still 100.00: posting the 500.00 would have left 10000 - 50000 = -40000.
    EXPECT_EQ(checking_->balance, DollarAmount(10000));
    EXPECT_TRUE(budget().modified);
}

TEST_F(FutureDialogTest, NoRecurrenceCheckedIsStoredAsOnce) {
    FutureTransaction future;
    HWND dialog = openFuture(future);
    fillRent(dialog, Date(4, 1, 1995));
    // A new entry opens with monthly checked, so it has to be cleared to leave the group without a
    // choice.
    CheckDlgButton(dialog, kMonthly, BST_UNCHECKED);
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(future.recurrenceCode, FutureTransaction::kOnce);

    dialog = openFuture(future);
    EXPECT_TRUE(checked(dialog, kOnce));
    choose(dialog, kDaily, kOnce, kWeekly);
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(future.recurrenceCode, FutureTransaction::kWeekly);
}

TEST_F(FutureDialogTest, DescriptionsAreUniqueOnTheirDateWhateverDuplicatesAllow) {
    listFuture("Rent", Date(4, 1, 1995));
    options().allowDups = true;
    FutureTransaction future;
    HWND dialog = openFuture(future);
    fillRent(dialog, Date(4, 1, 1995));
    command(dialog, IDOK);
    EXPECT_FALSE(ended(dialog));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Duplicate Description"});
    EXPECT_EQ(focusedId(), kDescription);
    // Only the date changes. The description stays "Rent", which shows that the clash depends on
    // both together.
    setText(dialog, kDate, shortDate(Date(4, 2, 1995)).c_str());
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog)) << lastBox();
}

TEST_F(FutureDialogTest, TheNextNewStartsFromTheLastAcceptedDateAccountAndCategory) {
    FutureTransaction first;
    HWND dialog = openFuture(first);
    fillRent(dialog, Date(4, 1, 1995));
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();

    FutureTransaction second;
    // `second` is a fresh record, so the values shown can only come from what the OK on `first`
    // left behind.
    dialog = openFuture(second);
    EXPECT_EQ(text(dialog, kDate), shortDate(Date(4, 1, 1995)));
    EXPECT_EQ(picked(dialog, kAccount), "Checking");
    EXPECT_EQ(picked(dialog, kCategory), "Household");
    // The transaction dialog keeps its own memory.
    EXPECT_EQ(transactionDialogMemory().lastAccountId, 0);

    // A transfer has no payee to show.
    choose(dialog, kExpense, kTransfer, kTransfer);
    EXPECT_FALSE(shown(dialog, kPayee));
    EXPECT_FALSE(shown(dialog, kPayeeLabel));
    choose(dialog, kExpense, kTransfer, kExpense);
    EXPECT_TRUE(shown(dialog, kPayee));
}

TEST_F(FutureDialogTest, ADueFutureTransactionIsOfferedInTheTransactionDialog) {
    installDialogs();
    // Transaction New and Future New are the frame's commands from now on.
    EXPECT_TRUE(commandInstalled(cmd::kNewTransaction));
    EXPECT_TRUE(commandInstalled(cmd::kNewFuture));
    // Dated the same day that is passed to bringDueTransactions below: a transaction is due on its
    // date, not just after it.
    FutureTransaction* rent = listFuture("Rent", Date(3, 16, 1995));
    rent->kind = TransactionBase::kExpense;
    rent->setPayee("Landlord");
    rent->amount = DollarAmount(4000);
    rent->accountId = checking_->id;
    rent->categoryId = household_->id;
    rent->recurrenceCode = FutureTransaction::kOnce;
    ModalDriver driver;
    // Queued before bringDueTransactions, because that call does not return until the modal dialog
    // has ended.
    driver.next([] {
        HWND dialog = newestTransactionDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(text(dialog, kDescription), "Rent");
        EXPECT_EQ(text(dialog, kCheckNumber), "1004");
        command(dialog, IDOK);
    });
    EXPECT_TRUE(bringDueTransactions(Date(3, 16, 1995)));
    // Shows that the step really ran; otherwise the checks inside it would have been skipped
    // unnoticed.
    EXPECT_EQ(driver.pending(), 0);
    // A transaction with kOnce leaves the planned list when it is accepted, and the posted one
    // takes its place: 10000 - 4000 = 6000.
    EXPECT_TRUE(budget().futureTransactions.empty());
    ASSERT_EQ(budget().transactions.size(), 1);
    EXPECT_EQ(checking_->balance, DollarAmount(6000));
    EXPECT_EQ(checking_->lastCheckNumber, 1004);
}

} // namespace
