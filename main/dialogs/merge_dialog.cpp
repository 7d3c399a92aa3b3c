/*
 * Merges several categories of one kind into a new one. The dialog lists the candidates for the
 * chosen kind, and accept() gathers the fields and selected lines into a MergeRequest, has
 * checkMerge() judge it and only then calls mergeCategories(). The kind held in MergeState must
 * match both the radio buttons and the listed categories, because the request takes it from there.
 */
#include "main/dialogs/merge_dialog.h"

#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/category.h"
#include "main/document/category_merge.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace merge_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_CAT_MERGE");
constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

struct MergeState final : ProgramDialog {
    explicit MergeState(HWND hwnd)
        : ProgramDialog(hwnd), icons(&dialog, kIcon), categories(&dialog, kCategories) {}
    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    RecordListControl icons;
    RecordListControl categories;
    std::int16_t kind = CategoryBase::kExpense;
};

// Refilling drops the selection along with the old lines, so a request cannot mix categories of
// both kinds.
void fillCategories(MergeState& state, std::int16_t kind) {
    state.kind = kind;
    state.categories.clear();
    for (Category* category : mergeCandidates(kind))
        state.categories.addText(category->listText().c_str());
}

void accept(HWND dialog, MergeState& state) {
    MergeRequest request;
    // The size counts the terminator, hence the -1; open() sets the same limit on the edit
    // control.
    request.name = controlText(dialog, kName, CategoryBase::kNameSize - 1);
    request.description = controlText(dialog, kDescription, CategoryBase::kDescriptionSize - 1);
    request.kind = state.kind;
    const int icon = state.icons.selectedIndex();
    // No selected icon gives code 0. Otherwise the code is read back from the line's text, so "
    // &A" gives 'A'.
    request.iconCode = icon < 0 ? 0 : iconCodeOfItem(state.icons.textAt(icon));
    const int lines = state.categories.count();
    // The lines are only a part of the budget's categories, so line i is not category i.
    // recordAt() therefore finds the record by its text, and a line without a record is skipped.
    for (int i = 0; i < lines; ++i)
        if (state.categories.isSelected(i))
            if (BudgetRecord* category = state.categories.recordAt(budget().categories, i))
                request.selectedIds.push_back(category->id);

    const MergeProblem problem = checkMerge(request);
    // Message 0 means the request is acceptable. Otherwise the dialog stays open with the entries
    // intact, and the user is sent to the control at fault.
    if (problem.message != 0) {
        refuse(dialog, problem.message, problem.focusControl);
        return;
    }
    // The dialog closes with 1 only when the merge went through; if not, it stays open for another
    // try.
    if (mergeCategories(request, helpOwner(dialog)))
        EndDialog(dialog, 1);
}

} // namespace

bool MergeState::open() {
    const HWND hdlg = hwnd();
    SendDlgItemMessage(hdlg, kName, EM_LIMITTEXT, CategoryBase::kNameSize - 1, 0);
    SendDlgItemMessage(hdlg, kDescription, EM_LIMITTEXT, CategoryBase::kDescriptionSize - 1, 0);
    fillIconList(icons);
    // The checked button and the list filled next must agree, since command() refills only on a
    // change of kind.
    CheckRadioButton(hdlg, kExpense, kIncome, kExpense);
    fillCategories(*this, CategoryBase::kExpense);
    return true;
}

bool MergeState::command(int id, WORD, HWND) {
    switch (id) {
    case kExpense:
    case kIncome: {
        const std::int16_t chosen = id == kExpense ? CategoryBase::kExpense : CategoryBase::kIncome;
        // Clicking the button that is already chosen must not refill the list, or the user's
        // selection would be lost.
        if (chosen != kind)
            fillCategories(*this, chosen);
        return true;
    }
    case IDOK:
        accept(hwnd(), *this);
        return true;
    default:
        return false;
    }
}

BOOL CATMERGEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makePlain<MergeState>);
}

void installMergeCommand() {
    shell().commands[cmd::kMergeCategories] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_CAT_MERGE", frame().window, CATMERGEPROC);
    };
}
