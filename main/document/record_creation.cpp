/*
 * Makes an empty record of a numbered type, has the matching dialog fill it and inserts it into
 * the caller's list. Until insertInto() succeeds the record belongs to createRecord(), which
 * destroys it on cancel or on a failed insert, so the caller gets either a listed record or null.
 */
#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "platform/core/prompts.h"

namespace {

// Passes null through, so a failed make still reaches the null check in createRecord().
template <class T>
T* dated(T* transaction) {
    if (transaction) {
        transaction->date = today();
        transaction->time = timeNow();
    }
    return transaction;
}

// The empty record of each type the helper makes, and the dialog that fills it.
struct MadeRecord {
    BudgetRecord* record = nullptr;
    const char* dialog = nullptr;
};

MadeRecord makeEmpty(int type) {
    Budget& b = budget();
    switch (type) {
    case 1:
        return {b.make<Account>(), "VARNOLT_ACCOUNT"};
    case 2:
        return {b.make<Category>(), "VARNOLT_CATEGORY"};
    case 3:
        return {dated(b.make<Transaction>()), "VARNOLT_TRANS"};
    case 4:
        return {dated(b.make<MemorizedTransaction>()), "VARNOLT_TRANS"};
    case 5:
        return {b.make<MajorCategory>(), "VARNOLT_MAJOR_CATEGORY"};
    case 6:
        return {b.make<FutureTransaction>(), "VARNOLT_FUTURE_TRANS"};
    // An unknown type gives a null record, which createRecord() reports just like a failed
    // allocation.
    default:
        return {};
    }
}

} // namespace

BudgetRecord* createRecord(int type, RecordList& list, winsys::HWND parent, const Date& date) {
    const MadeRecord made = makeEmpty(type);
    BudgetRecord* record = made.record;
    if (!record) {
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return nullptr;
    }
    // Runs after dated(), so the caller's date replaces today's while the time of day stays.
    if (auto* transaction = record->asTransaction(); transaction && !date.empty())
        transaction->date = date;
    if (openRecordDialog(made.dialog, *record, parent) != 1) {
        destroyRecord(record);
        return nullptr;
    }
    if (!record->insertInto(list)) {
        // The transaction dialog posted it; a transaction that is not listed must not count.
        if (auto* transaction = dynamic_cast<Transaction*>(record))
            post(*transaction, true);
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        destroyRecord(record);
        return nullptr;
    }
    return record;
}
