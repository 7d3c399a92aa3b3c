/*
 * Edits a future transaction in a dialog built on the shared transaction fields.
 * openFutureDialog() passes the record as the creation parameter, FUTURETRANSPROC recovers it and
 * makes the FutureDialog, and open() shows a copy with blanks filled from the last entry. On OK,
 * accept() reads the fields into another copy and writes to the record once all checks have
 * passed. Cancel or a refused field therefore leaves the caller's record as it was.
 */
#include "main/dialogs/future_dialog.h"

#include <memory>
#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/transaction_dialog.h"
#include "main/dialogs/transaction_fields.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace trans_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_FUTURE_TRANS");
// The record creation helper's type of a future transaction.
constexpr int kFutureType = 6;
constexpr int kButtons[] = {IDOK, IDCANCEL, kCopy, kPaste, kHelpButton};
const DialogTraits kTraits{kHelpContext, kButtons, {}};

class FutureDialog final : public TransactionFields {
public:
    FutureDialog(HWND hdlg, FutureTransaction& record) : TransactionFields(hdlg), edited(record) {}

    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    void accept();

    // The caller's record, held by reference, so it must outlive the dialog.
    FutureTransaction& edited;

protected:
    // A transfer has no payee here.
    void kindShown(int kind) override {
        const bool show = kind != TransactionBase::kTransfer;
        showControl(dialog.hwnd, kPayeeLabel, show);
        showControl(dialog.hwnd, kPayee, show);
    }

private:
    int checkedRecurrence() const;
};

bool FutureDialog::open() {
    // Defaults are put into this copy, so opening the dialog and cancelling it does not alter the
    // record.
    FutureTransaction shown(edited);
    const EntryMemory& memory = futureDialogMemory();
    // Remembered values fill only what is empty or zero, so an existing record keeps its own.
    // Without a remembered date, today is shown, which accept() will refuse until it is changed to
    // a later day.
    if (shown.date.empty())
        shown.date = memory.lastDate.empty() ? today() : memory.lastDate;
    if (shown.accountId == 0)
        shown.accountId = memory.lastAccountId;
    if (shown.categoryId == 0)
        shown.categoryId = memory.lastCategoryId;
    fill(shown, false);
    const int recurrence = shown.recurrence();
    // The radio buttons must have consecutive ids in recurrence order: recurrence 1 checks the
    // kDaily button and 2 the one after it. A value outside the range checks none.
    if (recurrence >= FutureTransaction::kDaily && recurrence <= FutureTransaction::kOnce)
        CheckRadioButton(dialog.hwnd, kDaily, kOnce, kDaily + recurrence - 1);
    return true;
}

// The inverse of the mapping in open(). The loop stops at kMonthly, and kOnce is the answer when
// none of those buttons is checked.
int FutureDialog::checkedRecurrence() const {
    for (int recurrence = FutureTransaction::kDaily; recurrence <= FutureTransaction::kMonthly;
         ++recurrence)
        if (IsDlgButtonChecked(dialog.hwnd, kDaily + recurrence - 1) == BST_CHECKED)
            return recurrence;
    return FutureTransaction::kOnce;
}

void FutureDialog::accept() {
    Budget& b = budget();
    FutureTransaction work(edited);
    // The date is read here because the description check below needs it. The tests stop at the
    // first failure, so later fields are not read.
    if (!readAccount(work) || !readCategory(work) || !readDate(work.date))
        return;
    const int kind = checkedKind();
    std::string description;
    std::string payee;
    // Future descriptions are unique on their date whatever ALLOWDUPS says.
    if (!readAmount(work.amount) ||
        !readDescription(description, &b.futureTransactions, &work.date, &edited) ||
        !readPayee(kind, payee))
        return;
    // The date must lie after today; today itself is refused as well.
    if (work.date.CompareDate(today()) <= 0) {
        refuse(dialog.hwnd, msg::kDateNotLater, kDate);
        return;
    }
    work.setDescription(description.c_str());
    work.setPayee(payee.c_str());
    work.kind = static_cast<std::int16_t>(kind);
    // The first write to the caller's record, after the last check that can return. The recurrence
    // is then set separately from its buttons.
    edited.copyValuesFrom(work);
    edited.recurrenceCode = static_cast<std::int16_t>(checkedRecurrence());
    b.modified = true;
    EntryMemory& memory = futureDialogMemory();
    memory.lastAccountId = work.accountId;
    memory.lastDate = work.date;
    // A transfer leaves the remembered category alone, so the next entry still offers the one used
    // before it.
    if (kind != TransactionBase::kTransfer)
        memory.lastCategoryId = work.categoryId;
    EndDialog(dialog.hwnd, 1);
}

bool FutureDialog::command(int id, WORD code, HWND) {
    // Commands other than OK go to the shared transaction handling.
    if (id == IDOK) {
        accept();
        return true;
    }
    return sharedCommand(id, code);
}

} // namespace

int openFutureDialog(HWND owner, FutureTransaction& future) {
    // Converted to the base pointer before the cast to an integer, because FUTURETRANSPROC casts
    // back to exactly that type. Passing a FutureTransaction pointer directly could give a wrong
    // address if the base is not at offset zero.
    BudgetRecord* record = &future;
    // Reduces the result to 1 for an accepted record and 0 otherwise, including the -1 Windows
    // returns when the dialog cannot be created.
    return DialogBoxParam(shell().resources, "VARNOLT_FUTURE_TRANS", owner, FUTURETRANSPROC,
                          reinterpret_cast<LPARAM>(record)) == 1
               ? 1
               : 0;
}

HWND newestFutureDialog() {
    return openDialogs().newestWindow<FutureDialog>();
}

BOOL FUTURETRANSPROC(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hdlg, message, wParam, lParam,
                     [](HWND dialog, LPARAM parameter) -> std::unique_ptr<ProgramDialog> {
                         // The checked cast gives null for a null parameter or a record of another
                         // type, and the engine then ends the dialog with 0.
                         auto* future = dynamic_cast<FutureTransaction*>(
                             reinterpret_cast<BudgetRecord*>(parameter));
                         if (!future)
                             return nullptr;
                         return std::make_unique<FutureDialog>(dialog, *future);
                     });
}

void installFutureCommands() {
    // New records go through createRecord() with the budget's future list and the frame as owner
    // window.
    shell().commands[cmd::kNewFuture] = [](FrameWindow& frameWindow, int) {
        createRecord(kFutureType, budget().futureTransactions, frameWindow.hwnd);
    };
}
