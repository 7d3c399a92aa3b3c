/*
 * Walks the budget in memory and describes each inconsistency it meets as a line of text, without
 * changing a record. A short-lived Checker refers to the one budget and collects the findings; the
 * checks add to them through find(), and run() moves the list out at the end. Ids are checked
 * first, then names, then the references held by accounts, major categories, transactions and
 * memorized reports, so findings come out in that order. An id of 0 stands for "none" in optional
 * references, so the callers test for it before they ask for a lookup.
 */
#include "main/document/budget_check.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"

namespace {

class Checker {
public:
    std::vector<std::string> run();

private:
    // Formats as printf does, so the arguments must match the format exactly. A finding longer
    // than 255 characters is cut there, since snprintf never writes past the buffer.
    template <class... Args>
    void find(const char* format, Args... args) {
        char line[256];
        std::snprintf(line, sizeof line, format, args...);
        findings_.emplace_back(line);
    }
    void checkIds();
    void checkNames(const RecordList& list, const char* what);
    void checkReference(const char* owner, int ownerId, const char* field, std::int16_t id,
                        bool accountWanted);
    void checkTransactions(const RecordList& list, const char* what);
    void checkInterest(const Account& account);

    Budget& b_ = budget();
    std::vector<std::string> findings_;
};

// The interest of an account with a rate is credited every so many days from its last
// compounding date; without a period or a real date the program credits nothing.
void Checker::checkInterest(const Account& account) {
    // Without a rate the compounding settings have no effect, so they are not looked at.
    if (account.interestRate == 0)
        return;
    if (account.compoundDays <= 0)
        find("account \"%s\" has an interest rate but compounds every %d days; it earns nothing",
             account.name, static_cast<int>(account.compoundDays));
    const Date& last = account.lastCompoundDate;
    // An empty date is let through; what is reported is a date that is set but names no day of the
    // calendar. One account can yield both this finding and the one above.
    if (!last.empty() && !isCalendarDate(last))
        find("account \"%s\" has an impossible last compounding date (%d/%d/%d); interest "
             "starts again from the day the program next runs",
             account.name, static_cast<int>(last.month), static_cast<int>(last.day),
             static_cast<int>(last.year));
}

std::vector<std::string> Checker::run() {
    checkIds();
    checkNames(b_.accounts, "account");
    checkNames(b_.categories, "category");
    checkNames(b_.memorizedReports, "memorized report");
    for (BudgetRecord* record : b_.accounts) {
        const auto* account = static_cast<Account*>(record);
        // findCategory(0) yields null, so without this test each account that has no interest
        // category would be reported.
        if (account->interestCategoryId)
            checkReference("account", account->id, "interest category", account->interestCategoryId,
                           false);
        checkInterest(*account);
    }
    // Simple categories fail the cast and are passed over. Member ids are not tested for 0 here,
    // so a member of 0 is reported as naming no category.
    for (BudgetRecord* record : b_.categories)
        if (const auto* major = dynamic_cast<MajorCategory*>(record))
            for (int i = 0; i < major->subCount(); ++i)
                checkReference("major category", major->id, "member", major->subId(i), false);
    checkTransactions(b_.transactions, "transaction");
    checkTransactions(b_.memorizedTransactions, "memorized transaction");
    checkTransactions(b_.futureTransactions, "future transaction");
    for (BudgetRecord* record : b_.memorizedReports) {
        // The set is tested first: a record that is also a DateRangeParameters has its category
        // ids checked, not its selection.
        if (const auto* set = dynamic_cast<CategorySetParameters*>(record)) {
            for (int i = 0; i < set->categoryCount && i < CategorySetParameters::kMaxCategories;
                 ++i)
                checkReference("memorized report", record->id, "category", set->categoryIds[i],
                               false);
        } else if (const auto* range = dynamic_cast<DateRangeParameters*>(record);
                   range && range->selection) {
            // Whether selection names an account or a category depends on the kind. The cast is
            // reached only after the kind has matched kTransactionReport.
            const bool account =
                record->kind == ReportParameters::kAccountHistory ||
                (record->kind == ReportParameters::kTransactionReport &&
                 !static_cast<const TransactionReportParameters*>(range)->byCategory);
            checkReference("memorized report", record->id, account ? "account" : "category",
                           range->selection, account);
        }
    }
    return std::move(findings_);
}

// These five lists are counted together, since a transaction's categoryId may name a category or
// an account. An account and a category that both hold id 7 give "id 7 is used by 2 records".
void Checker::checkIds() {
    std::map<int, int> uses;
    const RecordList* lists[] = {&b_.accounts, &b_.categories, &b_.transactions,
                                 &b_.memorizedTransactions, &b_.futureTransactions};
    for (const RecordList* list : lists)
        for (BudgetRecord* record : *list)
            ++uses[record->id];
    for (const auto& [id, count] : uses)
        if (count > 1)
            find("id %d is used by %d records", id, count);
}

// Two sets keep this to one finding per name. With "Food" three times, the first enters seen, the
// second enters reported and is described, and the third enters neither. Names are compared
// exactly, case included.
void Checker::checkNames(const RecordList& list, const char* what) {
    std::set<std::string> seen;
    std::set<std::string> reported;
    for (BudgetRecord* record : list) {
        const std::string name = record->sortKey() ? record->sortKey() : "";
        if (!seen.insert(name).second && reported.insert(name).second)
            find("%s name \"%s\" is used more than once", what, name.c_str());
    }
}

// The lookup covers one sort of record, so an id that belongs to a category is still a finding
// where an account is wanted.
void Checker::checkReference(const char* owner, int ownerId, const char* field, std::int16_t id,
                             bool accountWanted) {
    const bool found =
        accountWanted ? b_.findAccount(id) != nullptr : b_.findCategory(id) != nullptr;
    if (!found)
        find("%s %d: %s id %d names no %s", owner, ownerId, field, id,
             accountWanted ? "account" : "category");
}

void Checker::checkTransactions(const RecordList& list, const char* what) {
    for (BudgetRecord* record : list) {
        const auto* t = record->asTransaction();
        if (!t)
            continue;
        if (t->accountId)
            checkReference(what, t->id, "account", t->accountId, true);
        if (t->categoryId)
            checkReference(what, t->id, t->isTransfer() ? "receiving account" : "category",
                           t->categoryId, t->isTransfer());
    }
}

} // namespace

std::vector<std::string> checkBudgetRecords() {
    return Checker().run();
}
