#include "main/dialogs/reconciliation_dialog.h"

#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/record_list_control.h"
#include "main/dialogs/select_dialog.h"
#include "main/document/account.h"
#include "main/document/message_table.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/reconciliation.h"
#include "main/document/transaction.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace reconciliation_ids;

namespace {

constexpr int kHelpContext = 22;
constexpr int kButtons[] = {kReconcile, kClose, kView, kHelpButton};
constexpr int kFirstReconcileCommand = 100;

struct ReconcileState {
    Account* account = nullptr;
    std::unique_ptr<WinDialog> dialog;
    std::unique_ptr<RecordListControl> lines;
};

DialogStates<ReconcileState>& states() {
    static DialogStates<ReconcileState> open;
    return open;
}

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

void fillCheques(ReconcileState& state) {
    state.lines->clear();
    for (const Transaction* cheque : outstandingCheques(*state.account))
        state.lines->addText(chequeLine(*cheque).c_str());
}

void reconcile(ReconcileState& state) {
    const int index = state.lines->selectedIndex();
    if (index < 0 || !reconcileCheque(*state.account, index))
        return;
    state.lines->remove(index);
}

void view(HWND dialog, ReconcileState& state) {
    const int index = state.lines->selectedIndex();
    const std::vector<Transaction*> cheques = outstandingCheques(*state.account);
    if (index < 0 || index >= static_cast<int>(cheques.size()))
        return;
    Transaction& cheque = *cheques[static_cast<std::size_t>(index)];
    if (cheque.edit(helpOwner(dialog)) && cheque.inList())
        relistRecord(cheque, budget().transactions);
    // The lines follow what the transaction dialog changed (a cheque cleared there, a new
    // number or amount), so that line i is still the i-th outstanding cheque.
    fillCheques(state);
}

bool openReconciliation(HWND dialog, ReconcileState& state, LPARAM parameter) {
    state.account = reinterpret_cast<Account*>(parameter);
    if (!state.account)
        return false;
    state.lines = std::make_unique<RecordListControl>(state.dialog.get(), kCheques);
    fillCheques(state);
    SetDlgItemText(dialog, kAccountName, state.account->name);
    return true;
}

void reconciliationCommand(HWND dialog, ReconcileState& state, int id, WORD code, HWND control) {
    switch (id) {
    case kCheques:
        // The list shares its id with Cancel: Esc and the close box come without a control.
        if (!control)
            EndDialog(dialog, 0);
        else if (code == LBN_DBLCLK)
            reconcile(state);
        return;
    case kReconcile:
        reconcile(state);
        return;
    case kView:
        view(dialog, state);
        return;
    case kClose:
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

BOOL RECONPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr DialogHandlers<ReconcileState> kHandlers = {
        openReconciliation, reconciliationCommand, [](const ReconcileState&) { return kTraits; }};
    return dispatchDialog(states(), kHandlers, dialog, message, wParam, lParam);
}

void installReconcileCommand() {
    shell().commands[kFirstReconcileCommand] = [](FrameWindow&, int command) {
        int n = command - kFirstReconcileCommand;
        for (BudgetRecord* record : budget().accounts) {
            auto* account = dynamic_cast<Account*>(record);
            if (!account || account->kind != Account::kBank || n-- > 0)
                continue;
            DialogBoxParam(shell().resources, "VARNOLT_RECON", frame().window, RECONPROC,
                           reinterpret_cast<LPARAM>(account));
            return;
        }
    };
}
