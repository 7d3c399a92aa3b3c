#include "main/document/future.h"

#include <algorithm>

#include "main/document/dates.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"

namespace {

// The date after `date` on which a future transaction of `recurrence` is next due; false when
// it has none (once, or an unknown recurrence).
bool nextDueDate(int recurrence, Date& date) {
    // A date from a damaged file is taken as today, so that stepping from it is defined.
    if (!isCalendarDate(date))
        date = today();
    switch (recurrence) {
    case FutureTransaction::kDaily:
        date.add_day(1);
        return true;
    case FutureTransaction::kWeekly:
        date.add_day(7);
        return true;
    case FutureTransaction::kMonthly: {
        // The same day next month, or that month's last day; the reduced day then stays.
        const int day = date.day;
        date.add_mon(1);
        date.day = static_cast<std::int8_t>(std::min(day, date.days_in_mon()));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool isDue(const FutureTransaction& future, const Date& day) {
    return future.date.CompareDate(day) <= 0;
}

bool bringDue(FutureTransaction& future, RecordList& list) {
    Budget& b = budget();
    Transaction* transaction = b.make<Transaction>();
    if (!transaction) {
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return false;
    }
    transaction->copyValuesFrom(future);
    transaction->date = Date();
    transaction->time = Time();
    transaction->checkNumber = 0;
    transaction->cleared = 0;
    if (openRecordDialog("VARNOLT_TRANS", *transaction, frame().window) == 1) {
        if (!transaction->insertInto(b.transactions)) {
            post(*transaction, true);
            destroyRecord(transaction);
            showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        }
    } else {
        destroyRecord(transaction);
    }
    future.removeFrom(list);
    b.modified = true;
    // Once (or a recurrence the program does not know): the record leaves the budget.
    if (!nextDueDate(future.recurrence(), future.date)) {
        destroyRecord(&future);
        return true;
    }
    if (!future.insertInto(list)) {
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        destroyRecord(&future);
    }
    return true;
}

bool bringDueTransactions(const Date& day) {
    RecordList& list = budget().futureTransactions;
    bool brought = false;
    while (auto* first = dynamic_cast<FutureTransaction*>(list.first())) {
        if (!isDue(*first, day) || !bringDue(*first, list))
            break;
        brought = true;
    }
    return brought;
}
