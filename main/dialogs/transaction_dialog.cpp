/*
 * Enters a new transaction or changes a listed one. open shows a copy with defaults filled in; OK
 * and Split run accept, which reads and checks the fields in a working copy, lets the split dialog
 * divide it if asked, takes back the old posting of a listed record and calls commit to post the
 * new values and copy them to the record. Until commit the record keeps its values. The last date,
 * account and category are remembered for the next opening. Memorize stores the fields as a
 * separate record and leaves the dialog open.
 */
#include "main/dialogs/transaction_dialog.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/note_dialog.h"
#include "main/dialogs/split_dialog.h"
#include "main/dialogs/transaction_fields.h"
#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/dates.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/record_list.h"
#include "main/document/text_field.h"
#include "main/document/transaction.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace trans_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_TRANS");
// The record creation helper's type of a transaction.
constexpr int kTransactionType = 3;
constexpr int kButtons[] = {IDOK,  IDCANCEL, kSplit,      kMemorize,   kNote,
                            kCopy, kPaste,   kHelpButton, kNewAccount, kNewCategory};
const DialogTraits kTraits{kHelpContext, kButtons, {}};

class TransactionDialog final : public TransactionFields {
public:
    TransactionDialog(HWND hdlg, Transaction& record) : TransactionFields(hdlg), edited(record) {}
    ~TransactionDialog() override {
        // Parts left by a split that did not end in posting are not the budget's.
        while (BudgetRecord* part = splitParts.first()) {
            part->removeFrom(splitParts);
            destroyRecord(part);
        }
    }

    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    void note();
    void memorize();
    void accept(bool split);

    // The caller's record, given new values in commit alone. Whether it is in a list tells a
    // change from a new entry.
    Transaction& edited;
    // Receives the further rows from the split dialog, not yet posted; commit moves them to the
    // budget's transactions.
    RecordList splitParts;
    // Null until Note is pressed, so that commit can tell an untouched note from one that was
    // emptied.
    std::unique_ptr<TransactionNote> pendingNote;

private:
    // The checks of OK that Memorize shares: amount, description, payee and cheque number,
    // with the kind from the buttons. `duplicates` is the list the description must be new to.
    bool readEntry(TransactionBase& work, const RecordList* duplicates, const Date* date,
                   bool split);
    void commit(Transaction& work, bool split);
};

