/*
 * Drives the account dialog procedure through its controls: a test opens the template on an
 * Account, types into fields, sends OK or Cancel, and then checks the dialog (message boxes,
 * focus, whether it ended) and the record it was opened on. The fixture seeds one bank account,
 * one income category and one expense category. A refused OK and a Cancel are expected to leave
 * both the account and the budget's modified flag untouched. The last test also swaps in a check
 * layout editor, a shared hook that has to be reset before the test returns.
 */
#include "main/dialogs/account_dialog.h"

#include "record_dialog_fixture.h"

using namespace winsys;
using namespace account_ids;

namespace {

class AccountDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        // Amounts count cents, so 10000 is 100.00; a typed "250.75" likewise ends up as 25075
        // below.
        checking_ = addAccount("Checking", Account::kBank, 10000);
        interest_ = addCategory("Interest", CategoryBase::kIncome);
        addCategory("Food", CategoryBase::kExpense);
    }

public:
    // A bank account that earns 5.25 % a month into Interest, ready for OK.
    void fillInterest(HWND dialog) {
        setText(dialog, kRate, "5.25");
        choose(dialog, kAnnually, kEvery, kMonthly);
        // Index 0 is Interest, since the fixture seeds no other income category; a second one
        // could shift it.
        SendDlgItemMessage(dialog, kIncomeCategory, CB_SETCURSEL, 0, 0);
    }

protected:
    Account* checking_ = nullptr;
    Category* interest_ = nullptr;
};

std::string shortDate(const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    return text;
}

TEST_F(AccountDialogTest, NewAccountOpensAsBankWithTodayAndTheIncomeCategoriesOnly) {
    Account account;
    HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, &account);
    EXPECT_TRUE(checked(dialog, kBank));
    // With no check written yet the next number is 1, right-aligned in six columns; the Cancel
    // test shows 101 in the same width after check 100.
    EXPECT_EQ(text(dialog, kNextCheck), "Next Check to Write     1");
    EXPECT_EQ(text(dialog, kLastCompound), shortDate(Date(3, 16, 1995)));
    EXPECT_EQ(lines(dialog, kIncomeCategory), (std::vector<std::string>{"Interest"}));
    EXPECT_TRUE(enabled(dialog, kRate));
    EXPECT_FALSE(shown(dialog, kDays));
    // Cheque printing has not installed its layout dialog.
    EXPECT_FALSE(enabled(dialog, kChecks));
}

TEST_F(AccountDialogTest, EachRefusalNamesItsFaultFocusesItsFieldAndStoresNothing) {
    struct Case {
        const char* what;
        // A lambda that captures nothing converts to a plain function pointer, so the test object
        // comes in as a parameter for the cases that call fillInterest.
        void (*fill)(AccountDialogTest&, HWND);
        const char* message;
        int focus;
    };
    const Case cases[] = {
        {"balance", [](AccountDialogTest&, HWND d) { setText(d, kBalance, "12x"); },
         "Invalid Current Balance", kBalance},
        {"no name", [](AccountDialogTest&, HWND d) { setText(d, kName, ""); },
         "Account Name Missing", kName},
        {"duplicate", [](AccountDialogTest&, HWND d) { setText(d, kName, "Checking"); },
         "Duplicate Account Name", kName},
        {"rate",
         [](AccountDialogTest& t, HWND d) {
             // Valid interest settings go in first, so the one field changed afterwards is the
             // sole reason for the refusal.
             t.fillInterest(d);
             setText(d, kRate, "five");
         },
         "Invalid Interest Rate", kRate},
        {"every 0",
         [](AccountDialogTest& t, HWND d) {
             t.fillInterest(d);
             choose(d, kAnnually, kEvery, kEvery);
             // An interval below one day is refused: 0 here and -7 in the next case.
             setText(d, kDays, "0");
         },
         "Invalid Interest Compounding Interval", kDays},
        {"every negative",
         [](AccountDialogTest& t, HWND d) {
             t.fillInterest(d);
             choose(d, kAnnually, kEvery, kEvery);
             setText(d, kDays, "-7");
         },
         "Invalid Interest Compounding Interval", kDays},
        {"no interval",
         [](AccountDialogTest& t, HWND d) {
             t.fillInterest(d);
             // Unchecking by a counting loop relies on the ids from kAnnually to kEvery being
             // consecutive.
             for (int id = kAnnually; id <= kEvery; ++id)
                 CheckDlgButton(d, id, 0);
         },
         "You must select a Compounding Interval", kAnnually},
        {"date",
         [](AccountDialogTest& t, HWND d) {
             t.fillInterest(d);
             setText(d, kLastCompound, "45/45/95");
         },
         "Invalid Date", kLastCompound},
        {"no category",
         [](AccountDialogTest& t, HWND d) {
             t.fillInterest(d);
             SendDlgItemMessage(d, kIncomeCategory, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
         },
         "You must select an Income Category", kIncomeCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave their boxes recorded; without this the comparison with a single
        // message would fail from the second case on.
        prompts_->clear();
        Account account;
        HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, &account);
        setText(dialog, kName, "Savings");
        setText(dialog, kBalance, "25.00");
        c.fill(*this, dialog);
        command(dialog, IDOK);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        // Stops the test before boxes()[0] would index an empty list.
        ASSERT_FALSE(prompts_->boxes().empty());
        EXPECT_EQ(prompts_->boxes()[0].type & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(focusedId(), c.focus);
        EXPECT_FALSE(ended(dialog));
        // The valid name or balance typed beside the bad field must not reach the record either.
        EXPECT_STREQ(account.name, "");
        EXPECT_FALSE(budget().modified);
        // The dialog is still open after a refusal and was opened on the local Account, so it goes
        // before that object does.
        DestroyWindow(dialog);
    }
}

TEST_F(AccountDialogTest, NamesDifferingOnlyInCaseAreDifferentAccounts) {
    Account account;
    HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, &account);
    setText(dialog, kName, "checking");
    choose(dialog, kBank, kCash, kCash);
    command(dialog, IDOK);
    EXPECT_TRUE(prompts_->boxes().empty());
    EXPECT_TRUE(ended(dialog));
    EXPECT_STREQ(account.name, "checking");
    EXPECT_EQ(account.kind, Account::kCash);
}

TEST_F(AccountDialogTest, EveryFourteenDaysIsStoredAndReopensAsTyped) {
    // Set to a real date first, so that the emptying checked further down is an effect of OK.
    program().lastDailyProcessing = Date(3, 16, 1995);
    HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
    fillInterest(dialog);
    choose(dialog, kAnnually, kEvery, kEvery);
    EXPECT_TRUE(shown(dialog, kDays));
    setText(dialog, kDays, "14");
    setText(dialog, kLastCompound, shortDate(Date(3, 1, 1995)).c_str());
    setText(dialog, kBalance, "250.75");
    setText(dialog, kDescription, "Main account");
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog)) << (boxTexts().empty() ? "" : boxTexts()[0]);
    EXPECT_EQ(checking_->interestRate, 525);
    EXPECT_EQ(checking_->compoundDays, 14);
    EXPECT_EQ(checking_->lastCompoundDate, Date(3, 1, 1995));
    // 1 March plus 14 days is 15 March, one day before the fixture's today, so a compounding is
    // already due.
    EXPECT_EQ(checking_->nextCompoundDate, Date(3, 15, 1995));
    EXPECT_EQ(checking_->interestCategoryId, interest_->id);
    EXPECT_EQ(checking_->balance, DollarAmount(25075));
    EXPECT_STREQ(checking_->descriptionText, "Main account");
    EXPECT_TRUE(budget().modified);
    // Interest due up to today is credited at the next tick.
    EXPECT_TRUE(program().lastDailyProcessing.empty());

    // Reopening checks the way back from the stored record: 14 days selects kEvery and fills the
    // days field, while 30 days in the next test selects kMonthly.
    HWND again = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
    EXPECT_TRUE(checked(again, kEvery));
    EXPECT_TRUE(shown(again, kDays));
    EXPECT_EQ(text(again, kDays), "14");
    EXPECT_EQ(text(again, kRate), "5.25");
    EXPECT_EQ(text(again, kIncomeCategory), "Interest");
}

