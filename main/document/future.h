#pragma once

class Date;
class FutureTransaction;
class RecordList;

// Scheduled transactions. When one falls due it is offered as a new transaction in the
// transaction dialog, then moved to its next date, or deleted when it was to happen once.

// Whether `future` is due on `day`.
bool isDue(const FutureTransaction& future, const Date& day);

// Offers `future` as a transaction, then reschedules it in `list` (or drops it). False when
// the transaction could not be made: `future` is then left as it was.
bool bringDue(FutureTransaction& future, RecordList& list);

// Brings every future transaction that is due on `day`, the earliest first; stops for the
// day when one cannot be brought. True when any was brought.
bool bringDueTransactions(const Date& day);
