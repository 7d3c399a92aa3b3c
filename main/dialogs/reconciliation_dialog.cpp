/*
 * Ticks off the outstanding cheques of one bank account. The Reconcile commands find the account
 * and pass it as the creation parameter; the dialog then shows one line per cheque and works on
 * the selected one. No record is kept with a line: its number is the cheque's position in
 * outstandingCheques(), so each change to the cheques must be followed by the same change to the
 * lines.
 */
#include "main/dialogs/reconciliation_dialog.h"

#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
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

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_RECON");
constexpr int kButtons[] = {kReconcile, kClose, kView, kHelpButton};

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

struct ReconcileState final : ProgramDialog {
    ReconcileState(HWND hwnd, Account& reconciled)
        : ProgramDialog(hwnd), account(&reconciled), lines(&dialog, kCheques) {}
    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    // Not owned; it comes from the budget's account list and must stay there while the dialog is
    // open.
    Account* account;
    RecordListControl lines;
};

void fillCheques(ReconcileState& state) {
    state.lines.clear();
    // Lines are added in the order outstandingCheques() gives them, which is what lets an index
    // stand for a cheque.
    for (const Transaction* cheque : outstandingCheques(*state.account))
        state.lines.addText(chequeLine(*cheque).c_str());
}

void reconcile(ReconcileState& state) {
    const int index = state.lines.selectedIndex();
    // Without a selection, or when the cheque could not be reconciled, the line stays.
    if (index < 0 || !reconcileCheque(*state.account, index))
        return;
    state.lines.remove(index);
}

void view(HWND dialog, ReconcileState& state) {
    const int index = state.lines.selectedIndex();
    const std::vector<Transaction*> cheques = outstandingCheques(*state.account);
    // The cheques are fetched afresh, so the index is checked against their number and not against
    // the lines.
    if (index < 0 || index >= static_cast<int>(cheques.size()))
        return;
    Transaction& cheque = *cheques[static_cast<std::size_t>(index)];
    // inList() is asked after the edit, as only a cheque that is still listed may be relisted.
    // Relisting follows an accepted edit, not a cancelled one.
    if (cheque.edit(helpOwner(dialog)) && cheque.inList())
        relistRecord(cheque, budget().transactions);
    // The lines follow what the transaction dialog changed (a cheque cleared there, a new
    // number or amount), so that line i is still the i-th outstanding cheque.
    fillCheques(state);
}

} // namespace

bool ReconcileState::open() {
    fillCheques(*this);
    SetDlgItemText(hwnd(), kAccountName, account->name);
    return true;
}

bool ReconcileState::command(int id, WORD code, HWND control) {
    const HWND hdlg = hwnd();
    ReconcileState& state = *this;
    switch (id) {
    // A double click on a line acts as Reconcile. Other notifications from the list are taken as
    // handled without doing anything.
    case kCheques:
        // The list shares its id with Cancel: Esc and the close box come without a control.
        if (!control)
            EndDialog(hdlg, 0);
        else if (code == LBN_DBLCLK)
            reconcile(state);
        return true;
    case kReconcile:
        reconcile(state);
        return true;
    case kView:
        view(hdlg, state);
        return true;
    case kClose:
        EndDialog(hdlg, 0);
        return true;
    default:
        return false;
    }
}

BOOL RECONPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makeWithParameter<ReconcileState, Account>);
}

void installReconcileCommand() {
    shell().commands[cmd::kFirstReconcile] = [](FrameWindow&, int command) {
        // The command number carries the account's position: the first Reconcile command gives 0,
        // the next 1.
        int n = command - cmd::kFirstReconcile;
        for (BudgetRecord* record : budget().accounts) {
            auto* account = dynamic_cast<Account*>(record);
            // The order of the tests matters: n counts down only for bank accounts, since the
            // earlier tests skip the others first. With n = 2, two bank accounts are passed and
            // the third is opened. If there are too few, no dialog opens.
            if (!account || account->kind != Account::kBank || n-- > 0)
                continue;
            DialogBoxParam(shell().resources, "VARNOLT_RECON", frame().window, RECONPROC,
                           reinterpret_cast<LPARAM>(account));
            // Ends the walk here, so one command opens one dialog and the account list is not
            // stepped through after it may have changed.
            return;
        }
    };
}