TEST_F(AccountDialogTest, BecomingACreditCardDropsTheInterest) {
    checking_->interestRate = 300;
    checking_->setCompoundDays(30);
    checking_->setLastCompoundDate(Date(3, 1, 1995));
    checking_->interestCategoryId = interest_->id;
    HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
    EXPECT_TRUE(checked(dialog, kMonthly));
    choose(dialog, kBank, kCash, kCreditCard);
    EXPECT_FALSE(shown(dialog, kNextCheck));
    EXPECT_FALSE(enabled(dialog, kRate));
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog));
    EXPECT_EQ(checking_->kind, Account::kCreditCard);
    EXPECT_EQ(checking_->interestRate, 0);
    EXPECT_EQ(checking_->compoundDays, 0);
    EXPECT_EQ(checking_->interestCategoryId, 0);
    EXPECT_TRUE(checking_->lastCompoundDate.empty());
}

TEST_F(AccountDialogTest, CancelLeavesTheAccountAsItWas) {
    checking_->lastCheckNumber = 100;
    HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
    EXPECT_EQ(text(dialog, kNextCheck), "Next Check to Write   101");
    setText(dialog, kName, "Renamed");
    setText(dialog, kBalance, "1.00");
    choose(dialog, kBank, kCash, kCash);
    command(dialog, IDCANCEL);
    EXPECT_TRUE(ended(dialog));
    EXPECT_STREQ(checking_->name, "Checking");
    EXPECT_EQ(checking_->balance, DollarAmount(10000));
    EXPECT_EQ(checking_->kind, Account::kBank);
    EXPECT_FALSE(budget().modified);
}

TEST_F(AccountDialogTest, ChecksEditsAWorkingLayoutKeptOnlyOnOk) {
    int calls = 0;
    // Replaces the check layout editor with one that widens the layout; having an editor installed
    // is also what enables the kChecks button.
    checkLayoutEditor() = [&](HWND, const char* name, CheckLayout& layout) {
        ++calls;
        // The editor is given the name as typed in the dialog, although the account is still
        // stored as Checking.
        EXPECT_STREQ(name, "Typed");
        layout.checkWidth = 600;
        return 1;
    };
    HWND dialog = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
    EXPECT_TRUE(enabled(dialog, kChecks));
    setText(dialog, kName, "Typed");
    command(dialog, kChecks);
    command(dialog, IDCANCEL);
    EXPECT_EQ(checking_->checkLayout, nullptr);

    dialog = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
    setText(dialog, kName, "Typed");
    command(dialog, kChecks);
    command(dialog, IDOK);
    ASSERT_NE(checking_->checkLayout, nullptr);
    EXPECT_EQ(checking_->checkLayout->checkWidth, 600);
    EXPECT_EQ(calls, 2);
    // The hook captures the local calls by reference and would outlive this test if it were not
    // cleared.
    checkLayoutEditor() = nullptr;
}

} // namespace
