/*
 * Lets the user edit one budget category, either a simple one or a major one that groups others.
 * The record's type is read once when the state is built, and only a major category gets the
 * member list. Choosing expense or income swaps the budget fields and refills that list with
 * categories of the same kind. On OK, accept reads the controls back, refuses unusable entries
 * with a message, and otherwise updates the record, marks the budget as modified and closes with
 * 1.
 */
#include "main/dialogs/category_dialog.h"

#include <memory>
#include <string>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/dialogs/select_dialog.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/program_state.h"

using namespace winsys;
using namespace category_ids;

namespace {

constexpr int kSimpleHelp = help_contexts::dialogTopic("VARNOLT_CATEGORY");
constexpr int kMajorHelp = help_contexts::dialogTopic("VARNOLT_MAJOR_CATEGORY");
constexpr int kButtons[] = {IDOK, IDCANCEL, kView, kHelpButton};
constexpr int kAmountChars = 9;

// Strings of the message table.

struct CategoryState final : ProgramDialog {
    // `members` stays null for a simple category, so code that uses the list must test `major`
    // first, as fillMembers, fillFields and accept do.
    CategoryState(HWND hwnd, CategoryBase& edited)
        : ProgramDialog(hwnd), category(&edited),
          major(edited.recordType() == kMajorCategoryRecord), icons(&dialog, kIcon) {
        if (major)
            members = std::make_unique<RecordListControl>(&dialog, kMembers);
    }
    DialogTraits traits() const override {
        DialogTraits t;
        t.helpContext = major ? kMajorHelp : kSimpleHelp;
        t.buttons = kButtons;
        return t;
    }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    // Not owned: the caller's record, changed in place.
    CategoryBase* category;
    bool major;
    RecordListControl icons;
    std::unique_ptr<RecordListControl> members;
};

std::string amountText(DollarAmount amount) {
    char text[DollarAmount::kTextSize] = {};
    amount.AmountChar(text);
    return text;
}

// The member list of a major category: the categories of `kind`, without the category itself.
void fillMembers(CategoryState& state, std::int16_t kind) {
    if (!state.major)
        return;
    // Emptied first because each choice of kind fills the list again; selections made before are
    // lost with the old lines.
    state.members->clear();
    state.members->fill(budget().categories, kind);
    // A major category must not become a member of itself. It is looked up by its list text, and a
    // negative index means that it is not among the lines, as for a category of the other kind.
    const int self = state.members->find(state.category->listText());
    if (self >= 0)
        state.members->remove(self);
}

// Shows the budget stored in the record. Switching to income and back therefore replaces a typed
// but unsaved budget with the stored one.
void showExpense(HWND dialog, CategoryState& state) {
    showControl(dialog, kBudget, true);
    SetDlgItemText(dialog, kBudgetLabel, messages().text(msg::kMonthlyBudgetLabel));
    SetDlgItemText(dialog, kBudget, amountText(state.category->monthlyBudget).c_str());
    const std::string expenses =
        messages().text(msg::kMonthExpensesLabel) + amountText(state.category->monthExpenses());
    SetDlgItemText(dialog, kMonthExpenses, expenses.c_str());
}

// The hidden budget field keeps its text; accept reads it only while kExpense is checked.
void showIncome(HWND dialog) {
    showControl(dialog, kBudget, false);
    SetDlgItemText(dialog, kBudgetLabel, "");
    SetDlgItemText(dialog, kMonthExpenses, "");
}

void fillFields(HWND dialog, CategoryState& state) {
    CategoryBase& category = *state.category;
    // A record without a kind starts as an expense, so the choice below and the radio buttons
    // agree.
    if (category.kind == 0)
        category.kind = CategoryBase::kExpense;
    SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, CategoryBase::kNameSize - 1, 0);
    SendDlgItemMessage(dialog, kDescription, EM_LIMITTEXT, CategoryBase::kDescriptionSize - 1, 0);
    SendDlgItemMessage(dialog, kBudget, EM_LIMITTEXT, kAmountChars, 0);
    SetDlgItemText(dialog, kName, category.name);
    SetDlgItemText(dialog, kDescription, category.descriptionText);
    // Must come before showExpense, which displays the month's expenses from the same record.
    category.rollMonth();

    if (category.kind == CategoryBase::kExpense) {
        showExpense(dialog, state);
        CheckRadioButton(dialog, kExpense, kIncome, kExpense);
        fillMembers(state, CategoryBase::kExpense);
    } else {
        showIncome(dialog);
        CheckRadioButton(dialog, kExpense, kIncome, kIncome);
        fillMembers(state, CategoryBase::kIncome);
    }