bool TransactionDialog::open() {
    // The defaults go to the fields only: a listed transaction is changed by OK alone.
    Transaction shown(edited);
    const EntryMemory& memory = transactionDialogMemory();
    // An empty date marks a new entry, and date and time are then set together; a dated
    // transaction keeps its own time. With useLastTranDate on and a last entry of the 3rd, the
    // next one opens with the 3rd and the present time.
    if (shown.date.empty()) {
        shown.date =
            options().useLastTranDate && !memory.lastDate.empty() ? memory.lastDate : today();
        shown.time = timeNow();
    }
    // Id 0 means that none has been chosen yet, so the one remembered from an earlier entry is
    // offered.
    if (shown.accountId == 0)
        shown.accountId = memory.lastAccountId;
    if (shown.categoryId == 0)
        shown.categoryId = memory.lastCategoryId;
    // A new entry without a number (made by New or recalled) is offered the next cheque as
    // one brought from the future transactions is.
    const bool offerNext = shown.checkNumber == 0 ||
                           (!edited.inList() && shown.checkNumber == TransactionBase::kNoCheck);
    fill(shown, offerNext);
    const char* text = edited.note();
    // A null note and an empty one both leave the box unchecked.
    CheckDlgButton(dialog.hwnd, kContainsNote, text && *text ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

void TransactionDialog::note() {
    // The text is taken from the record at the first press only. Pressing Note again shows what
    // was typed before, although the record gets it no earlier than commit.
    if (!pendingNote) {
        // The nothrow form returns null when memory runs out, which the next test turns into a
        // message.
        pendingNote.reset(new (std::nothrow) TransactionNote);
        if (!pendingNote) {
            showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
            return;
        }
        copyText(pendingNote->text, edited.note());
    }
    openNoteDialog(dialog.hwnd, *pendingNote);
    CheckDlgButton(dialog.hwnd, kContainsNote, pendingNote->text[0] ? BST_CHECKED : BST_UNCHECKED);
}

bool TransactionDialog::readEntry(TransactionBase& work, const RecordList* duplicates,
                                  const Date* date, bool split) {
    const int kind = checkedKind();
    std::string description;
    std::string payee;
    if (split) {
        // For a split, amount and description are taken without a refusal here, because checkRows
        // in the split dialog tests its first row itself.
        readTypedEntry(work);
    } else {
        // `edited` goes along so that the record being changed is not taken for a duplicate of
        // itself.
        if (!readAmount(work.amount) || !readDescription(description, duplicates, date, &edited))
            return false;
        work.setDescription(description.c_str());
    }
    // On false `work` may already hold some of the fields; memorize and accept both return then
    // and discard it.
    if (!readPayee(kind, payee) || !readCheckNumber(work.checkNumber))
        return false;
    work.setPayee(payee.c_str());
    work.cleared =
        static_cast<std::int16_t>(IsDlgButtonChecked(dialog.hwnd, kCleared) == BST_CHECKED);
    work.kind = static_cast<std::int16_t>(kind);
    return true;
}

// Works on a copy of its own: nothing is posted, and `edited` and its list stay as they are.
void TransactionDialog::memorize() {
    MemorizedTransaction work;
    work.copyValuesFrom(edited);
    work.date = Date();
    work.time = Time();
    Budget& b = budget();
    // Memorized descriptions are unique whatever ALLOWDUPS says, and dates play no part.
    if (!readEntry(work, &b.memorizedTransactions, nullptr, false) || !readAccount(work) ||
        !readCategory(work))
        return;
    // Placed after the checks and before the first change, so a refused entry does not get this
    // far.
    backupIfDue(frame().window);
    MemorizedTransaction* memorized = b.make<MemorizedTransaction>(work);
    if (!memorized || !memorized->insertInto(b.memorizedTransactions)) {
        // A record that was made but not inserted is in no list and has to be destroyed here; when
        // make itself returned null there is nothing to destroy.
        if (memorized)
            destroyRecord(memorized);
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        return;
    }
    memorized->date = Date();
    b.usePayee(memorized->payee);
    b.modified = true;
}

void TransactionDialog::accept(bool split) {
    Budget& b = budget();
    Transaction work;
    // All reading is done into this copy, so each return before commit leaves the record and its
    // posting as they were.
    work.copyValuesFrom(edited);
    if (!readAccount(work))
        return;
    if (!split) {
        if (!readCategory(work))
            return;
    } else {
        // The split dialog's first row starts from the category shown, if any.
        const BudgetRecord* category = selectedCategory();
        work.categoryId = category ? category->id : 0;
    }
    // The date has to be known before readEntry, whose duplicate test is given work.date.
    if (!readDate(work.date) || !readTime(work.time))
        return;
    // Null means that there is no list in which the description has to be new.
    const RecordList* duplicates = options().allowDups ? nullptr : &b.transactions;
    if (!readEntry(work, duplicates, &work.date, split))
        return;
    Account* account = b.findAccount(work.accountId);
    // A split result other than 1 returns to this dialog with nothing posted. Without a split, an
    // expense on a cash account first has to pass cashFundsAvailable.
    if (split) {
        SplitRequest request{&work, &splitParts, &edited};
        if (openSplitDialog(dialog.hwnd, request) != 1)
            return;
    } else if (account && account->kind == Account::kCash &&
               work.kind == TransactionBase::kExpense &&
               !cashFundsAvailable(*account, work.amount, &edited)) {
        return;
    }
    backupIfDue(frame().window);
    // The old effect has to be taken back while `edited` still holds the old values: changing 50
    // to 70 takes back 50 here, and commit then posts 70. The cheque belongs to the other branch,
    // so changing a listed transaction prints none.
    if (edited.inList()) {
        post(edited, true);
    } else if (options().printChecks && account && account->kind == Account::kBank &&
               work.checkNumber > 0 && account->checkLayout) {
        // One cheque pays the whole split: the first row and the parts made from the others.
        Transaction cheque = work;
        if (split) {
            // Added in 64 bits and then held to the 32-bit range instead of wrapping: 2000000000
            // and 500000000 print as 2147483647. Only the cheque copy gets the sum; `work` keeps
            // the amount of the first row.
            std::int64_t total = work.amount.amount;
            for (const BudgetRecord* part : splitParts)
                total += static_cast<const Transaction*>(part)->amount.amount;
            cheque.amount = DollarAmount(static_cast<std::int32_t>(
                std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max())));
        }
        cheque.printCheck(dialog.hwnd);
    }
    commit(work, split);
    EndDialog(dialog.hwnd, 1);
}

// Must run after the old posting of a listed record has been taken back, or both would count. A
// new `edited` is not put in a list here; the dialog's result of 1 tells the caller that it was
// accepted.
void TransactionDialog::commit(Transaction& work, bool split) {
    Budget& b = budget();
    post(work);
    edited.copyValuesFrom(work);
    b.modified = true;
    b.usePayee(work.payee);
    EntryMemory& memory = transactionDialogMemory();
    // Account and date are remembered from each accepted entry, the category only from one that is
    // neither split nor a transfer.
    memory.lastAccountId = work.accountId;
    memory.lastDate = work.date;
    if (split) {
        while (BudgetRecord* record = splitParts.first()) {
            // makeParts puts nothing but Transaction objects in this list, which the static_cast
            // relies on.
            auto* part = static_cast<Transaction*>(record);
            post(*part);
            part->removeFrom(splitParts);
            if (!part->insertInto(b.transactions)) {
                // Only the part that could not be listed loses its posting and is destroyed; the
                // first row and the other parts stay, and the loop goes on.
                post(*part, true);
                destroyRecord(part);
                showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
            }
        }
    } else if (!work.isTransfer()) {
        memory.lastCategoryId = work.categoryId;
    }
    if (pendingNote) {
        // A note that cannot be stored is reported, but the transaction is posted by now and
        // remains so.
        if (!edited.setNote(pendingNote->text))
            showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        pendingNote.reset();
    }
}

bool TransactionDialog::command(int id, WORD code, HWND) {
    switch (id) {
    case kNewAccount:
        newAccount();
        return true;
    case kNewCategory:
        newCategory();
        return true;
    case kNote:
        note();
        return true;
    case kMemorize:
        memorize();
        return true;
    case IDOK:
    case kSplit:
        accept(id == kSplit);
        return true;
    default:
        return sharedCommand(id, code);
    }
}

} // namespace

