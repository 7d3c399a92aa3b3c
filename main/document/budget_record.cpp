#include "main/document/budget_record.h"

#include "main/document/collation.h"
#include "main/document/program_state.h"

namespace {

// The piece of the record store that links a record into a list.
WinDblListElem* makeElement() {
    return budget().make<WinDblListElem>();
}

} // namespace

int BudgetRecord::insertInto(RecordList& list, WinDblListElem* before) {
    Budget& b = budget();
    // Ids never pass the last one: once the counter is there, a new record takes a free id,
    // and is refused before anything changes when none is left.
    std::int16_t freeId = 0;
    if (id == 0 && b.idCounter >= kLastId && (freeId = b.takeFreeId(*this)) == 0)
        return 0;
    WinDblListElem* elementMade = makeElement();
    if (!elementMade)
        return 0;
    elementMade->payload = this;
    element = elementMade;
    list.place(*this, *elementMade, before);
    if (id > b.idCounter)
        b.idCounter = id;
    else if (id == 0)
        id = freeId ? freeId : ++b.idCounter;
    b.noteIdsInUse(*this);
    if (id > list.largestId)
        list.largestId = id;
    return 1;
}

void BudgetRecord::removeFrom(RecordList& list) {
    if (!element)
        return;
    list.unindex(*this);
    element->delete_from_list(list);
    element = nullptr;
}

bool BudgetRecord::matchesKind(int kindWanted, int, int) const {
    return kindWanted == 0 || kindWanted == kind;
}

int BudgetRecord::compare(const BudgetRecord& other) const {
    return lstrcmp(other.sortKey(), sortKey());
}

void destroyRecord(BudgetRecord* record) {
    if (!record)
        return;
    record->releaseOwned();
    record->~BudgetRecord();
}
