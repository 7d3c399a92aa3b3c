#include "main/document/budget.h"

#include <cstring>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/payee_name.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/document/user_icon.h"

namespace {

// A block with less room than this left is passed over by later allocations: at most this
// much of each block goes unused, and allocating never walks the whole chain.
constexpr int kNearlyFull = 96;

} // namespace

Budget::Budget() : store_(makeHeapStore()), current_(store_.get()) {}

// The records need no destructor call to go with the store; only the icons the budget owns
// are released. (Going through clear() here would have each user icon look for "the" budget
// while the program state that holds this one is being destroyed.)
Budget::~Budget() {
    releaseUserIcons();
}

void* Budget::allocate(std::size_t size, std::size_t align) {
    if (storeLimit_ >= 0) {
        if (static_cast<long>(size) > storeLimit_)
            return nullptr;
        storeLimit_ -= static_cast<long>(size);
    }
    if (!store_) {
        store_ = makeHeapStore();
        current_ = store_.get();
    }
    if (!current_)
        return nullptr;
    void* piece = current_->GetStore(static_cast<int>(size), align);
    while (current_->next && current_->left < kNearlyFull)
        current_ = current_->next.get();
    return piece;
}

void Budget::clear() {
    for (RecordList* list :
         {&accounts, &categories, static_cast<RecordList*>(&transactions), &memorizedTransactions,
          &futureTransactions, &memorizedReports, &userIcons, &payeeHistory})
        list->clearAll();
    releaseUserIcons();
    store_ = makeHeapStore();
    current_ = store_.get();
    idCounter = 0;
    idTaken_.clear();
    highestUserIconCode = 0;
    modified = false;
    partlyLoadedFrom.clear();
    ++generation;
}

namespace {

// Calls `take(id)` for the id a record holds and every id it names.
template <class Take>
void forEachId(const BudgetRecord& record, Take take) {
    take(record.id);
    if (const auto* t = record.asTransaction()) {
        take(t->accountId);
        take(t->categoryId);
    } else if (const auto* a = dynamic_cast<const Account*>(&record)) {
        take(a->interestCategoryId);
    } else if (const auto* c = dynamic_cast<const CategoryBase*>(&record)) {
        for (int i = 0; i < c->subCount(); ++i)
            take(c->subId(i));
    } else if (const auto* range = dynamic_cast<const DateRangeParameters*>(&record)) {
        take(range->selection);
        if (const auto* set = dynamic_cast<const CategorySetParameters*>(&record))
            for (int i = 0; i < set->categoryCount && i < CategorySetParameters::kMaxCategories;
                 ++i)
                take(set->categoryIds[i]);
    }
}

} // namespace

std::int16_t Budget::takeFreeId(const BudgetRecord& incoming) {
    if (idTaken_.empty()) {
        idTaken_.assign(static_cast<std::size_t>(kLastId) + 1, false);
        idTaken_[0] = true;
        nextFreeId_ = 1;
        for (const RecordList* list :
             {&accounts, &categories, static_cast<RecordList*>(&transactions),
              &memorizedTransactions, &futureTransactions, &memorizedReports, &userIcons,
              &payeeHistory})
            for (const BudgetRecord* record : *list)
                noteIdsInUse(*record);
    }
    noteIdsInUse(incoming);
    while (nextFreeId_ < idTaken_.size() && idTaken_[nextFreeId_])
        ++nextFreeId_;
    if (nextFreeId_ >= idTaken_.size())
        return 0;
    idTaken_[nextFreeId_] = true;
    return static_cast<std::int16_t>(nextFreeId_);
}

void Budget::noteIdsInUse(const BudgetRecord& record) {
    if (idTaken_.empty())
        return;
    forEachId(record, [&](std::int16_t id) {
        if (id > 0)
            idTaken_[static_cast<std::size_t>(id)] = true;
    });
}

void Budget::releaseUserIcons() {
    // Every user icon has gone with its record; this catches one whose record was taken out
    // of its list and never destroyed.
    for (int code = 1; code <= UserIcon::kMaxCode; ++code) {
        auto& icon = icons[static_cast<std::size_t>(code)];
        if (icon) {
            winsys::DestroyUserIcon(icon);
            icon = nullptr;
        }
    }
}

Account* Budget::findAccount(std::int16_t id) const {
    return id ? dynamic_cast<Account*>(accounts.findById(id)) : nullptr;
}

CategoryBase* Budget::findCategory(std::int16_t id) const {
    return id ? dynamic_cast<CategoryBase*>(categories.findById(id)) : nullptr;
}

Account* Budget::accountOf(const TransactionBase& transaction) const {
    return findAccount(transaction.accountId);
}

BudgetRecord* Budget::categoryOf(const TransactionBase& transaction) const {
    if (transaction.isTransfer())
        return findAccount(transaction.categoryId);
    return findCategory(transaction.categoryId);
}

bool Budget::addPayee(PayeeName* payee) {
    if (!payee)
        return false;
    while (payeeHistory.size() >= PayeeName::kHistoryLimit) {
        BudgetRecord* oldest = payeeHistory.first();
        oldest->removeFrom(payeeHistory);
        destroyRecord(oldest);
    }
    return payee->insertInto(payeeHistory) != 0;
}

bool Budget::usePayee(const char* text) {
    if (!text || !*text)
        return true;
    PayeeName* payee = nullptr;
    for (BudgetRecord* record : payeeHistory)
        if (record->matches(text, nullptr)) {
            payee = static_cast<PayeeName*>(record);
            payee->removeFrom(payeeHistory);
            break;
        }
    if (!payee)
        payee = make<PayeeName>(text);
    if (!addPayee(payee)) {
        destroyRecord(payee);
        return false;
    }
    return true;
}