namespace {

// What the transaction and future transaction dialogs remember between openings.
struct EntryMemories {
    EntryMemory transaction;
    EntryMemory future;
};

} // namespace

EntryMemory& transactionDialogMemory() {
    return programPart<EntryMemories>().transaction;
}

EntryMemory& futureDialogMemory() {
    return programPart<EntryMemories>().future;
}

void resetEntryMemory() {
    // Assigns to the existing objects, so references obtained earlier remain valid and see the
    // defaults.
    transactionDialogMemory() = EntryMemory();
    futureDialogMemory() = EntryMemory();
}

int openTransactionDialog(HWND owner, Transaction& transaction) {
    // The procedure takes its record as the dispatcher passes every record: as a BudgetRecord.
    BudgetRecord* record = &transaction;
    return DialogBoxParam(shell().resources, "VARNOLT_TRANS", owner, TRANSPROC,
                          reinterpret_cast<LPARAM>(record)) == 1
               ? 1
               : 0;
}

HWND newestTransactionDialog() {
    return openDialogs().newestWindow<TransactionDialog>();
}

BOOL TRANSPROC(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hdlg, message, wParam, lParam,
                     [](HWND dialog, LPARAM parameter) -> std::unique_ptr<ProgramDialog> {
                         // The pointer has to be read back as the BudgetRecord it was passed as,
                         // since a Transaction's address need not equal that of its base.
                         // dynamic_cast then gives null for a null pointer or another kind of
                         // record, and no dialog object is made.
                         auto* transaction =
                             dynamic_cast<Transaction*>(reinterpret_cast<BudgetRecord*>(parameter));
                         if (!transaction)
                             return nullptr;
                         return std::make_unique<TransactionDialog>(dialog, *transaction);
                     });
}

void installTransactionCommands() {
    // budget() is asked when the command runs, so the handler holds no reference to a budget from
    // the time of installation.
    shell().commands[cmd::kNewTransaction] = [](FrameWindow& frameWindow, int) {
        createRecord(kTransactionType, budget().transactions, frameWindow.hwnd);
    };
}
