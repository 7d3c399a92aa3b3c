/*
 * Tests the dialogs that work on the budget as a whole: consolidation, category merge, cheque
 * reconciliation and the handling of user icons. The first three fixtures seed accounts,
 * categories and transactions and then clear the modified flag, so that a later change to it comes
 * from the dialog under test. The tests drive the controls and compare the budget's lists, totals
 * and messages. The icon fixture instead replaces the file chooser with its own answer for the
 * length of a test and restores the previous one in TearDown.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/dialogs/category_dialog.h"
#include "main/dialogs/consolidation_dialog.h"
#include "main/dialogs/icon_dialogs.h"
#include "main/dialogs/merge_dialog.h"
#include "main/dialogs/reconciliation_dialog.h"
#include "main/document/user_icon.h"
#include "platform/gui/commdlg.h"
#include "record_dialog_fixture.h"

using namespace winsys;

namespace {

std::string shortDate(const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    return text;
}

// ---- Consolidation ----

class ConsolidationDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        Account* first = addAccount("First", Account::kBank, 100000);
        Account* second = addAccount("Second", Account::kBank, 100000);
        food_ = addCategory("Food", CategoryBase::kExpense);
        addTransaction("A", Date(3, 3, 1995), TransactionBase::kExpense, 1000, first->id,
                       food_->id);
        addTransaction("B", Date(3, 9, 1995), TransactionBase::kExpense, 2000, second->id,
                       food_->id);
        addTransaction("C", Date(3, 12, 1995), TransactionBase::kExpense, 3000, first->id,
                       food_->id);
        budget().modified = false;
    }
    Category* food_ = nullptr;
};

TEST_F(ConsolidationDialogTest, OpensOnTheEndOfLastMonthAndRefusesBadFields) {
    using namespace consolidation_ids;
    HWND dialog = open("VARNOLT_CONSOL", CONSOLPROC, nullptr);
    // Today is 16 March 1995 in the fixture, so the previous month ends on the 28th; 1995 is no
    // leap year.
    EXPECT_EQ(text(dialog, kCutoff), shortDate(Date(2, 28, 1995)));
    EXPECT_EQ(text(dialog, kMaximum), "");
    EXPECT_FALSE(checked(dialog, kTrackByAccount));

    setText(dialog, kCutoff, "2/30/95");
    command(dialog, IDOK);
    EXPECT_EQ(focusedId(), kCutoff);
    // A valid date gets the second OK past the date check, which comes before the check of the
    // amount.
    setText(dialog, kCutoff, shortDate(Date(3, 31, 1995)).c_str());
    setText(dialog, kMaximum, "lots");
    command(dialog, IDOK);
    EXPECT_EQ(focusedId(), kMaximum);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Invalid Date", "Invalid Maximum Amount"}));
    EXPECT_FALSE(ended(dialog));
    EXPECT_EQ(budget().transactions.size(), 3);
}

TEST_F(ConsolidationDialogTest, MarchBecomesOneSummaryBelowTheMaximum) {
    using namespace consolidation_ids;
    HWND dialog = open("VARNOLT_CONSOL", CONSOLPROC, nullptr);
    setText(dialog, kCutoff, shortDate(Date(3, 31, 1995)).c_str());
    // With 25.00 as the maximum, A (10.00) and B (20.00) are joined while C (30.00) stays, so
    // three transactions become two.
    setText(dialog, kMaximum, "25.00");
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog));
    ASSERT_EQ(budget().transactions.size(), 2);
    const auto* summary = static_cast<const Transaction*>(budget().transactions.first());
    // The date tells the summary from C, because both amount to 3000: the summary is 1000 + 2000
    // for A and B, dated at the first of their month.
    EXPECT_EQ(summary->date, Date(3, 1, 1995));
    EXPECT_EQ(summary->amount, DollarAmount(3000));
    // Tracking by account was left off, and A and B come from different accounts, so no account is
    // named.
    EXPECT_EQ(summary->accountId, 0);
    EXPECT_STREQ(summary->descriptionText, "Consolidation Food ");
    EXPECT_TRUE(budget().modified);
}

// ---- Category merge ----

class MergeDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        addCategory("Food", CategoryBase::kExpense, 10000);
        gas_ = addCategory("Gas", CategoryBase::kExpense, 5000);
        oil_ = addCategory("Oil", CategoryBase::kExpense, 3000);
        addCategory("Salary", CategoryBase::kIncome);
        Account* cash = addAccount("Wallet", Account::kCash, 100000);
        fillUp_ = addTransaction("Fill up", Date(3, 4, 1995), TransactionBase::kExpense, 2500,
                                 cash->id, gas_->id);
        addTransaction("Oil change", Date(3, 6, 1995), TransactionBase::kExpense, 1500, cash->id,
                       oil_->id);
        budget().modified = false;
    }
    HWND openWithGasAndOil(const char* name) {
        using namespace merge_ids;
        HWND dialog = open("VARNOLT_CAT_MERGE", CATMERGEPROC, nullptr);
        setText(dialog, kName, name);
        // Lines: Food, Gas, Oil.
        selectLines(dialog, kCategories, 1, 3);
        return dialog;
    }
    Category* gas_ = nullptr;
    Category* oil_ = nullptr;
    Transaction* fillUp_ = nullptr;
};

TEST_F(MergeDialogTest, ListsTheSimpleCategoriesOfTheChosenKind) {
    using namespace merge_ids;
    // An expense category like the three listed, but a major one, so the list must leave it out.
    addCategory<MajorCategory>("Car", CategoryBase::kExpense);
    HWND dialog = open("VARNOLT_CAT_MERGE", CATMERGEPROC, nullptr);
    EXPECT_TRUE(checked(dialog, kExpense));
    EXPECT_EQ(lines(dialog, kCategories), (std::vector<std::string>{"Food", "Gas", "Oil"}));
    EXPECT_EQ(lines(dialog, kIcon).size(), 24u);
    choose(dialog, kExpense, kIncome, kIncome);
    EXPECT_EQ(lines(dialog, kCategories), (std::vector<std::string>{"Salary"}));
}

TEST_F(MergeDialogTest, RefusalsLeaveTheBudgetAsItWas) {
    using namespace merge_ids;
    struct Case {
        const char* name;
        bool select;
        const char* message;
        int focus;
    };
    // Food is refused because it is not among the selected parts; a later test shows that Gas is
    // accepted when Gas itself is merged.
    const Case cases[] = {
        {"", true, "New Category Name Required", kName},
        {"Car", false, "Categories not Selected", kCategories},
        {"Food", true, "Duplicate Category Name", kName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts_->clear();
        HWND dialog =
            c.select ? openWithGasAndOil(c.name) : open("VARNOLT_CAT_MERGE", CATMERGEPROC, nullptr);
        setText(dialog, kName, c.name);
        command(dialog, IDOK);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(focusedId(), c.focus);
        EXPECT_FALSE(ended(dialog));
        EXPECT_EQ(budget().categories.size(), 4);
        EXPECT_FALSE(budget().modified);
        DestroyWindow(dialog);
    }
}

TEST_F(MergeDialogTest, GasAndOilBecomeCarWithTheirBudgetsAndTransactions) {
    HWND dialog = openWithGasAndOil("Car");
    // Index 2 is the third built-in icon, whose code is '3' because the list starts at '1'.
    SendDlgItemMessage(dialog, merge_ids::kIcon, CB_SETCURSEL, 2, 0);
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog));
    auto* car = dynamic_cast<Category*>(budget().categories.findByKey("Car"));
    ASSERT_NE(car, nullptr);
    // Budgets and expenses add up: 5000 + 3000 = 8000 and 2500 + 1500 = 4000.
    EXPECT_EQ(car->monthlyBudget, DollarAmount(8000));
    EXPECT_EQ(car->monthExpenses(), DollarAmount(4000));
    EXPECT_EQ(car->iconCode, '3');
    EXPECT_EQ(fillUp_->categoryId, car->id);
    // Gas and Oil go and Car comes: 4 - 2 + 1 = 3.
    EXPECT_EQ(budget().categories.size(), 3);
    EXPECT_TRUE(budget().modified);
}

TEST_F(MergeDialogTest, AMergedCategoryMayKeepTheNameOfOneOfItsParts) {
    HWND dialog = openWithGasAndOil("Gas");
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog));
    EXPECT_TRUE(prompts_->boxes().empty());
    EXPECT_NE(budget().categories.findByKey("Gas"), nullptr);
    EXPECT_EQ(budget().categories.findByKey("Oil"), nullptr);
}

// ---- Reconciliation ----

class ReconciliationDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        bank_ = addAccount("Checking", Account::kBank, 100000);
        Account* other = addAccount("Savings", Account::kBank, 100000);
        Category* food = addCategory("Food", CategoryBase::kExpense);
        // The transactions differ in what keeps them off the list: this one is cleared, others
        // have no cheque number (-1), bring income, or move money into the account. Only 102, an
        // expense, and 103, a transfer out, remain outstanding.
        Transaction* cleared = addTransaction("Market", Date(3, 1, 1995), TransactionBase::kExpense,
                                              1000, bank_->id, food->id, 101);
        cleared->cleared = 1;
        addTransaction("Grocer", Date(3, 2, 1995), TransactionBase::kExpense, 2000, bank_->id,
                       food->id, 102);
        addTransaction("No cheque", Date(3, 3, 1995), TransactionBase::kExpense, 500, bank_->id,
                       food->id, -1);
        addTransaction("Refund", Date(3, 4, 1995), TransactionBase::kIncome, 500, bank_->id,
                       food->id, 104);
        addTransaction("To savings", Date(3, 5, 1995), TransactionBase::kTransfer, 3000, bank_->id,
                       other->id, 103);
        addTransaction("Into checking", Date(3, 6, 1995), TransactionBase::kTransfer, 3000,
                       other->id, bank_->id, 105);
        budget().modified = false;
    }
    Account* bank_ = nullptr;
};

TEST_F(ReconciliationDialogTest, ReconcilingTicksOffTheOutstandingCheques) {
    using namespace reconciliation_ids;
    HWND dialog = open("VARNOLT_RECON", RECONPROC, bank_);
    EXPECT_EQ(text(dialog, kAccountName), "Checking");
    std::vector<std::string> cheques = lines(dialog, kCheques);
    ASSERT_EQ(cheques.size(), 2u);
    // rfind at position 0 can match only at the very start, so this tests for a prefix; the
    // trailing space makes sure the number ends there.
    EXPECT_EQ(cheques[0].rfind("#102 ", 0), 0u);
    EXPECT_EQ(cheques[1].rfind("#103 ", 0), 0u);

    command(dialog, kReconcile); // nothing selected
    EXPECT_EQ(lines(dialog, kCheques).size(), 2u);
    EXPECT_FALSE(budget().modified);

    selectLine(dialog, kCheques, 0);
    command(dialog, kReconcile);
    EXPECT_EQ(lines(dialog, kCheques).size(), 1u);
    EXPECT_TRUE(budget().modified);
    command(dialog, kClose);
    EXPECT_TRUE(ended(dialog));

    // A fresh dialog builds its list again, which shows that the tick was stored and the line not
    // just removed from the old list.
    HWND again = open("VARNOLT_RECON", RECONPROC, bank_);
    cheques = lines(again, kCheques);
    ASSERT_EQ(cheques.size(), 1u);
    EXPECT_EQ(cheques[0].rfind("#103 ", 0), 0u);
}

// ---- User icons ----

class IconDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        // Checked before use, since building a string from a null pointer is undefined.
        const char* data = std::getenv("VARNOLT_TEST_DATA");
        ASSERT_NE(data, nullptr);
        iconPath_ = std::string(data) + "/document/icons/two_images.ico";
        // Stands in for the file dialog: notes the request, writes chosen_ as the answer and
        // returns FALSE, as for Cancel, when chosen_ is empty. The lambda holds this, so TearDown
        // must put the old chooser back before the fixture is gone.
        oldChooser_ = installFileChooser([this](OPENFILENAME& ofn, bool) {
            lastRequest_ = ofn;
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", chosen_.c_str());
            return chosen_.empty() ? FALSE : TRUE;
        });
    }
    void TearDown() override {
        installFileChooser(oldChooser_);
        RecordDialogTest::TearDown();
    }
    std::string iconPath_;
    std::string chosen_;
    OPENFILENAME lastRequest_;
    FileChooser oldChooser_;
};

TEST_F(IconDialogTest, AddIconsAsksForAnIconFileAndAddsItOnce) {
    chosen_ = iconPath_;
    ASSERT_TRUE(addIcons(nullptr)) << (boxTexts().empty() ? "" : boxTexts()[0]);
    EXPECT_EQ(lastRequest_.nFilterIndex, 5u);
    EXPECT_STREQ(lastRequest_.lpstrDefExt, "ICO");
    EXPECT_STREQ(lastRequest_.lpstrTitle, "Select Icon FIle");
    EXPECT_NE(lastRequest_.Flags & OFN_FILEMUSTEXIST, 0u);
    ASSERT_EQ(budget().userIcons.size(), 1);
    EXPECT_FALSE(budget().modified);
    // Categories can now choose it: it leads the icon list, before the built-in ones.
    Category category;
    const std::vector<std::string> icons =
        lines(open("VARNOLT_CATEGORY", CATPROC, &category), category_ids::kIcon);
    // The 24 built-in icons plus the new one, which gets code 1, the first user code.
    ASSERT_EQ(icons.size(), 25u);
    EXPECT_EQ(icons[0], std::string(" &") + '\x01');
    EXPECT_EQ(icons[1], " &1");

    // The same file a second time is refused with a message, and the empty choice after it counts
    // as Cancel; the list keeps one icon.
    EXPECT_FALSE(addIcons(nullptr));
    ASSERT_EQ(prompts_->boxes().size(), 1u);
    EXPECT_EQ(prompts_->boxes()[0].text.rfind("Icon file ", 0), 0u);
    chosen_.clear();
    EXPECT_FALSE(addIcons(nullptr));
    EXPECT_EQ(budget().userIcons.size(), 1);
}

TEST_F(IconDialogTest, TheFortyNinthIconIsRefused) {
    // The limit goes by the highest code handed out, not by the number of icons: the list is empty
    // here and the file is still refused.
    budget().highestUserIconCode = UserIcon::kMaxCode;
    chosen_ = iconPath_;
    EXPECT_FALSE(addIcons(nullptr));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum number of User-defined Icons reached"});
    EXPECT_EQ(budget().userIcons.size(), 0);
}

TEST_F(IconDialogTest, APathTooLongToKeepIsRefused) {
    // 1 + 90 + 4 = 95 characters, too many for the icon record to hold.
    chosen_ = "/" + std::string(90, 'x') + ".ICO";
    EXPECT_FALSE(addIcons(nullptr));
    EXPECT_EQ(budget().userIcons.size(), 0);
    ASSERT_EQ(prompts_->boxes().size(), 1u);
}

TEST_F(IconDialogTest, DeleteListShowsEachIconAndDeletesTheChosenOne) {
    using namespace icon_ids;
    chosen_ = iconPath_;
    ASSERT_TRUE(addIcons(nullptr));
    // Read while the record exists; after the deletion the code is still needed to look into the
    // icon table.
    const std::uint8_t code = static_cast<const UserIcon*>(budget().userIcons.first())->iconCode;
    EXPECT_NE(budget().icons[code], nullptr);
    HWND dialog = open("VARNOLT_ICON_SELECT", ICONDELETE, nullptr);
    EXPECT_EQ(lines(dialog, kIcons),
              (std::vector<std::string>{iconPath_ + " &" + static_cast<char>(code)}));
    command(dialog, kDelete); // nothing selected
    EXPECT_EQ(budget().userIcons.size(), 1);
    selectLine(dialog, kIcons, 0);
    command(dialog, kDelete);
    EXPECT_EQ(budget().userIcons.size(), 0);
    EXPECT_TRUE(lines(dialog, kIcons).empty());
    EXPECT_EQ(budget().icons[code], nullptr);
    // The highest code stays where it was, so deleting does not win back room under the limit on
    // codes.
    EXPECT_EQ(budget().highestUserIconCode, code);
    command(dialog, kDone);
    EXPECT_TRUE(ended(dialog));
}

} // namespace
