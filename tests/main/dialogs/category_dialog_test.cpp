/*
 * Checks the category dialog procedure, which serves both the simple and the major category
 * template, by filling in controls, sending OK or Cancel and looking at the record afterwards. The
 * fixture seeds an expense, a major expense and an income category, which gives the tests names to
 * collide with and kinds to filter by. Switching the kind inside an open dialog changes what it
 * shows: the budget fields for a simple category, the member list for a major one.
 */
#include "main/dialogs/category_dialog.h"

#include <string>

#include "record_dialog_fixture.h"

using namespace winsys;
using namespace category_ids;

namespace {

class CategoryDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        food_ = addCategory("Food", CategoryBase::kExpense, 20000);
        addCategory<MajorCategory>("House", CategoryBase::kExpense);
        addCategory("Salary", CategoryBase::kIncome);
    }
    // Expense categories "C01" .. "Cnn" for the member limit.
    void addExpenseCategories(int n) {
        for (int i = 1; i <= n; ++i) {
            // Zero padding makes text order match number order; unpadded, C10 would come before
            // C2. The selection by position in the member limit test depends on it.
            char name[16];
            std::snprintf(name, sizeof name, "C%02d", i);
            addCategory(name, CategoryBase::kExpense);
        }
    }

    Category* food_ = nullptr;
};

TEST_F(CategoryDialogTest, ExpenseCategoryShowsBudgetAndMonthExpenses) {
    Account* cash = addAccount("Wallet", Account::kCash, 100000);
    // 1250 cents on 10 March falls in the fixture's current month and appears as 12.50.
    addTransaction("Lunch", Date(3, 10, 1995), TransactionBase::kExpense, 1250, cash->id,
                   food_->id);
    HWND dialog = open("VARNOLT_CATEGORY", CATPROC, food_);
    EXPECT_TRUE(checked(dialog, kExpense));
    EXPECT_EQ(text(dialog, kBudgetLabel), "Monthly &Budget:");
    EXPECT_EQ(text(dialog, kBudget), "200.00");
    EXPECT_EQ(text(dialog, kMonthExpenses), "Month Expenses: 12.50");
    // Income has no budget: the switch hides the field and empties both texts at once, before
    // anything is stored.
    choose(dialog, kExpense, kIncome, kIncome);
    EXPECT_FALSE(shown(dialog, kBudget));
    EXPECT_EQ(text(dialog, kBudgetLabel), "");
    EXPECT_EQ(text(dialog, kMonthExpenses), "");
}

TEST_F(CategoryDialogTest, EachRefusalNamesItsFaultFocusesItsFieldAndStoresNothing) {
    struct Case {
        const char* what;
        const char* name;
        const char* budgetText;
        const char* message;
        int focus;
    };
    // Simple and major categories share one set of names, so both Food and House collide. An empty
    // budget is refused and not read as zero.
    const Case cases[] = {
        {"no name", "", "10.00", "Category Name Missing", kName},
        {"like a simple one", "Food", "10.00", "Duplicate Category Name", kName},
        {"like a major one", "House", "10.00", "Duplicate Category Name", kName},
        {"empty budget", "Travel", "", "Invalid Budget Value", kBudget},
        {"bad budget", "Travel", "ten", "Invalid Budget Value", kBudget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts_->clear();
        Category category;
        HWND dialog = open("VARNOLT_CATEGORY", CATPROC, &category);
        setText(dialog, kName, c.name);
        setText(dialog, kBudget, c.budgetText);
        command(dialog, IDOK);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(focusedId(), c.focus);
        EXPECT_FALSE(ended(dialog));
        EXPECT_STREQ(category.name, "");
        EXPECT_FALSE(budget().modified);
        DestroyWindow(dialog);
    }
}

TEST_F(CategoryDialogTest, IncomeIsStoredWithoutLookingAtTheBudget) {
    Category category;
    // A nonzero starting value, so the check after OK can tell that the budget was neither parsed
    // from the nonsense text nor reset to zero.
    category.monthlyBudget = DollarAmount(500);
    HWND dialog = open("VARNOLT_CATEGORY", CATPROC, &category);
    setText(dialog, kName, "Gifts");
    setText(dialog, kDescription, "From family");
    choose(dialog, kExpense, kIncome, kIncome);
    setText(dialog, kBudget, "nonsense");
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog));
    EXPECT_EQ(category.kind, CategoryBase::kIncome);
    EXPECT_EQ(category.monthlyBudget, DollarAmount(500));
    EXPECT_STREQ(category.name, "Gifts");
    EXPECT_STREQ(category.descriptionText, "From family");
    EXPECT_TRUE(budget().modified);
}

