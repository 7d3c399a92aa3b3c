/*
 * Walks the budget's transaction list and picks out those whose description or payee matches the
 * search text, one hit per step or all in one pass. A step first turns the remembered position
 * back into a listed transaction, then goes from neighbour to neighbour in the chosen direction
 * until a hit, a date limit or the end of the list. The position lives between calls in one
 * run-wide object, stamped with the budget generation it was taken in, and a step under another
 * generation starts over.
 */
#include "main/reports/transaction_search.h"

#include <cstring>

#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/record_list.h"
#include "main/document/transaction.h"
#include "main/reports/report_actions.h"
#include "main/reports/transaction_report.h"

namespace {

constexpr int kResultsCentre = 30;

// Only a to z are folded, so accented letters must match exactly even when case is ignored.
char folded(char c, bool ignoreCase) {
    return ignoreCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameText(const char* a, const char* b, std::size_t length, bool ignoreCase) {
    for (std::size_t i = 0; i < length; ++i) {
        if (folded(a[i], ignoreCase) != folded(b[i], ignoreCase))
            return false;
    }
    return true;
}

BudgetRecord* previous(const BudgetRecord& record) {
    return record.element ? recordOf(record.element->prev) : nullptr;
}

Transaction* asTransaction(BudgetRecord* record) {
    return dynamic_cast<Transaction*>(record);
}

Transaction* neighbour(const Transaction& t, bool backward) {
    const RecordList& list = budget().transactions;
    return asTransaction(backward ? previous(t) : list.next(t));
}

Transaction* newest() {
    return asTransaction(recordOf(budget().transactions.tail));
}

} // namespace

bool searchFieldMatches(const SearchSettings& s, const char* field) {
    const std::size_t fieldLength = std::strlen(field);
    const std::size_t textLength = s.text.size();
    if (s.exactMatch)
        return fieldLength == textLength &&
               sameText(field, s.text.c_str(), textLength, s.ignoreCase);
    if (fieldLength < textLength)
        return false;
    // The last start tried is fieldLength - textLength: a 3-character text in a 5-character field
    // is tried at 0, 1 and 2. An empty text matches at once in any field.
    for (std::size_t i = 0; i + textLength <= fieldLength; ++i) {
        if (sameText(field + i, s.text.c_str(), textLength, s.ignoreCase))
            return true;
    }
    return false;
}

bool searchHit(const SearchSettings& s, const Transaction& t) {
    return (s.description && searchFieldMatches(s, t.descriptionText)) ||
           (s.payee && searchFieldMatches(s, t.payee));
}

// The date and description are copied because the transaction may be deleted before the next step.
// Null records that the walk ran off the list, so the next step finds nothing and then starts
// over.
void TransactionSearch::setPosition(Transaction* t) {
    generation_ = budget().generation;
    hasPosition_ = t != nullptr;
    position_ = t;
    if (t) {
        positionKey_.date = t->date;
        positionKey_.setDescription(t->descriptionText);
    }
}

void TransactionSearch::setToListStart() {
    setPosition(settings.backward ? newest() : asTransaction(budget().transactions.first()));
}

void TransactionSearch::begin() {
    started_ = true;
    setPosition(settings.backward ? newest()
                                  : asTransaction(budget().transactions.first(&settings.start)));
}

void TransactionSearch::reset() {
    setToListStart();
}

Transaction* TransactionSearch::resolvePosition() const {
    if (!hasPosition_)
        return nullptr;
    // The kept transaction if it is still listed, else the first one after its place in the
    // list's order (forward) or the last one before it (backward).
    const RecordList& list = budget().transactions;
    Transaction* after = nullptr;
    for (BudgetRecord* record = list.first(&positionKey_.date); record;
         record = list.next(*record)) {
        auto* t = asTransaction(record);
        if (!t)
            continue;
        // position_ may point to a deleted transaction, so only its address is compared and it is
        // not dereferenced.
        if (t == position_)
            return t;
        // A positive compare means the key sorts before t, as the list is ordered, so t is the
        // first one past the lost place.
        if (positionKey_.compare(*t) > 0) {
            after = t;
            break;
        }
    }
    if (!settings.backward)
        return after;
    return asTransaction(after ? previous(*after) : recordOf(list.tail));
}

TransactionSearch::Result TransactionSearch::step() {
    Result result;
    if (generation_ != budget().generation)
        setToListStart();
    const SearchSettings& s = settings;
    for (Transaction* p = resolvePosition(); p;) {
        Transaction* next = neighbour(*p, s.backward);
        const bool afterEnd = s.hasEnd && p->date.CompareDate(s.end) > 0;
        const bool beforeStart = p->date.CompareDate(s.start) < 0;
        // Only the limit ahead ends the walk. Transactions beyond the other limit are skipped: a
        // backward search starts at the newest one and may have to pass several after the end
        // date.
        if ((!s.backward && afterEnd) || (s.backward && beforeStart))
            break;
        if (!afterEnd && !beforeStart && searchHit(s, *p)) {
            if (!s.findAll) {
                result.outcome = Outcome::hit;
                result.hit = p;
                setPosition(next);
                return result;
            }
            result.hits.push_back(p);
        }
        p = next;
    }
    if (!result.hits.empty()) {
        result.outcome = Outcome::all;
        return result;
    }
    setToListStart();
    return result;
}

TransactionSearch& transactionSearch() {
    return programPart<TransactionSearch>();
}

void buildSearchResults(const std::vector<Transaction*>& hits, ReportItems& items) {
    const std::string title = messages().text(msg::kResultsTitle);
    items.addText(title, kResultsCentre - static_cast<int>(title.size()) / 2, 0, kBoldUnderline);
    int r = 2;
    for (Transaction* t : hits)
        addTransactionDetailLine(items, *t, r++);
}
