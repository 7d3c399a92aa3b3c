#include "main/dialogs/merge_dialog.h"

#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/category.h"
#include "main/document/category_merge.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace merge_ids;

namespace {

constexpr int kHelpContext = 40;
constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};

struct MergeState {
    std::unique_ptr<WinDialog> dialog;
    std::unique_ptr<RecordListControl> icons;
    std::unique_ptr<RecordListControl> categories;
    std::int16_t kind = CategoryBase::kExpense;
};

DialogStates<MergeState>& states() {
    static DialogStates<MergeState> open;
    return open;
}

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

void fillCategories(MergeState& state, std::int16_t kind) {
    state.kind = kind;
    state.categories->clear();
    for (Category* category : mergeCandidates(kind))
        state.categories->addText(category->listText().c_str());
}

void accept(HWND dialog, MergeState& state) {
    MergeRequest request;
    request.name = controlText(dialog, kName, CategoryBase::kNameSize - 1);
    request.description = controlText(dialog, kDescription, CategoryBase::kDescriptionSize - 1);
    request.kind = state.kind;
    const int icon = state.icons->selectedIndex();
    request.iconCode = icon < 0 ? 0 : iconCodeOfItem(state.icons->textAt(icon));
    const int lines = state.categories->count();
    for (int i = 0; i < lines; ++i)
        if (state.categories->isSelected(i))
            if (BudgetRecord* category = state.categories->recordAt(budget().categories, i))
                request.selectedIds.push_back(category->id);

    const MergeProblem problem = checkMerge(request);
    if (problem.message != 0) {
        refuse(dialog, problem.message, problem.focusControl);
        return;
    }
    if (mergeCategories(request, helpOwner(dialog)))
        EndDialog(dialog, 1);
}

bool openMerge(HWND dialog, MergeState& state, LPARAM) {
    state.icons = std::make_unique<RecordListControl>(state.dialog.get(), kIcon);
    state.categories = std::make_unique<RecordListControl>(state.dialog.get(), kCategories);
    SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, CategoryBase::kNameSize - 1, 0);
    SendDlgItemMessage(dialog, kDescription, EM_LIMITTEXT, CategoryBase::kDescriptionSize - 1, 0);
    fillIconList(*state.icons);
    CheckRadioButton(dialog, kExpense, kIncome, kExpense);
    fillCategories(state, CategoryBase::kExpense);
    return true;
}

void mergeCommand(HWND dialog, MergeState& state, int id, WORD, HWND) {
    switch (id) {
    case kExpense:
    case kIncome: {
        const std::int16_t kind = id == kExpense ? CategoryBase::kExpense : CategoryBase::kIncome;
        if (kind != state.kind)
            fillCategories(state, kind);
        return;
    }
    case IDOK:
        accept(dialog, state);
        return;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return;
    case kHelpButton:
        showDialogHelp(dialog, kHelpContext);
        return;
    default:
        return;
    }
}

} // namespace

BOOL CATMERGEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr DialogHandlers<MergeState> kHandlers = {
        openMerge, mergeCommand, [](const MergeState&) { return kTraits; }};
    return dispatchDialog(states(), kHandlers, dialog, message, wParam, lParam);
}

void installMergeCommand() {
    shell().commands[45] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_CAT_MERGE", frame().window, CATMERGEPROC);
    };
}
