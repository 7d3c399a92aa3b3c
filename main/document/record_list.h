#pragma once

#include <cstdint>

#include "classlib/framework/dbl_list.h"
#include "classlib/values/date_time.h"
#include "main/document/transaction_index.h"

class BudgetRecord;

// One of the budget's sorted lists. It never owns its records: they are cut from the record
// store, and removing one from the list leaves it to the caller.
class RecordList : public WinDblList {
public:
    RecordList() = default;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    virtual ~RecordList() = default;

    // The first record in list order; a date list answers the first record dated on or after
    // `date` when one is given.
    virtual BudgetRecord* first(const Date* date = nullptr) const;
    BudgetRecord* next(const BudgetRecord& record) const;
    int size() const { return count; }
    bool empty() const { return head == nullptr; }

    BudgetRecord* findById(std::int16_t id) const;
    BudgetRecord* findByKey(const char* key) const;
    BudgetRecord* findByListText(const char* text) const;
    // Whether a record other than `excluded` answers matches(text, date).
    virtual bool findOther(const char* text, const Date* date, const BudgetRecord* excluded) const;
    // The record at position `index` in list order, or null.
    BudgetRecord* recordAt(int index) const;
    // Position of `record` in list order, or -1.
    int indexOf(const BudgetRecord& record) const;

    // Removes and destroys every record.
    void clearAll();

    // The largest id among the records ever inserted.
    std::int16_t largestId = 0;
    // While set, a record goes after the records that compare equal to it instead of in front
    // of them. A load sets it, so that records come back in the order they were saved.
    bool equalsInArrivalOrder = false;

    // Walks the records in list order; removing the current record during the walk is safe.
    class Iterator {
    public:
        explicit Iterator(WinDblListElem* element) : element_(element) {}
        BudgetRecord* operator*() const;
        Iterator& operator++() {
            element_ = element_->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return element_ != other.element_; }

    private:
        WinDblListElem* element_;
    };
    Iterator begin() const { return Iterator(head); }
    Iterator end() const { return Iterator(nullptr); }

protected:
    friend class BudgetRecord;
    // Whether `record` goes in front of the listed `other` when the place is looked for.
    bool goesBefore(const BudgetRecord& other, const BudgetRecord& record) const;
    // Links `element` (already pointing at `record`) at its sorted place, or in front of
    // `before` when that is given.
    virtual void place(BudgetRecord& record, WinDblListElem& element, WinDblListElem* before);
    // Takes `record` out of the list's own index; false when it was not there.
    virtual bool unindex(BudgetRecord& record);
    virtual void resetIndex() {}
};

// Where a transaction is filed in the index of the list that holds it: under the date it had
// when it was inserted, so that it is found again even if the date was changed while it was
// listed. A copy of the record is filed nowhere.
struct TransactionIndexLink {
    TransactionIndexLink() = default;
    TransactionIndexLink(const TransactionIndexLink&) {}
    TransactionIndexLink& operator=(const TransactionIndexLink&) { return *this; }

    std::int64_t date = 0;
    const RecordList* owner = nullptr;
};

// The transactions: by date, then description. An index of the same order lets insertion,
// the look-up of a day and the duplicate test go straight to their place instead of walking
// the list.
class TransactionList final : public RecordList {
public:
    // The earliest transaction dated on or after `date` (the head when `date` is null).
    BudgetRecord* first(const Date* date = nullptr) const override;
    BudgetRecord* firstOnOrAfter(const Date* date) const { return first(date); }
    bool findOther(const char* text, const Date* date, const BudgetRecord* excluded) const override;

protected:
    void place(BudgetRecord& record, WinDblListElem& element, WinDblListElem* before) override;
    bool unindex(BudgetRecord& record) override;
    void resetIndex() override { index_.clear(); }

private:
    TransactionIndex index_;
};

inline BudgetRecord* recordOf(const WinDblListElem* element) {
    return element ? static_cast<BudgetRecord*>(element->payload) : nullptr;
}

inline BudgetRecord* RecordList::Iterator::operator*() const {
    return recordOf(element_);
}
