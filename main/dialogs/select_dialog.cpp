/*
 * Runs the modal list in which the user opens, deletes or, in the report template, changes the
 * settings of the records of one RecordList. openSelectionList hands the caller's SelectParameters
 * to SELECTPROC as the dialog parameter; the SelectState made from them fills the box on opening
 * and then serves its buttons. A line holds no pointer: each action finds its record by the line's
 * text, so box and list have to be changed together. A record that cannot be put back in its list
 * is destroyed, and no pointer to it may be used afterwards.
 */
#include "main/dialogs/select_dialog.h"

#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/budget_file.h"
#include "main/document/budget_record.h"
#include "main/document/message_table.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/shell_state.h"
#include "resources/help/help_contexts.h"

using namespace winsys;
using namespace select_ids;

namespace {

constexpr int kSelectButtons[] = {kSelect, kClose, kDelete, kHelpButton};
constexpr int kReportButtons[] = {kReportSelect, kClose, kDelete, kEdit, kHelpButton};

// Keeps a copy of the parameters, but the caption and the list they point to still belong to the
// caller and have to outlive the dialog.
struct SelectState final : ProgramDialog {
    SelectState(HWND hwnd, const SelectParameters& shown)
        : ProgramDialog(hwnd), parameters(shown),
          lines(std::make_unique<RecordListControl>(&dialog, kList)),
          reportTemplate(GetDlgItem(hwnd, kEdit) != nullptr) {}
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    SelectParameters parameters;
    std::unique_ptr<RecordListControl> lines;
    // The templates are told apart by their controls: a dialog that has control kEdit counts as
    // the report one.
    bool reportTemplate;

    DialogTraits traits() const override {
        DialogTraits t;
        t.helpContext = parameters.helpContext;
        if (reportTemplate)
            t.buttons = kReportButtons;
        else
            t.buttons = kSelectButtons;
        return t;
    }
};

// The selected line's text follows its record's new list text, so that the line still finds
// its record.
void refreshLine(RecordListControl& lines, int index, const BudgetRecord& record) {
    lines.remove(index);
    const int added = static_cast<int>(SendMessage(
        lines.hwnd(), lines.isComboBox() ? CB_INSERTSTRING : LB_INSERTSTRING,
        static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(record.listText().c_str())));
    // A negative result is the control's error code; no line is selected then.
    if (added >= 0)
        lines.select(added);
}

void selectRecord(HWND dialog, SelectState& state) {
    RecordList& list = *state.parameters.list;
    // Index and record are both taken before the edit, because afterwards the record's list text
    // may no longer be that of the line.
    const int index = state.lines->selectedIndex();
    BudgetRecord* record = state.lines->selectedRecord(list);
    if (!record)
        return;
    // While the editor is open the list takes no input, so no second command can change or destroy
    // the record in hand.
    EnableWindow(dialog, FALSE);
    const int changed = record->edit(helpOwner(dialog));
    EnableWindow(dialog, TRUE);
    // After a cancelled edit neither list nor line is touched. When relistRecord returns false the
    // record no longer exists, so only its line is removed and `record` is not used again.
    if (changed && record->inList()) {
        if (relistRecord(*record, list))
            refreshLine(*state.lines, index, *record);
        else
            state.lines->remove(index);
    }
}

void deleteRecord(HWND dialog, SelectState& state) {
    RecordList& list = *state.parameters.list;
    const int index = state.lines->selectedIndex();
    BudgetRecord* record = state.lines->selectedRecord(list);
    if (!record)
        return;
    // Comes before the first change, while the record is still listed and its effect still posted.
    backupIfDue(helpOwner(dialog));
    state.lines->remove(index);
    // Only a list declared as transactions has postings to take back; records of other types, such
    // as memorized ones, are just removed. The reversal reads the record, so it has to come before
    // destroyRecord.
    if (state.parameters.recordType == kTransactionRecord)
        if (auto* transaction = dynamic_cast<Transaction*>(record))
            post(*transaction, true);
    record->removeFrom(list);
    destroyRecord(record);
    budget().modified = true;
}

void editReportSettings(SelectState& state) {
    RecordList& list = *state.parameters.list;
    const int index = state.lines->selectedIndex();
    BudgetRecord* record = state.lines->selectedRecord(list);
    if (!record)
        return;
    // The record is out of the list while hook(1) may change what it is sorted by, and goes back
    // in even when nothing changed.
    record->removeFrom(list);
    const int changed = record->hook(1);
    // No list holds the record at this point, so after a failed insert it has to be destroyed here
    // and its line removed.
    if (!record->insertInto(list)) {
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        state.lines->remove(index);
        destroyRecord(record);
        return;
    }
    if (changed)
        refreshLine(*state.lines, index, *record);
}

} // namespace

