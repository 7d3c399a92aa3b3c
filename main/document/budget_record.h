#pragma once

#include <cstdint>
#include <string>

#include "classlib/values/date_time.h"
#include "platform/core/types.h"

class RecordList;
class RecordWriter;
class TransactionBase;
class WinDblListElem;

// The code that opens each record in the budget file.
enum RecordType : std::uint8_t {
    kOldAccountRecord = 1,
    kCategoryRecord = 2,
    kTransactionRecord = 3,
    kMemorizedRecord = 4,
    kMajorCategoryRecord = 5,
    kFutureRecord = 6,
    kNoteRecord = 7,
    kReportRecord = 9,
    kCheckLayoutRecord = 10,
    kUserIconRecord = 11,
    kAccountRecord = 12,
    kPayeeRecord = 13,
};

// Ids are 16-bit; no record is given an id past this one.
inline constexpr std::int16_t kLastId = 32767;

// Every persistent thing of a budget. Records are cut from the budget's record store and die
// with it: a record owns nothing that outlives the store except what `releaseOwned` gives
// back, so freeing the store whole never leaks.
class BudgetRecord {
public:
    virtual ~BudgetRecord() = default;

    // Sorted insertion into `list` (in front of `before` when one is given and the list keeps
    // no order of its own), handing out an id when the record has none. 0 when no list element
    // or id could be had; the record is then in no list.
    virtual int insertInto(RecordList& list, WinDblListElem* before = nullptr);
    virtual void removeFrom(RecordList& list);
    // Filters for lists and reports; the meaning of the extra arguments is the subclass's.
    virtual bool matchesKind(int kindWanted, int filterType = 0, int filterId = 0) const;
    virtual std::uint8_t recordType() const = 0;
    virtual const char* description() const = 0;
    virtual void setDescription(const char* text) = 0;
    // The equality test of duplicate checks and look-ups; `date` may be null.
    virtual bool matches(const char* text, const Date* date) const = 0;
    // The line shown in selection lists.
    virtual std::string listText() const = 0;
    // Opens the record's entry dialog on it; 1 for OK.
    virtual int edit(winsys::HWND parent) = 0;
    // Appends the record (and a transaction's note, an account's cheque layout) to the file;
    // 0 when written, non-zero on a write error.
    virtual int write(RecordWriter& out) const = 0;
    virtual const char* sortKey() const { return nullptr; }
    // Positive when `other` sorts after this record.
    virtual int compare(const BudgetRecord& other) const;
    virtual int hook(int) { return 0; }
    // Gives back what the record holds outside the store (a user icon's image).
    virtual void releaseOwned() {}
    // The record as a transaction (posted, memorized or scheduled); null for the others. A
    // virtual call, where a dynamic_cast cost a sixth of placing each transaction of a load.
    virtual TransactionBase* asTransaction() { return nullptr; }
    virtual const TransactionBase* asTransaction() const { return nullptr; }

    bool inList() const { return element != nullptr; }

    std::int16_t id = 0;
    std::int16_t kind = 0;
    // The element that links this record into its list; null while it is in none.
    WinDblListElem* element = nullptr;

protected:
    BudgetRecord() = default;
    BudgetRecord(std::int16_t idValue, std::int16_t kindValue) : id(idValue), kind(kindValue) {}
    // A copy is in no list.
    BudgetRecord(const BudgetRecord& other) : id(other.id), kind(other.kind) {}
    BudgetRecord& operator=(const BudgetRecord& other) {
        id = other.id;
        kind = other.kind;
        return *this;
    }
};

// Releases what the record owns and ends its life; its bytes stay in the store until the
// budget is cleared.
void destroyRecord(BudgetRecord* record);
