/*
 * Connects template names and menu commands to the dialogs that serve them. installDialogs() sets
 * the document's editRecord hook to openRecordTemplate(), which finds the dialog procedure by
 * template name, and then lets each dialog module register its own commands. The commands for new
 * accounts and categories are registered here and go through createRecord().
 */
#include "main/dialogs/install.h"

#include <cstring>

#include "main/dialogs/account_dialog.h"
#include "main/dialogs/category_dialog.h"
#include "main/dialogs/consolidation_dialog.h"
#include "main/dialogs/future_dialog.h"
#include "main/dialogs/icon_dialogs.h"
#include "main/dialogs/merge_dialog.h"
#include "main/dialogs/reconciliation_dialog.h"
#include "main/dialogs/select_dialog.h"
#include "main/dialogs/transaction_dialog.h"
#include "main/document/budget_record.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;

namespace {

// The procedure of each template that a record's dialog is opened with. One line per
// template; the transaction dialogs add theirs here.
struct RecordTemplate {
    const char* name;
    DLGPROC proc;
};

// Names are matched exactly, including case. Both category templates share CATPROC, so a template
// needs its own line even when its procedure is already listed.
constexpr RecordTemplate kRecordTemplates[] = {
    {"VARNOLT_ACCOUNT", ACCTPROC},
    {"VARNOLT_CATEGORY", CATPROC},
    {"VARNOLT_MAJOR_CATEGORY", CATPROC},
    {"VARNOLT_TRANS", TRANSPROC},
    {"VARNOLT_FUTURE_TRANS", FUTURETRANSPROC},
};

// Account New, Category New and Major: the creation helper opens the dialog on an empty record
// and lists it on OK.
void installRecordCommands() {
    struct NewCommand {
        int command;
        int recordType;
    };
    static constexpr NewCommand kNew[] = {{cmd::kNewAccount, kOldAccountRecord},
                                          {cmd::kNewCategory, kCategoryRecord},
                                          {cmd::kNewMajorCategory, kMajorCategoryRecord}};
    // Each handler captures its own copy of the pair, so it keeps the right record type after the
    // loop has moved on.
    for (const NewCommand& entry : kNew)
        shell().commands[entry.command] = [entry](FrameWindow&, int) {
            // Simple and major categories go into the same list; only accounts have another. The
            // list is chosen when the command runs, from the budget current at that moment.
            RecordList& list =
                entry.recordType == kOldAccountRecord ? budget().accounts : budget().categories;
            createRecord(entry.recordType, list, frame().window);
        };
}

} // namespace

int openRecordTemplate(HWND owner, const char* templateName, BudgetRecord& record) {
    if (!templateName)
        return 0;
    for (const RecordTemplate& entry : kRecordTemplates)
        if (std::strcmp(entry.name, templateName) == 0) {
            // The record's address travels as the creation parameter. The dialog is modal, so the
            // record has to stay alive only until this call returns.
            const int result = DialogBoxParam(shell().resources, entry.name, owner, entry.proc,
                                              reinterpret_cast<LPARAM>(&record));
            // Anything but 1 counts as Cancel, including the -1 that DialogBoxParam gives when the
            // dialog cannot be created.
            return result == 1 ? 1 : 0;
        }
    return 0;
}

void installDialogs() {
    dialogs().editRecord = openRecordTemplate;
    installSelectionCommands();
    installRecordCommands();
    installConsolidationCommand();
    installMergeCommand();
    installReconcileCommand();
    installIconCommands();
    installTransactionCommands();
    installFutureCommands();
}
