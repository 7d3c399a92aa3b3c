#include "main/document/record_list.h"

#include <cstring>

#include "main/document/budget_record.h"
#include "main/document/collation.h"
#include "main/document/dates.h"
#include "main/document/transaction.h"

BudgetRecord* RecordList::first(const Date*) const {
    return recordOf(head);
}

BudgetRecord* RecordList::next(const BudgetRecord& record) const {
    return record.element ? recordOf(record.element->next) : nullptr;
}

BudgetRecord* RecordList::findById(std::int16_t id) const {
    for (BudgetRecord* record : *this)
        if (record->id == id)
            return record;
    return nullptr;
}

BudgetRecord* RecordList::findByKey(const char* key) const {
    for (BudgetRecord* record : *this) {
        const char* own = record->sortKey();
        if (own && key && std::strcmp(own, key) == 0)
            return record;
    }
    return nullptr;
}

BudgetRecord* RecordList::findByListText(const char* text) const {
    if (!text)
        return nullptr;
    for (BudgetRecord* record : *this)
        if (record->listText() == text)
            return record;
    return nullptr;
}

bool RecordList::findOther(const char* text, const Date* date, const BudgetRecord* excluded) const {
    for (BudgetRecord* record : *this)
        if (record != excluded && record->matches(text, date))
            return true;
    return false;
}

BudgetRecord* RecordList::recordAt(int index) const {
    if (index < 0)
        return nullptr;
    for (BudgetRecord* record : *this)
        if (index-- == 0)
            return record;
    return nullptr;
}

int RecordList::indexOf(const BudgetRecord& record) const {
    int index = 0;
    for (BudgetRecord* candidate : *this) {
        if (candidate == &record)
            return index;
        ++index;
    }
    return -1;
}

void RecordList::clearAll() {
    for (BudgetRecord* record : *this) {
        record->removeFrom(*this);
        destroyRecord(record);
    }
    head = tail = nullptr;
    count = 0;
    largestId = 0;
    resetIndex();
}

void RecordList::place(BudgetRecord& record, WinDblListElem& element, WinDblListElem* before) {
    if (!before) {
        // From the tail towards the head, past every record that the new one does not sort
        // after: the new record goes in front of those that compare equal to it. Records
        // loaded in saved order are placed after one comparison.
        for (WinDblListElem* p = tail; p && goesBefore(*recordOf(p), record); p = p->prev)
            before = p;
    }
    if (before)
        element.insert_into_list(*this, before);
    else
        element.insert_into_list(*this);
}

bool RecordList::goesBefore(const BudgetRecord& other, const BudgetRecord& record) const {
    const int order = other.compare(record);
    return order < 0 || (order == 0 && !equalsInArrivalOrder);
}

bool RecordList::unindex(BudgetRecord&) {
    return true;
}

BudgetRecord* TransactionList::first(const Date* date) const {
    if (!date)
        return recordOf(head);
    return recordOf(index_.elementAt(index_.firstOnOrAfter(dateKey(*date))));
}

bool TransactionList::findOther(const char* text, const Date* date,
                                const BudgetRecord* excluded) const {
    if (!date || !text)
        return RecordList::findOther(text, date, excluded);
    // Transactions match only on their own date: that day's entries are all there is to see.
    return index_.anyOfDate(dateKey(*date), [&](const WinDblListElem* element) {
        const BudgetRecord* record = recordOf(element);
        return record != excluded && record->matches(text, date);
    });
}

void TransactionList::place(BudgetRecord& record, WinDblListElem& element, WinDblListElem*) {
    auto* transaction = record.asTransaction();
    if (!transaction) {
        // Only transactions are kept in order; anything else is appended and never indexed.
        element.insert_into_list(*this);
        return;
    }
    const TransactionIndex::Key key(dateKey(transaction->date), transaction->descriptionText);
    // In front of the records that compare equal, or after them while a file is read.
    const TransactionIndex::Position at = index_.find(key, equalsInArrivalOrder);
    if (WinDblListElem* before = index_.elementAt(at))
        element.insert_into_list(*this, before);
    else
        element.insert_into_list(*this);
    index_.insert(at, key, &element);
    transaction->indexLink_.date = key.date;
    transaction->indexLink_.owner = this;
}

bool TransactionList::unindex(BudgetRecord& record) {
    auto* transaction = record.asTransaction();
    if (!transaction || transaction->indexLink_.owner != this || !record.element)
        return false;
    transaction->indexLink_.owner = nullptr;
    return index_.erase(transaction->indexLink_.date, record.element);
}
