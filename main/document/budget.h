#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "classlib/framework/heap_store.h"
#include "classlib/values/date_time.h"
#include "main/document/record_list.h"
#include "platform/core/icon_maker.h"

class Account;
class BudgetRecord;
class CategoryBase;
class PayeeName;
class TransactionBase;

// The budget in memory: eight sorted lists of records, the store they are cut from, and a
// few counters. There is one, behind budget() (program_state.h).
class Budget {
public:
    static constexpr int kIconCodes = 80;

    Budget();
    ~Budget();
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

    RecordList accounts;              // by name
    RecordList categories;            // simple and major, by name
    TransactionList transactions;     // by date, then description
    RecordList memorizedTransactions; // by description
    RecordList futureTransactions;    // by date, then description
    RecordList memorizedReports;      // by title
    RecordList userIcons;             // by path
    RecordList payeeHistory;          // least recently used first, at most 20

    // The last id handed out.
    std::int16_t idCounter = 0;
    // The largest code a user icon was given; codes are never reused within a budget.
    std::int16_t highestUserIconCode = 0;
    // The icon shown for each category icon code. Entries 1..48 are the user icons, owned
    // here; the built-in icons at their letters' codes belong to whoever set them.
    std::array<winsys::HICON, kIconCodes> icons{};
    // Set by every change, cleared by a successful save or load.
    bool modified = false;
    // The file whose load stopped before its end (no storage or no id was left), while the
    // budget comes from it: the file holds records the budget does not, and saving over it
    // loses them. Empty otherwise.
    std::string partlyLoadedFrom;
    // The budget file; empty for a new budget.
    std::string fileName;
    // Counts the clears: what keeps a place in the records (the search) knows a new or loaded
    // budget by it.
    std::uint32_t generation = 0;

    // Constructs a record (or any object that needs no destructor call to free it) in the
    // record store; null when the store is exhausted.
    template <class T, class... Args>
    T* make(Args&&... args) {
        static_assert(sizeof(T) <= HeapStore::kBlockSize);
        void* place = allocate(sizeof(T), alignof(T));
        return place ? new (place) T(std::forward<Args>(args)...) : nullptr;
    }
    // Raw bytes from the record store; null when it is exhausted.
    void* allocate(std::size_t size, std::size_t align);

    // Empties every list (each record releases what it owns), releases the record store
    // whole and starts a fresh one; the counters and the modified flag become 0.
    void clear();

    // Records that refer to others do it by id; an id that names nothing yields null.
    Account* findAccount(std::int16_t id) const;
    CategoryBase* findCategory(std::int16_t id) const;
    // A transaction's account (null when its accountId is 0).
    Account* accountOf(const TransactionBase& transaction) const;
    // A transaction's category, or a transfer's receiving account (null when categoryId is 0).
    BudgetRecord* categoryOf(const TransactionBase& transaction) const;

    // Appends a payee to the history, evicting the least recently used beyond 20; false when
    // the record could not be inserted.
    bool addPayee(PayeeName* payee);
    // Moves `text` to the end of the payee history, adding it when it is new.
    bool usePayee(const char* text);
    int payeeCount() const { return payeeHistory.size(); }

    // An id for a new record once the counter has reached the last id: the lowest id that no
    // record holds or names (so that no stale reference comes to name the new record); 0 when
    // there is none.
    // `incoming`, the record that asks, counts with the others.
    std::int16_t takeFreeId(const BudgetRecord& incoming);
    // Notes the ids `record` holds and names, once free ids are being handed out.
    void noteIdsInUse(const BudgetRecord& record);

    // Lets a test run the record store dry after `bytes` more bytes; -1 lifts the limit.
    void limitStoreForTesting(long bytes) { storeLimit_ = bytes; }

private:
    void releaseUserIcons();

    HeapStorePtr store_;
    // The first block of the chain that may still have room worth looking at: the blocks
    // before it are (nearly) full, so an allocation need not walk them again.
    HeapStore* current_ = nullptr;
    long storeLimit_ = -1;
    // Ids held or named by a record, built when the counter first runs out; empty until then.
    std::vector<bool> idTaken_;
    std::size_t nextFreeId_ = 1;
};

// The record creation helper of the entry dialogs: makes an empty record of `type` (1
// account, 2 category, 3 transaction dated now, 4 memorized transaction, 5 major category,
// 6 future transaction), opens its dialog and, on OK, inserts it into `list`. Null on Cancel,
// and after "Insufficient Storage" when it could not be made or inserted. A transaction or
// future transaction starts on `date` when one is given (the calendar's day).
BudgetRecord* createRecord(int type, RecordList& list, winsys::HWND parent,
                           const Date& date = Date());
