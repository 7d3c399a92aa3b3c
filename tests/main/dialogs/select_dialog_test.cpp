/*
 * Tests the dialog that lists budget records and lets the user edit or delete the chosen one. A
 * SelectParameters block tells it which list to show, under what caption, with which help topic
 * and which filter. The tests compare its lines with the records' own list texts, then send
 * commands and check both the list box and the budget behind it. Editing goes through the
 * replaceable editRecord hook, so tests put a function there instead of opening a second dialog.
 */
#include "main/dialogs/select_dialog.h"

#include <string>

#include "main/dialogs/dialog_base.h"
#include "record_dialog_fixture.h"

using namespace winsys;
using namespace select_ids;

namespace {

class SelectDialogTest : public RecordDialogTest {
protected:
    // Three expenses in date order: 50.00 and 400.00 from Checking, 7.00 from Savings. Posting
    // them leaves Checking at 100000 - 5000 - 40000 = 55000.
    void SetUp() override {
        RecordDialogTest::SetUp();
        checking_ = addAccount("Checking", Account::kBank, 100000);
        savings_ = addAccount("Savings", Account::kBank, 0);
        food_ = addCategory("Food", CategoryBase::kExpense);
        rent_ = addCategory("Rent", CategoryBase::kExpense);
        groceries_ = addTransaction("Groceries", Date(3, 2, 1995), TransactionBase::kExpense, 5000,
                                    checking_->id, food_->id);
        rentPaid_ = addTransaction("March rent", Date(3, 5, 1995), TransactionBase::kExpense, 40000,
                                   checking_->id, rent_->id);
        bakery_ = addTransaction("Bakery", Date(3, 7, 1995), TransactionBase::kExpense, 700,
                                 savings_->id, food_->id);
        // Cleared last, so that a test sees only changes made through the dialog.
        budget().modified = false;
    }
    // Filter 0 lists everything, 1 keeps the transactions of the account `id`, 2 those of the
    // category `id`. Each call refills the same parameters_, so a test that opens several lists
    // reads each one before it opens the next.
    HWND openTransactions(int filter = 0, std::int16_t id = 0) {
        parameters_.caption = "Select Transaction";
        parameters_.list = &budget().transactions;
        parameters_.recordType = kTransactionRecord;
        parameters_.helpContext = 19;
        parameters_.filter = static_cast<std::int16_t>(filter);
        parameters_.id = id;
        return open("VARNOLT_SELECT", SELECTPROC, &parameters_);
    }
    // Expected lines come from the records themselves, so the tests check choice and order without
    // fixing the text format.
    static std::vector<std::string> texts(std::initializer_list<const BudgetRecord*> records) {
        std::vector<std::string> out;
        for (const BudgetRecord* record : records)
            out.push_back(record->listText());
        return out;
    }

