/*
 * Implements copying, matching, ordering, editing and saving for posted, memorized and scheduled
 * transactions. The base supplies the shared rules; the memorized kind overrides matching and
 * ordering so that dates are ignored. Recalling a memorized entry ties the parts together: a new
 * Transaction is made in the budget's store, filled by copyValuesFrom, shown in the dialog and
 * then inserted into the budget's list. Notes live in separate blocks of the store, not in the
 * record.
 */
#include "main/document/transaction.h"

#include <cstring>

#include "main/document/category.h"
#include "main/document/collation.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/record_format.h"
#include "main/document/text_field.h"

void TransactionBase::setDescription(const char* text) {
    copyText(descriptionText, text);
}

void TransactionBase::setPayee(const char* text) {
    copyText(payee, text);
}

// The id, note, source and index link are left alone, so the target keeps its own identity and its
// place in a list.
void TransactionBase::copyValuesFrom(const TransactionBase& other) {
    kind = other.kind;
    date = other.date;
    time = other.time;
    copyText(descriptionText, other.descriptionText);
    copyText(payee, other.payee);
    amount = other.amount;
    accountId = other.accountId;
    categoryId = other.categoryId;
    checkNumber = other.checkNumber;
    cleared = other.cleared;
}

bool TransactionBase::matches(const char* text, const Date* dateWanted) const {
    if (!text || std::strcmp(descriptionText, text) != 0)
        return false;
    return !dateWanted || *dateWanted == date;
}

std::string TransactionBase::listText() const {
    char shortDate[Date::kShortTextSize] = {};
    date.get_date(shortDate);
    return std::string(shortDate) + " " + descriptionText;
}

// The sign runs opposite to strcmp: it is negative when `other` sorts before this record, as
// RecordList::goesBefore expects. On equal dates, "Rent" compared with "Food" calls
// lstrcmp("Food", "Rent") and gives a negative number.
int TransactionBase::compare(const BudgetRecord& other) const {
    const auto* them = other.asTransaction();
    if (!them)
        return BudgetRecord::compare(other);
    if (int byDate = them->date.CompareDate(date))
        return byDate;
    return lstrcmp(them->descriptionText, descriptionText);
}

bool Transaction::matchesKind(int kindWanted, int filterType, int filterId) const {
    if (kindWanted != 0 && kindWanted != kind)
        return false;
    switch (filterType) {
    case kAnyTransaction:
        return true;
    case kByAccount:
        // A transfer keeps its receiving account in categoryId, so one from account 2 to account 5
        // matches a filter on either.
        return filterId == accountId || (isTransfer() && filterId == categoryId);
    case kByCategory: {
        // Its categoryId is an account and must not be compared with category ids.
        if (isTransfer())
            return false;
        if (filterId == 0)
            return true;
        const CategoryBase* category = budget().findCategory(static_cast<std::int16_t>(filterId));
        return category && category->matchesCategory(categoryId);
    }
    default:
        return false;
    }
}

int Transaction::edit(winsys::HWND parent) {
    return openRecordDialog("VARNOLT_TRANS", *this, parent);
}

int Transaction::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeTransaction(bytes, out.form(), kTransactionRecord, *this);
    // A nonzero result ends the write here, so a note is not sent after its transaction failed.
    if (out.send(bytes))
        return 1;
    if (!noteText)
        return 0;
    bytes.clear();
    encodeNote(bytes, noteText);
    return out.send(bytes);
}

bool Transaction::setNote(const char* text) {
    // The old note is dropped first, so a failed allocation leaves the record without a note.
    freeNote();
    if (!text || !*text)
        return true;
    // A text of 5000 characters is cut to 4094 and takes a block of 4095 bytes with its
    // terminator.
    const std::size_t length = strnlen(text, kMaxNote);
    auto* block = static_cast<char*>(budget().allocate(length + 1, 1));
    if (!block)
        return false;
    std::memcpy(block, text, length);
    block[length] = '\0';
    noteText = block;
    return true;
}

int Transaction::printCheck(winsys::HWND parent) {
    if (!dialogs().printCheck)
        return 0;
    return dialogs().printCheck(*this, parent ? parent : frame().window);
}

bool MemorizedTransaction::matches(const char* text, const Date*) const {
    return text && std::strcmp(descriptionText, text) == 0;
}

// Uses the same reversed sign as the base, on descriptions alone.
int MemorizedTransaction::compare(const BudgetRecord& other) const {
    return lstrcmp(other.description(), descriptionText);
}

int MemorizedTransaction::edit(winsys::HWND parent) {
    Transaction* recalled = budget().make<Transaction>();
    if (!recalled) {
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return 0;
    }
    recalled->copyValuesFrom(*this);
    // Until the insertion succeeds the new record belongs to this method, which must destroy it on
    // each early return.
    if (openRecordDialog("VARNOLT_TRANS", *recalled, parent) != 1) {
        destroyRecord(recalled);
        return 0;
    }
    if (!recalled->insertInto(budget().transactions)) {
        // The dialog posted it; a transaction that is not in the list must not count.
        post(*recalled, true);
        destroyRecord(recalled);
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return 0;
    }
    return 1;
}

int MemorizedTransaction::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeTransaction(bytes, out.form(), kMemorizedRecord, *this);
    return out.send(bytes);
}

int FutureTransaction::edit(winsys::HWND parent) {
    return openRecordDialog("VARNOLT_FUTURE_TRANS", *this, parent);
}

int FutureTransaction::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeFuture(bytes, out.form(), *this);
    return out.send(bytes);
}
