/*
 * Drives the transaction dialog through its controls and checks both what it shows and what it
 * writes to the budget. A typical test opens a Transaction, fills the fields, sends a command and
 * then looks at the record, the account balances, the message boxes and the focus. The fixture
 * supplies the accounts and categories, and resets the remembered entry values before each test.
 * Dialogs opened from this one, for splits and notes, are answered by steps queued on a
 * ModalDriver before the command that opens them. Amounts are typed as decimals and compared in
 * cents, so "25.00" is 2500.
 */
#include <QAbstractItemView>
#include <QComboBox>

#include <cstring>
#include <functional>

#include "main/dialogs/note_dialog.h"
#include "main/dialogs/split_dialog.h"
#include "main/document/payee_name.h"
#include "platform/qt/controls.h"
#include "platform/qt/window_system.h"
#include "transaction_test_support.h"

using namespace winsys;
using namespace trans_ids;

namespace {

// Takes the text of each history record in list order, so a test can compare the whole history at
// once and notice an extra or repeated payee.
std::vector<std::string> payees() {
    std::vector<std::string> out;
    for (BudgetRecord* record : budget().payeeHistory)
        out.push_back(record->listText());
    return out;
}

TEST_F(TransactionDialogTest, NewEntryStartsFromTodayAndTheLastAccountWithTheNextCheque) {
    // The remembered ids must be set before the dialog opens, since it picks its starting account
    // and category from them.
    transactionDialogMemory().lastAccountId = checking_->id;
    transactionDialogMemory().lastCategoryId = food_->id;
    Transaction fresh;
    HWND dialog = openTransaction(fresh);
    EXPECT_EQ(text(dialog, kDate), shortDate(Date(3, 16, 1995)));
    EXPECT_TRUE(checked(dialog, kExpense));
    EXPECT_EQ(picked(dialog, kAccount), "Checking");
    EXPECT_EQ(picked(dialog, kCategory), "Food");
    EXPECT_EQ(names(dialog, kCategory), (std::vector<std::string>{"Food", "Household"}));
    EXPECT_EQ(text(dialog, kPayeeLabel), "&To:");
    EXPECT_EQ(text(dialog, kAccountLabel), "&Select Account:");
    EXPECT_TRUE(shown(dialog, kCheckNumber));
    // The account's last cheque is 1003 in the fixture, and the field offers the number after it.
    EXPECT_EQ(text(dialog, kCheckNumber), "1004");
    EXPECT_EQ(text(dialog, kAmount), "");
    EXPECT_FALSE(checked(dialog, kContainsNote));
    EXPECT_EQ(fresh.date, Date()) << "the defaults go to the fields, not the record";

    // Income: the payee is "From", the cheque field goes, the list holds income categories.
    choose(dialog, kExpense, kTransfer, kIncome);
    EXPECT_EQ(text(dialog, kPayeeLabel), "&From:");
    EXPECT_FALSE(shown(dialog, kCheckNumber));
    EXPECT_EQ(names(dialog, kCategory), (std::vector<std::string>{"Salary"}));
    // Transfer: accounts on both sides and no Split.
    choose(dialog, kExpense, kTransfer, kTransfer);
    EXPECT_EQ(text(dialog, kAccountLabel), "Select &From Account:");
    EXPECT_EQ(text(dialog, kCategoryLabel), "Se&lect To Account:");
    // The list is in alphabetical order, not the order in which the fixture adds the accounts
    // (Checking, Wallet, Visa).
    EXPECT_EQ(names(dialog, kCategory), (std::vector<std::string>{"Checking", "Visa", "Wallet"}));
    // An empty string from picked() means no line is selected: the old category does not carry
    // over as a receiving account, so the user has to choose one.
    EXPECT_EQ(picked(dialog, kCategory), "");
    EXPECT_FALSE(shown(dialog, kSplit));
    EXPECT_TRUE(shown(dialog, kCheckNumber));
    // A credit card writes no cheques.
    pick(dialog, kAccount, "Visa");
    EXPECT_FALSE(shown(dialog, kCheckNumber));
}

// Owner-drawn lists are measured while the dialog is being made, before it starts: a line
// that carries an icon is as tall as the icon.
TEST_F(TransactionDialogTest, ListsWithIconsAreMeasuredBeforeTheDialogStarts) {
    // The option has to be on before the dialog is opened; turning it on afterwards would miss the
    // measuring that is tested here.
    options().showIcons = true;
    Transaction fresh;
    HWND dialog = openTransaction(fresh);
    for (int id : {kAccount, kCategory}) {
        qt::Window* list = qt::find(GetDlgItem(dialog, id));
        ASSERT_TRUE(list && list->control);
        // The row height is read from the Qt combo box behind the dialog control, so the test sees
        // the height really used for the list and not just the answer to a measuring message.
        auto* combo = qobject_cast<QComboBox*>(list->control->widget());
        ASSERT_TRUE(combo && combo->count() > 0);
        EXPECT_GE(combo->view()->sizeHintForRow(0), GetSystemMetrics(SM_CYICON)) << id;
    }
}

TEST_F(TransactionDialogTest, OkPostsTheEntryAndRemembersItsAccountCategoryDateAndPayee) {
    Transaction* t = budget().make<Transaction>();
    HWND dialog = openTransaction(*t);
    fillExpense(dialog);
    command(dialog, IDOK);
    // When OK is refused the dialog stays open, and the text of the last message box then tells
    // why in the test output.
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_STREQ(t->descriptionText, "Groceries");
    EXPECT_STREQ(t->payee, "Grocer");
    EXPECT_EQ(t->amount, DollarAmount(2500));
    EXPECT_EQ(t->kind, TransactionBase::kExpense);
    EXPECT_EQ(t->accountId, checking_->id);
    EXPECT_EQ(t->categoryId, food_->id);
    EXPECT_EQ(t->checkNumber, 1005);
    EXPECT_EQ(t->date, Date(3, 16, 1995));
    // The balance starts at 10000 and the expense takes 2500.
    EXPECT_EQ(checking_->balance, DollarAmount(7500));
    // The typed 1005 replaces 1003 as the account's last cheque, although the number offered was
    // 1004.
    EXPECT_EQ(checking_->lastCheckNumber, 1005);
    EXPECT_EQ(food_->monthExpenses(), DollarAmount(2500));
    EXPECT_TRUE(budget().modified);
    EXPECT_EQ(payees(), (std::vector<std::string>{"Grocer"}));
    EXPECT_EQ(transactionDialogMemory().lastAccountId, checking_->id);
    EXPECT_EQ(transactionDialogMemory().lastCategoryId, food_->id);
    EXPECT_EQ(transactionDialogMemory().lastDate, Date(3, 16, 1995));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(TransactionDialogTest, EachRefusalNamesItsFaultFocusesItsFieldAndChangesNothing) {
    // This gives the duplicate case a description to collide with. It is charged to the wallet, so
    // the checking balance is still 10000 in every case below.
    addTransaction("Rent", Date(3, 16, 1995), TransactionBase::kExpense, 100, wallet_->id,
                   household_->id);
    struct Case {
        const char* what;
        std::function<void(HWND)> spoil;
        const char* message;
        int focus;
    };
    // Each case spoils one thing in an otherwise valid expense, so the expected message can come
    // from that fault alone. Switching to a transfer is enough for the receiving account case,
    // because the switch leaves the second list without a selection.
    const Case cases[] = {
        {"no account", [](HWND d) { unpick(d, kAccount); }, "Account Not Selected", kAccount},
        {"no category", [](HWND d) { unpick(d, kCategory); }, "Category Not Selected", kCategory},
        {"no receiving account", [](HWND d) { choose(d, kExpense, kTransfer, kTransfer); },
         "To Account Not Selected", kCategory},
        {"date", [](HWND d) { setText(d, kDate, "2/30/95"); }, "Invalid Date", kDate},
        {"time", [](HWND d) { setText(d, kTime, "25:61"); }, "Invalid Time", kTime},
        {"amount", [](HWND d) { setText(d, kAmount, "12x"); }, "Invalid Amount", kAmount},
        {"no amount", [](HWND d) { setText(d, kAmount, ""); }, "Invalid Amount", kAmount},
        {"no description", [](HWND d) { setText(d, kDescription, ""); },
         "Transaction Description Missing", kDescription},
        {"duplicate", [](HWND d) { setText(d, kDescription, "Rent"); }, "Duplicate Description",
         kDescription},
        {"no payee", [](HWND d) { setText(d, kPayee, ""); },
         "To Field Required for Expense Transaction", kPayee},
        {"cheque", [](HWND d) { setText(d, kCheckNumber, "12a"); }, "Invalid Check Number",
         kCheckNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes from the previous case must go first, because the check below expects exactly one
        // message.
        prompts_->clear();
        const int listed = budget().transactions.size();
        Transaction fresh;
        HWND dialog = openTransaction(fresh);
        fillExpense(dialog);
        c.spoil(dialog);
        command(dialog, IDOK);
        EXPECT_FALSE(ended(dialog));
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(focusedId(), c.focus);
        EXPECT_EQ(checking_->balance, DollarAmount(10000));
        EXPECT_EQ(budget().transactions.size(), listed);
        // A refused entry must not reach the payee history either, even though its payee field was
        // filled in.
        EXPECT_TRUE(payees().empty());
        // Closing the refused dialog lets the next case start with a new one.
        command(dialog, IDCANCEL);
        EXPECT_TRUE(ended(dialog));
    }
}

TEST_F(TransactionDialogTest, DuplicatesPassWhenAllowedAndIncomeNeedsNoPayee) {
    addTransaction("Groceries", Date(3, 16, 1995), TransactionBase::kExpense, 100, wallet_->id,
                   food_->id);
    options().allowDups = true;
    Transaction first;
    HWND dialog = openTransaction(first);
    fillExpense(dialog);
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog)) << lastBox();

    Transaction pay;
    // No account is picked in this dialog: it starts with Checking because the OK on the first
    // entry remembered that account.
    dialog = openTransaction(pay);
    choose(dialog, kExpense, kTransfer, kIncome);
    pick(dialog, kCategory, "Salary");
    setText(dialog, kDescription, "Pay");
    setText(dialog, kPayee, "");
    setText(dialog, kAmount, "1000");
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(pay.checkNumber, TransactionBase::kNoCheck) << "a hidden cheque field stores none";
    // Both entries post to Checking: 10000 less 2500 for the groceries, plus 100000 for the typed
    // "1000", gives 107500.
    EXPECT_EQ(checking_->balance, DollarAmount(10000 - 2500 + 100000));
    // Income changes no category's month.
    EXPECT_EQ(transactionDialogMemory().lastCategoryId, salary_->id);
}

TEST_F(TransactionDialogTest, ChangingAnExpenseIntoIncomeTakesTheOldEffectBackFirst) {
    Transaction* t = addTransaction("Refund", Date(3, 10, 1995), TransactionBase::kExpense, 2000,
                                    checking_->id, food_->id, 1004);
    // addTransaction posts as well as lists: 10000 less 2000 is 8000. The later checks build on
    // this starting point.
    ASSERT_EQ(checking_->balance, DollarAmount(8000));
    HWND dialog = openTransaction(*t);
    EXPECT_EQ(text(dialog, kCheckNumber), "1004");
    setText(dialog, kPayee, "Shop");
    choose(dialog, kExpense, kTransfer, kIncome);
    pick(dialog, kCategory, "Salary");
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    // The old expense is given back first, 8000 + 2000 = 10000, and then the income is added,
    // making 12000. Adding the income without that step would stop at 10000.
    EXPECT_EQ(checking_->balance, DollarAmount(12000));
    EXPECT_EQ(food_->monthExpenses(), DollarAmount(0));
    EXPECT_EQ(t->kind, TransactionBase::kIncome);
    // The listed record is changed in place, so the count stays at one.
    EXPECT_EQ(budget().transactions.size(), 1);
}

TEST_F(TransactionDialogTest, CancelLeavesAListedTransactionAndTheBalancesAsTheyWere) {
    Transaction* t = addTransaction("Rent", Date(3, 1, 1995), TransactionBase::kExpense, 5000,
                                    checking_->id, household_->id);
    t->accountId = 0; // a reference that dangles: the dialog shows the last account instead
    transactionDialogMemory().lastAccountId = visa_->id;
    HWND dialog = openTransaction(*t);
    EXPECT_EQ(picked(dialog, kAccount), "Visa");
    setText(dialog, kAmount, "99.00");
    setText(dialog, kDescription, "Changed");
    command(dialog, IDCANCEL);
    EXPECT_TRUE(ended(dialog));
    // The account shown in place of the missing one is a choice in the field; without OK it must
    // not be written to the record.
    EXPECT_EQ(t->accountId, 0);
    EXPECT_EQ(t->amount, DollarAmount(5000));
    EXPECT_STREQ(t->descriptionText, "Rent");
    // 5000 is what remains after addTransaction posted the rent, so neither the typed 99.00 nor
    // the cancel moved the balance.
    EXPECT_EQ(checking_->balance, DollarAmount(5000));
}

TEST_F(TransactionDialogTest, AnEmptyChequeFieldStoresNoneAndReopensEmpty) {
    Transaction* t = budget().make<Transaction>();
    HWND dialog = openTransaction(*t);
    fillExpense(dialog);
    setText(dialog, kCheckNumber, "");
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(t->checkNumber, TransactionBase::kNoCheck);
    // OK fills in and posts the record but leaves adding it to the budget's list to the caller.
    // Adding it here makes the next opening an edit of a listed transaction.
    ASSERT_TRUE(t->insertInto(budget().transactions));
    dialog = openTransaction(*t);
    // A stored kNoCheck must reopen as an empty field. Offering the next number instead would give
    // the entry a cheque it never had as soon as OK was pressed.
    EXPECT_EQ(text(dialog, kCheckNumber), "");

    // A bank expense whose number is 0 (as a due future transaction brings it) gets the next.
    Transaction due;
    due.checkNumber = 0;
    due.accountId = checking_->id;
    dialog = openTransaction(due);
    // The entry without a cheque left the account's last number at 1003, so 1004 is still the next
    // one.
    EXPECT_EQ(text(dialog, kCheckNumber), "1004");
}

TEST_F(TransactionDialogTest, CashExpensesStopAtWhatTheWalletHolds) {
    Transaction* lunch = addTransaction("Lunch", Date(3, 15, 1995), TransactionBase::kExpense, 2000,
                                        wallet_->id, food_->id);
    // The lunch has already been posted to the wallet, so the balance is set again to get a round
    // limit of 30.00.
    wallet_->balance = DollarAmount(3000);
    Transaction fresh;
    HWND dialog = openTransaction(fresh);
    fillExpense(dialog);
    pick(dialog, kAccount, "Wallet");
    // One cent above the balance is refused, while the exact balance further down is accepted and
    // leaves zero.
    setText(dialog, kAmount, "30.01");
    command(dialog, IDOK);
    EXPECT_FALSE(ended(dialog));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Insufficient Funds in Cash Account"});
    setText(dialog, kAmount, "30.00");
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(wallet_->balance, DollarAmount(0));

    // A listed expense counts what it already took.
    wallet_->balance = DollarAmount(3000);
    dialog = openTransaction(*lunch);
    setText(dialog, kPayee, "Cafe");
    // The wallet holds 3000 and the listed lunch gives its 2000 back, so exactly 5000 can be
    // spent. Compared with the bare balance, 50.00 would be refused.
    setText(dialog, kAmount, "50.00");
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(wallet_->balance, DollarAmount(0));
}

TEST_F(TransactionDialogTest, DateButtonsStepADayAndRefuseWhatIsNoDate) {
    Transaction fresh;
    HWND dialog = openTransaction(fresh);
    // 1995 is not a leap year, so one day up from 28 February is 1 March. Two days down from there
    // cross the month end again and reach 27 February.
    setText(dialog, kDate, shortDate(Date(2, 28, 1995)).c_str());
    command(dialog, kDateUp);
    EXPECT_EQ(text(dialog, kDate), shortDate(Date(3, 1, 1995)));
    command(dialog, kDateDown);
    command(dialog, kDateDown);
    EXPECT_EQ(text(dialog, kDate), shortDate(Date(2, 27, 1995)));
    setText(dialog, kDate, "soon");
    command(dialog, kDateUp);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Invalid Date"});
    EXPECT_EQ(focusedId(), kDate);
}

TEST_F(TransactionDialogTest, MemorizeKeepsATemplateWithoutDateAndRefusesItsDescriptionTwice) {
    Transaction fresh;
    HWND dialog = openTransaction(fresh);
    fillExpense(dialog);
    command(dialog, kMemorize);
    EXPECT_FALSE(ended(dialog)) << "the dialog stays open";
    ASSERT_EQ(budget().memorizedTransactions.size(), 1);
    const auto* memorized =
        static_cast<const MemorizedTransaction*>(budget().memorizedTransactions.first());
    EXPECT_STREQ(memorized->descriptionText, "Groceries");
    // The template keeps the entry's other fields but not its date, even though the date field was
    // filled when it was memorized.
    EXPECT_TRUE(memorized->date.empty());
    EXPECT_EQ(memorized->amount, DollarAmount(2500));
    EXPECT_EQ(memorized->accountId, checking_->id);
    EXPECT_EQ(checking_->balance, DollarAmount(10000)) << "memorizing posts nothing";
    EXPECT_TRUE(budget().modified);

    // The dialog is still open with the same description, so the second press meets the template
    // that the first one made.
    command(dialog, kMemorize);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Duplicate Description"});
    EXPECT_EQ(budget().memorizedTransactions.size(), 1);
    // Memorized descriptions are unique even when duplicates are allowed.
    options().allowDups = true;
    command(dialog, kMemorize);
    EXPECT_EQ(budget().memorizedTransactions.size(), 1);
}

TEST_F(TransactionDialogTest, CopyInOneDialogAndPasteInAnotherReproducesEveryField) {
    Transaction first;
    HWND from = openTransaction(first);
    fillExpense(from);
    setText(from, kTime, "9:05:00");
    CheckDlgButton(from, kCleared, BST_CHECKED);
    command(from, kCopy);
    EXPECT_TRUE(shown(from, kPaste));
    command(from, IDCANCEL);

    Transaction second;
    // The second entry starts as income, so the paste has to change the kind as well as the texts,
    // and with it the visible fields and the category list.
    second.kind = TransactionBase::kIncome;
    HWND into = openTransaction(second);
    EXPECT_TRUE(shown(into, kPaste));
    command(into, kPaste);
    for (int id : {kDate, kTime, kDescription, kPayee, kAmount, kCheckNumber})
        EXPECT_EQ(text(into, id), text(from, id)) << id;
    EXPECT_TRUE(checked(into, kExpense));
    EXPECT_TRUE(checked(into, kCleared));
    EXPECT_EQ(picked(into, kAccount), "Checking");
    EXPECT_EQ(picked(into, kCategory), "Food");
    command(into, IDOK);
    ASSERT_TRUE(ended(into)) << lastBox();
    EXPECT_EQ(second.time, Time(9, 5, 0));
    EXPECT_EQ(second.cleared, 1);
    EXPECT_EQ(second.checkNumber, 1005);
    EXPECT_STREQ(second.descriptionText, "Groceries");
}

TEST_F(TransactionDialogTest, SplitPostsEveryRowWithTheSharedFieldsOfTheEntry) {
    ModalDriver driver;
    Transaction* t = budget().make<Transaction>();
    HWND dialog = openTransaction(*t);
    fillExpense(dialog);
    setText(dialog, kAmount, "100.00");
    // The answers are queued before kSplit is sent, because that command comes back only when the
    // split dialog has closed.
    driver.next([] {
        HWND split = newestSplitDialog();
        ASSERT_NE(split, nullptr);
        // The first row starts with the whole amount of the entry, and the test then divides it
        // into 60.00 and 40.00.
        EXPECT_EQ(text(split, split_ids::amount(0)), "100.00");
        setText(split, split_ids::amount(0), "60.00");
        setText(split, split_ids::description(1), "Soap");
        pick(split, split_ids::category(1), "Household");
        setText(split, split_ids::amount(1), "40.00");
        command(split, IDOK);
    });
    command(dialog, kSplit);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    // Nothing pending proves that the queued step ran; otherwise the checks inside it could be
    // skipped unnoticed.
    EXPECT_EQ(driver.pending(), 0);
    // The second row is already in the list, put there by the split, while the entry itself is
    // still the caller's to add. Together they make the two transactions counted next.
    ASSERT_TRUE(t->insertInto(budget().transactions));
    ASSERT_EQ(budget().transactions.size(), 2);
    for (BudgetRecord* record : budget().transactions) {
        const auto* part = static_cast<const Transaction*>(record);
        EXPECT_EQ(part->date, t->date);
        EXPECT_EQ(part->time, t->time);
        EXPECT_STREQ(part->payee, "Grocer");
        EXPECT_EQ(part->checkNumber, 1005);
        EXPECT_EQ(part->accountId, checking_->id);
    }
    EXPECT_EQ(t->amount, DollarAmount(6000));
    EXPECT_EQ(t->categoryId, food_->id);
    // Both rows are charged to Checking: 10000 - 6000 - 4000 = 0.
    EXPECT_EQ(checking_->balance, DollarAmount(0));
    EXPECT_EQ(household_->monthExpenses(), DollarAmount(4000));
    EXPECT_EQ(transactionDialogMemory().lastCategoryId, 0) << "a split remembers no category";
}

TEST_F(TransactionDialogTest, CancelledSplitKeepsTheEntryOpen) {
    ModalDriver driver;
    Transaction fresh;
    HWND dialog = openTransaction(fresh);
    fillExpense(dialog);
    // Cancelling the split returns to the entry dialog without posting anything, so the user can
    // go on editing or split again.
    driver.next([] { command(newestSplitDialog(), IDCANCEL); });
    command(dialog, kSplit);
    EXPECT_FALSE(ended(dialog));
    EXPECT_EQ(checking_->balance, DollarAmount(10000));
}

TEST_F(TransactionDialogTest, NoteIsAttachedOnOkAndRemovedWhenEmptied) {
    ModalDriver driver;
    Transaction* t = budget().make<Transaction>();
    HWND dialog = openTransaction(*t);
    fillExpense(dialog);
    driver.next([] {
        setText(newestNoteDialog(), note_ids::kText, "Receipt in the drawer");
        command(newestNoteDialog(), IDOK);
    });
    // The note's text is held by the dialog at first and only the check box changes. The record
    // receives it with OK, so cancelling the entry can still drop it.
    command(dialog, kNote);
    EXPECT_TRUE(checked(dialog, kContainsNote));
    EXPECT_EQ(t->note(), nullptr) << "the note waits for OK";
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    ASSERT_NE(t->note(), nullptr);
    EXPECT_STREQ(t->note(), "Receipt in the drawer");

    ASSERT_TRUE(t->insertInto(budget().transactions));
    dialog = openTransaction(*t);
    EXPECT_TRUE(checked(dialog, kContainsNote));
    driver.next([] {
        EXPECT_EQ(text(newestNoteDialog(), note_ids::kText), "Receipt in the drawer");
        setText(newestNoteDialog(), note_ids::kText, "");
        // Leaving through the menu accepts the text just as OK does. An empty text means no note,
        // which clears the check box and, after OK, the record's note.
        command(newestNoteDialog(), note_ids::kMenuExit);
    });
    command(dialog, kNote);
    EXPECT_FALSE(checked(dialog, kContainsNote));
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(t->note(), nullptr);
}

} // namespace