    // A member, not a local of openTransactions, because the dialog is given its address and goes
    // on working after that function returns.
    SelectParameters parameters_;
    Account* checking_ = nullptr;
    Account* savings_ = nullptr;
    Category* food_ = nullptr;
    Category* rent_ = nullptr;
    Transaction* groceries_ = nullptr;
    Transaction* rentPaid_ = nullptr;
    Transaction* bakery_ = nullptr;
};

TEST_F(SelectDialogTest, ListsTheRecordsUnderItsCaptionFilteredAsAsked) {
    HWND all = openTransactions();
    char caption[64] = {};
    GetWindowText(all, caption, sizeof caption);
    EXPECT_STREQ(caption, "Select Transaction");
    EXPECT_EQ(lines(all, kList), texts({groceries_, rentPaid_, bakery_}));
    EXPECT_EQ(lines(openTransactions(1, savings_->id), kList), texts({bakery_}));
    EXPECT_EQ(lines(openTransactions(2, food_->id), kList), texts({groceries_, bakery_}));
}

TEST_F(SelectDialogTest, DeletingAnExpenseGivesItsAmountBackAtOnce) {
    HWND dialog = openTransactions();
    selectLine(dialog, kList, 0);
    command(dialog, kDelete);
    // From 55000 the deleted 5000 comes back: 60000, which is the opening 100000 less the rent
    // alone.
    EXPECT_EQ(checking_->balance, DollarAmount(100000 - 40000));
    EXPECT_EQ(budget().transactions.size(), 2);
    EXPECT_EQ(lines(dialog, kList), texts({rentPaid_, bakery_}));
    EXPECT_TRUE(budget().modified);
    // No question is asked.
    EXPECT_TRUE(prompts_->boxes().empty());
}

TEST_F(SelectDialogTest, SelectAndDeleteWithoutALineDoNothing) {
    int edits = 0;
    // Counts the calls instead of editing; the comma expression returns 1 whatever the count.
    dialogs().editRecord = [&](HWND, const char*, BudgetRecord&) { return ++edits, 1; };
    HWND dialog = openTransactions();
    command(dialog, kSelect);
    command(dialog, kDelete);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(budget().transactions.size(), 3);
    EXPECT_FALSE(budget().modified);
}

TEST_F(SelectDialogTest, AnEditedDateMovesTheTransactionToItsNewPlace) {
    std::string openedWith;
    dialogs().editRecord = [&](HWND, const char* templateName, BudgetRecord& record) {
        openedWith = templateName;
        // March 9 is later than both other dates, so Groceries has to move from index 0 to index
        // 2, behind the rent of March 5 and the bakery of March 7.
        static_cast<Transaction&>(record).date = Date(3, 9, 1995);
        return 1;
    };
    HWND dialog = openTransactions();
    selectLine(dialog, kList, 0);
    // A double click on a line selects it too.
    command(dialog, kList, LBN_DBLCLK);
    EXPECT_EQ(openedWith, "VARNOLT_TRANS");
    EXPECT_EQ(budget().transactions.first(), rentPaid_);
    EXPECT_EQ(budget().transactions.indexOf(*groceries_), 2);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    // The line follows its record, so that it can be chosen again.
    EXPECT_EQ(lines(dialog, kList)[0], groceries_->listText());
    EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0), 0);
    // Edits the same record again; the hook sets the same date, so its place stays 2.
    command(dialog, kSelect);
    EXPECT_EQ(budget().transactions.indexOf(*groceries_), 2);
}

TEST_F(SelectDialogTest, CloseAndEscapeEndTheListAndHelpShowsItsTopic) {
    HWND dialog = openTransactions();
    command(dialog, kHelpButton);
    // F1 on any control: these lists have no pop-up topics of their own.
    SendMessage(dialog, kContextHelpRequest, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kList)),
                0);
    // Two entries with the same topic: one from the Help button, one from the F1 request. 19 is
    // the helpContext passed in by openTransactions.
    EXPECT_EQ(help_, (std::vector<std::pair<UINT, std::uintptr_t>>{{HELP_CONTEXT, 19},
                                                                   {HELP_CONTEXT, 19}}));
    // Esc arrives as IDCANCEL without a control, though the list box shares that id.
    MSG escape{};
    escape.hwnd = GetDlgItem(dialog, kList);
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    EXPECT_TRUE(IsDialogMessage(dialog, &escape));
    EXPECT_TRUE(ended(dialog));
    // The first list has ended, so the Close button needs a new one.
    HWND second = openTransactions();
    command(second, kClose);
    EXPECT_TRUE(ended(second));
}

TEST_F(SelectDialogTest, AccountsListShowsOwnerDrawnLinesWithTheirKindMarkers) {
    SelectParameters parameters;
    parameters.caption = "Select Account";
    parameters.list = &budget().accounts;
    parameters.recordType = kOldAccountRecord;
    parameters.helpContext = 15;
    HWND dialog = open("VARNOLT_SELECT_OD", SELECTPROC, &parameters);
    // Although the lines are owner-drawn, the list box returns their text. Both accounts are of
    // kind kBank and carry the same marker after the name.
    EXPECT_EQ(lines(dialog, kList), (std::vector<std::string>{"Checking @1", "Savings @1"}));
}

} // namespace