TEST_F(CategoryDialogTest, ChosenIconIsStoredAndShownSelectedWhenReopened) {
    HWND dialog = open("VARNOLT_CATEGORY", CATPROC, food_);
    const std::vector<std::string> icons = lines(dialog, kIcon);
    // The built-in codes run from 1 to 9 and then from A to O: 9 + 15 = 24 lines.
    ASSERT_EQ(icons.size(), 24u);
    EXPECT_EQ(icons.front(), " &1");
    EXPECT_EQ(icons.back(), " &O");
    EXPECT_EQ(SendDlgItemMessage(dialog, kIcon, CB_GETCURSEL, 0, 0), -1);
    // Starting at -1 makes the search begin at the first line; a line matches when it begins with
    // the given text.
    SendDlgItemMessage(dialog, kIcon, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(" &C"));
    setText(dialog, kBudget, "150");
    command(dialog, IDOK);
    ASSERT_TRUE(ended(dialog));
    EXPECT_EQ(food_->iconCode, 'C');
    EXPECT_EQ(food_->monthlyBudget, DollarAmount(15000));

    HWND again = open("VARNOLT_CATEGORY", CATPROC, food_);
    EXPECT_EQ(text(again, kIcon), " &C");
}

TEST_F(CategoryDialogTest, CancelLeavesTheCategoryAsItWas) {
    HWND dialog = open("VARNOLT_CATEGORY", CATPROC, food_);
    setText(dialog, kName, "Groceries");
    choose(dialog, kExpense, kIncome, kIncome);
    command(dialog, IDCANCEL);
    EXPECT_TRUE(ended(dialog));
    EXPECT_STREQ(food_->name, "Food");
    EXPECT_EQ(food_->kind, CategoryBase::kExpense);
    EXPECT_FALSE(budget().modified);
}

TEST_F(CategoryDialogTest, MajorCategoryListsTheOtherCategoriesOfItsKind) {
    // The cast holds because SetUp creates House as a MajorCategory; the null check comes before
    // the pointer is used.
    auto* house = static_cast<MajorCategory*>(budget().categories.findByKey("House"));
    ASSERT_NE(house, nullptr);
    house->addSub(food_->id);
    HWND dialog = open("VARNOLT_MAJOR_CATEGORY", CATPROC, house);
    EXPECT_EQ(lines(dialog, kMembers), (std::vector<std::string>{"Food"}));
    EXPECT_EQ(SendDlgItemMessage(dialog, kMembers, LB_GETSEL, 0, 0), 1);
    choose(dialog, kExpense, kIncome, kIncome);
    EXPECT_EQ(lines(dialog, kMembers), (std::vector<std::string>{"Salary"}));
    // Changing the kind refills the list, and the old membership is not carried over.
    EXPECT_EQ(SendDlgItemMessage(dialog, kMembers, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(CategoryDialogTest, MajorCategoryTakesOneToTwentyMembers) {
    // With Food this makes 22 expense lines, enough to go one past the limit of 20.
    addExpenseCategories(21);
    struct Case {
        int selected;
        const char* message;
    };
    // A null message marks the accepted count.
    const Case cases[] = {{0, "Sub-Categories not selected"},
                          {21, "Too Many Sub-Categories selected"},
                          {20, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        prompts_->clear();
        MajorCategory major;
        HWND dialog = open("VARNOLT_MAJOR_CATEGORY", CATPROC, &major);
        setText(dialog, kName, "Everything");
        setText(dialog, kBudget, "0");
        // The 21 numbered categories come first, Food after them.
        selectLines(dialog, kMembers, 0, c.selected);
        command(dialog, IDOK);
        if (c.message) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(focusedId(), kMembers);
            EXPECT_EQ(major.subCount(), 0);
        } else {
            EXPECT_TRUE(ended(dialog));
            ASSERT_EQ(major.subCount(), 20);
            // Members keep the order of the list: index 0 is C01 and index 19 is C20, so the
            // selection stopped before C21.
            EXPECT_STREQ(budget().findCategory(major.subId(0))->name, "C01");
            EXPECT_STREQ(budget().findCategory(major.subId(19))->name, "C20");
        }
        DestroyWindow(dialog);
    }
}

} // namespace