    fillIconList(state.icons);
    // Code 0 means no icon and leaves the list without a selection; accept stores 0 again when
    // nothing is selected.
    if (category.iconCode)
        state.icons.selectText(iconItemText(category.iconCode));

    // Runs after fillMembers, since only lines already in the list can be selected. Ids that no
    // longer lead to a category are passed over.
    if (state.major)
        for (int i = category.subCount() - 1; i >= 0; --i)
            if (CategoryBase* member = budget().findCategory(category.subId(i)))
                state.members->selectText(member->listText());
}

void accept(HWND dialog, CategoryState& state) {
    CategoryBase& category = *state.category;
    const std::string name = controlText(dialog, kName, CategoryBase::kNameSize - 1);
    if (name.empty()) {
        refuse(dialog, msg::kCategoryNameMissing, kName);
        return;
    }
    int selectedMembers = 0;
    if (state.major) {
        // A major category needs at least one member and can hold kMaxSubs. Checking the count
        // here means that the loop at the end never adds more than that.
        selectedMembers = state.members->selectedCount();
        if (selectedMembers == 0) {
            refuse(dialog, msg::kNoSubCategories, kMembers);
            return;
        }
        if (selectedMembers > MajorCategory::kMaxSubs) {
            refuse(dialog, msg::kTooManySubCategories, kMembers);
            return;
        }
    }
    // The category itself is left out of the search, or keeping its name would count as a
    // duplicate.
    if (budget().categories.findOther(name.c_str(), nullptr, &category)) {
        refuse(dialog, msg::kDuplicateCategoryName, kName);
        return;
    }
    const int icon = state.icons.selectedIndex();
    category.iconCode = icon < 0 ? 0 : iconCodeOfItem(state.icons.textAt(icon));

    // Only an expense has its budget checked and stored. For an income the budget already in the
    // record stays as it is.
    if (IsDlgButtonChecked(dialog, kExpense)) {
        // An empty field is no budget at all, not a budget of 0.
        const std::string budgetText = controlText(dialog, kBudget, kAmountChars);
        DollarAmount monthlyBudget;
        if (budgetText.empty() || !monthlyBudget.CvtDollarAmount(budgetText.c_str())) {
            refuse(dialog, msg::kInvalidBudget, kBudget);
            return;
        }
        backupIfDue(helpOwner(dialog));
        category.monthlyBudget = monthlyBudget;
        category.kind = CategoryBase::kExpense;
    } else {
        backupIfDue(helpOwner(dialog));
        category.kind = CategoryBase::kIncome;
    }
    category.setName(name.c_str());
    category.setDescription(
        controlText(dialog, kDescription, CategoryBase::kDescriptionSize - 1).c_str());

    if (state.major) {
        category.clearSubs();
        int added = 0;
        const int lines = state.members->count();
        for (int i = 0; i < lines && added < selectedMembers; ++i) {
            if (!state.members->isSelected(i))
                continue;
            if (BudgetRecord* member = state.members->recordAt(budget().categories, i)) {
                category.addSub(member->id);
                ++added;
            }
        }
    }
    // Set before the dialog closes, so the budget counts as changed by the time the caller sees
    // the result 1.
    budget().modified = true;
    EndDialog(dialog, 1);
}

bool CategoryState::open() {
    fillFields(hwnd(), *this);
    return true;
}

// The result says whether the id was handled here; IDCANCEL and the help button go back to the
// caller.
bool CategoryState::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    CategoryState& state = *this;
    switch (id) {
    // Both kind buttons refill the member list, since a major category groups only categories of
    // its own kind.
    case kExpense:
        showExpense(hdlg, state);
        fillMembers(state, CategoryBase::kExpense);
        return true;
    case kIncome:
        showIncome(hdlg);
        fillMembers(state, CategoryBase::kIncome);
        return true;
    case kView:
        // With id 0 there is nothing to look transactions up by; the press still counts as
        // handled.
        if (state.category->id != 0)
            // Owned by this hdlg, which stays disabled while the list is open.
            viewTransactionsOf(hdlg, 2, state.category->id);
        return true;
    case IDOK:
        accept(hdlg, state);
        return true;
    default:
        return false;
    }
}

} // namespace

// Serves simple and major categories alike, because the state takes the difference from the record
// it is given.
BOOL CATPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<CategoryState, CategoryBase>);
}