namespace {

TEST_F(TransactionDialogTest, ANewBankChequeIsOfferedForPrintingOnceWhenAsked) {
    int offered = 0;
    std::int16_t number = 0;
    // This replaces the printing step with a counter. The lambda refers to local variables of the
    // test, so it must not be called after the test has returned.
    dialogs().printCheck = [&](Transaction& cheque, HWND) {
        ++offered;
        number = cheque.checkNumber;
        return 1;
    };
    options().printChecks = true;
    ASSERT_TRUE(checking_->setCheckLayout(CheckLayout{}));
    Transaction* t = budget().make<Transaction>();
    HWND dialog = openTransaction(*t);
    fillExpense(dialog);
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(offered, 1);
    // The record already carries the typed number when the cheque is offered, so the printing step
    // can read it from there.
    EXPECT_EQ(number, 1005);

    // Changing a listed transaction offers nothing.
    ASSERT_TRUE(t->insertInto(budget().transactions));
    dialog = openTransaction(*t);
    // OK is pressed with nothing edited: the transaction is a listed one now, so the count must
    // stay at one.
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(offered, 1);
}

TEST_F(TransactionDialogTest, ASplitChequeIsOfferedForTheWholeSplit) {
    ModalDriver driver;
    std::int32_t printed = 0;
    dialogs().printCheck = [&](Transaction& cheque, HWND) {
        printed = cheque.amount.amount;
        return 1;
    };
    options().printChecks = true;
    ASSERT_TRUE(checking_->setCheckLayout(CheckLayout{}));
    Transaction* t = budget().make<Transaction>();
    HWND dialog = openTransaction(*t);
    fillExpense(dialog);
    setText(dialog, kAmount, "100.00");
    driver.next([] {
        HWND split = newestSplitDialog();
        setText(split, split_ids::amount(0), "60.00");
        setText(split, split_ids::description(1), "Soap");
        pick(split, split_ids::category(1), "Household");
        // The rows add up to 6000 + 4025 = 10025, deliberately not the 100.00 typed in the entry.
        // The printed amount therefore shows that the cheque takes the sum of the rows and not the
        // entry's field.
        setText(split, split_ids::amount(1), "40.25");
        command(split, IDOK);
    });
    command(dialog, kSplit);
    ASSERT_TRUE(ended(dialog)) << lastBox();
    EXPECT_EQ(printed, 10025);
    EXPECT_EQ(t->amount, DollarAmount(6000)) << "the first row keeps its own amount";
}

} // namespace