bool SelectState::open() {
    if (!parameters.list)
        return false;
    WaitCursor wait;
    if (parameters.caption)
        SetWindowText(hwnd(), parameters.caption);
    // Filter and id narrow the lines shown: viewTransactionsOf for account 7 passes filter 1 and
    // id 7, while the View commands leave both at 0.
    lines->fill(*parameters.list, 0, parameters.filter, parameters.id);
    return true;
}

bool SelectState::command(int id, WORD code, HWND control) {
    const HWND hdlg = hwnd();
    SelectState& state = *this;
    switch (id) {
    case kList:
        // The list shares its id with Cancel: Esc and the close box come without a control.
        if (!control)
            EndDialog(hdlg, 0);
        else if (code == LBN_DBLCLK)
            selectRecord(hdlg, state);
        return true;
    case kSelect:
    case kReportSelect:
        selectRecord(hdlg, state);
        return true;
    case kDelete:
        deleteRecord(hdlg, state);
        return true;
    case kEdit:
        if (state.reportTemplate)
            editReportSettings(state);
        return true;
    case kClose:
        EndDialog(hdlg, 0);
        return true;
    default:
        return false;
    }
}

BOOL SELECTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<SelectState, const SelectParameters>);
}

// Removing and inserting again sorts the record by its present key. After false the caller may not
// touch `record`, which is a dangling reference by then.
bool relistRecord(BudgetRecord& record, RecordList& list) {
    record.removeFrom(list);
    if (record.insertInto(list))
        return true;
    // A record that cannot be listed again leaves the budget, as a new one would have been
    // refused; a transaction's effect goes with it.
    if (auto* transaction = dynamic_cast<Transaction*>(&record))
        post(*transaction, true);
    showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
    destroyRecord(&record);
    return false;
}

// DialogBoxParam returns only when the dialog has closed, so `parameters` can be a local variable
// of the caller.
int openSelectionList(HWND owner, const char* templateName, const SelectParameters& parameters) {
    DialogBoxParam(shell().resources, templateName, owner, SELECTPROC,
                   reinterpret_cast<LPARAM>(&parameters));
    return 0;
}

// The filter only chooses the lines. Edits and deletions still work on the budget's whole
// transaction list.
void viewTransactionsOf(HWND owner, int filter, std::int16_t id) {
    SelectParameters parameters;
    parameters.caption = messages().text(msg::kSelectTransactionTitle);
    parameters.list = &budget().transactions;
    parameters.recordType = kTransactionRecord;
    parameters.helpContext = help_contexts::dialogTopic("VARNOLT_SELECT (transactions)");
    parameters.filter = static_cast<std::int16_t>(filter);
    parameters.id = id;
    openSelectionList(owner, "VARNOLT_SELECT", parameters);
}

// Each handler keeps its own copy of a table row and asks for budget() when the command runs. The
// table therefore names lists by member pointer and holds no address inside a particular budget.
void installSelectionCommands() {
    struct ViewCommand {
        int command;
        const char* templateName;
        int caption;
        RecordList Budget::*list;
        std::int16_t recordType;
        std::int16_t helpContext;
    };
    static constexpr ViewCommand kViews[] = {
        {cmd::kViewAccounts, "VARNOLT_SELECT_OD", msg::kSelectAccountTitle, &Budget::accounts,
         kOldAccountRecord, help_contexts::dialogTopic("VARNOLT_SELECT_OD (accounts)")},
        {cmd::kViewCategories, "VARNOLT_SELECT_OD", msg::kSelectCategoryTitle, &Budget::categories,
         kCategoryRecord, help_contexts::dialogTopic("VARNOLT_SELECT_OD (categories)")},
        {cmd::kViewTransactions, "VARNOLT_SELECT", msg::kSelectTransactionTitle, nullptr,
         kTransactionRecord, help_contexts::dialogTopic("VARNOLT_SELECT (transactions)")},
        {cmd::kRecallTransaction, "VARNOLT_SELECT", msg::kSelectMemorizedTitle,
         &Budget::memorizedTransactions, kMemorizedRecord,
         help_contexts::dialogTopic("VARNOLT_SELECT (memorized transactions)")},
        {cmd::kViewFuture, "VARNOLT_SELECT", msg::kSelectFutureTitle, &Budget::futureTransactions,
         kFutureRecord, help_contexts::dialogTopic("VARNOLT_SELECT (future transactions)")},
    };
    for (const ViewCommand& view : kViews)
        shell().commands[view.command] = [view](FrameWindow&, int) {
            SelectParameters parameters;
            parameters.caption = messages().text(view.caption);
            // The transactions list is a list of its own kind, not a plain member pointer.
            parameters.list = view.list ? &(budget().*view.list) : &budget().transactions;
            parameters.recordType = view.recordType;
            parameters.helpContext = view.helpContext;
            openSelectionList(frame().window, view.templateName, parameters);
        };
}
