/*
 * Shrinks a budget by collapsing old transactions into monthly summaries and then moving high ids
 * down. consolidate walks the transaction list up to the cutoff, reuses the first transaction of
 * each group as its summary, adds the later ones to it and destroys them. The summaries wait in a
 * working list and return to the budget after the walk. It ends by calling renumberIds, which also
 * rewrites the references to renumbered accounts and categories.
 */
#include "main/document/consolidation.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "platform/core/prompts.h"

namespace {

// The name a summary is described by: its category's, or for a transfer its receiving
// account's; empty when the record cannot be found.
const char* nameOf(const BudgetRecord* record) {
    if (const auto* account = dynamic_cast<const Account*>(record))
        return account->name;
    if (const auto* category = dynamic_cast<const CategoryBase*>(record))
        return category->name;
    return "";
}

using GroupKey = std::tuple<int, int, int, int, int>;

} // namespace

Date defaultConsolidationCutoff(const Date& day) {
    Date cutoff = day;
    cutoff.add_mon(-1);
    // The day is set after the month has changed, so it comes from the new month: 31 March 2023
    // gives 28 February 2023.
    cutoff.day = static_cast<std::int8_t>(cutoff.days_in_mon());
    return cutoff;
}

bool consolidate(const Date& cutoff, const DollarAmount* maximum, bool trackByAccount,
                 winsys::HWND owner) {
    winsys::prompts().setWaitCursor(true);
    backupIfDue(owner);
    Budget& b = budget();
    RecordList working;
    std::map<GroupKey, Transaction*> summaries;
    const std::string prefix = messages().text(msg::kConsolidation);

    for (BudgetRecord* record = b.transactions.first(); record;) {
        auto* t = dynamic_cast<Transaction*>(record);
        // Fetched first, because the record may leave the list or be destroyed below.
        BudgetRecord* following = b.transactions.next(*record);
        if (!t) {
            record = following;
            continue;
        }
        // Stopping here relies on the list being in date order; in any other order, earlier dates
        // further on would be missed.
        if (t->date.CompareDate(cutoff) > 0)
            break;
        if (maximum && t->amount.amount > maximum->amount) {
            record = following;
            continue;
        }
        // Expenses of 2000 and 1500 in the same month and category but from accounts 1 and 2 form
        // one group worth 3500, or two groups when accounts are tracked.
        const GroupKey key{t->date.year, t->date.month, t->kind, t->categoryId,
                           trackByAccount ? t->accountId : 0};
        t->removeFrom(b.transactions);
        if (auto found = summaries.find(key); found != summaries.end()) {
            Transaction* s = found->second;
            // Added as unsigned so that an overflowing sum wraps instead of being undefined.
            s->amount.amount =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(s->amount.amount) +
                                          static_cast<std::uint32_t>(t->amount.amount));
            destroyRecord(t);
        } else {
            // The first transaction of a group becomes its summary even if no other follows: it
            // loses its payee and day and gets a generated description.
            std::string description = prefix + nameOf(b.categoryOf(*t)) + " ";
            if (trackByAccount) {
                if (const Account* account = b.accountOf(*t))
                    description += account->name;
            } else {
                t->accountId = 0;
            }
            t->setDescription(description.c_str());
            t->setPayee("");
            t->date.day = 1;
            summaries.emplace(key, t);
            // A record taken out of one list always finds room in another: its element is
            // the only thing it needs, and the working list holds no more than there were.
            t->insertInto(working);
        }
        record = following;
    }
    if (!working.empty()) {
        for (BudgetRecord* summary : working) {
            summary->removeFrom(working);
            if (!summary->insertInto(b.transactions))
                showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        }
        b.modified = true;
    }
    winsys::prompts().setWaitCursor(false);
    renumberIds();
    return !summaries.empty();
}

void renumberIds() {
    Budget& b = budget();
    const int n = b.accounts.size() + b.categories.size() + b.transactions.size() +
                  b.memorizedTransactions.size() + b.futureTransactions.size();
    std::vector<bool> inUse(static_cast<std::size_t>(n) + 1, false);
    std::map<std::int16_t, std::int16_t> renumbered;
    const std::size_t mapRoom = static_cast<std::size_t>(b.accounts.size() + b.categories.size());

    const RecordList* all[] = {&b.accounts,           &b.categories,
                               &b.transactions,       &b.memorizedTransactions,
                               &b.futureTransactions, &b.memorizedReports};
    for (const RecordList* list : all)
        for (BudgetRecord* record : *list)
            if (record->id >= 1 && record->id <= n)
                inUse[static_cast<std::size_t>(record->id)] = true;

    // Only moves up, since no id is freed during the run. With n at 4 and ids 1, 3, 9 and 12, the
    // record with 9 gets 2 and the one with 12 gets 4.
    int lowestFree = 1;
    auto giveLowerId = [&](BudgetRecord& record, bool mapped) {
        if (record.id <= n)
            return;
        while (lowestFree <= n && inUse[static_cast<std::size_t>(lowestFree)])
            ++lowestFree;
        // With no low id left the record keeps its high id, and no mapping is recorded.
        if (lowestFree > n)
            return;
        inUse[static_cast<std::size_t>(lowestFree)] = true;
        // Only accounts and categories are recorded, as the records that others refer to by id.
        if (mapped && renumbered.size() < mapRoom)
            renumbered.emplace(record.id, static_cast<std::int16_t>(lowestFree));
        record.id = static_cast<std::int16_t>(lowestFree);
    };
    auto remap = [&](std::int16_t& id) {
        // Old ids in the map are above n and new ones are not, so a reference already rewritten is
        // never rewritten again and the second category pass is harmless.
        if (id <= n)
            return;
        if (auto found = renumbered.find(id); found != renumbered.end())
            id = found->second;
    };

    // Accounts and categories come first so that the map is complete before transactions and
    // reports look up their references.
    for (BudgetRecord* record : b.accounts)
        giveLowerId(*record, true);
    // Twice over the categories, so that a major category picks up the new ids of members
    // renumbered after it in the first pass.
    for (int pass = 0; pass < 2; ++pass)
        for (BudgetRecord* record : b.categories) {
            giveLowerId(*record, true);
            if (auto* major = dynamic_cast<MajorCategory*>(record))
                for (int i = 0; i < major->memberCount && i < MajorCategory::kMaxSubs; ++i)
                    remap(major->subIds[i]);
        }
    const RecordList* transactionLists[] = {&b.transactions, &b.memorizedTransactions,
                                            &b.futureTransactions};
    for (const RecordList* list : transactionLists)
        for (BudgetRecord* record : *list) {
            giveLowerId(*record, false);
            // A transfer's categoryId can name an account; the one map covers both kinds of
            // record.
            if (auto* t = record->asTransaction()) {
                remap(t->accountId);
                remap(t->categoryId);
            }
        }
    for (BudgetRecord* record : b.memorizedReports) {
        giveLowerId(*record, false);
        if (auto* range = dynamic_cast<DateRangeParameters*>(record))
            remap(range->selection);
        if (auto* set = dynamic_cast<CategorySetParameters*>(record))
            for (int i = 0; i < set->categoryCount && i < CategorySetParameters::kMaxCategories;
                 ++i)
                remap(set->categoryIds[i]);
    }
    // Accounts name their interest category by id too.
    for (BudgetRecord* record : b.accounts)
        if (auto* account = dynamic_cast<Account*>(record))
            remap(account->interestCategoryId);
}
