/*
 * Folds the categories a request selects into one newly made category and repoints the references
 * held in the budget's lists. checkMerge is meant to run first; mergeCategories repeats its
 * selection lookup but not its checks. The merge swaps the records in the category list, rewrites
 * ids in transactions, major categories, accounts and memorized reports, and destroys the old
 * records last. Everything works on the shared budget() and matches by id through isSelected.
 */
#include "main/document/category_merge.h"

#include <algorithm>
#include <cstring>

#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"

namespace {

constexpr int kNameControl = 7;
constexpr int kListControl = 6;

// An id of 0 never counts as selected, even if the request lists it, so a reference field holding
// 0 is left alone.
bool isSelected(const MergeRequest& request, std::int16_t id) {
    return id != 0 && std::find(request.selectedIds.begin(), request.selectedIds.end(), id) !=
                          request.selectedIds.end();
}

// The selected categories in list order.
std::vector<Category*> selectedCategories(const MergeRequest& request) {
    std::vector<Category*> selected;
    for (BudgetRecord* record : budget().categories)
        if (auto* category = dynamic_cast<Category*>(record);
            category && isSelected(request, category->id))
            selected.push_back(category);
    return selected;
}

void renameReference(const MergeRequest& request, std::int16_t& id, std::int16_t to) {
    if (isSelected(request, id))
        id = to;
}

// Points a report's selected categories at the merged one, keeping it once.
void renameInSet(const MergeRequest& request, CategorySetParameters& set, std::int16_t to) {
    // Compacts the array in place: kept never runs ahead of i, so no unread id is overwritten.
    // With ids 4, 9, 7, of which 4 and 7 are selected, and a target of 12, the set becomes 12, 9
    // with a count of 2.
    int kept = 0;
    bool haveTarget = false;
    // The clamp keeps the loop inside the array when the stored count is negative or too large.
    const int count = std::clamp<int>(set.categoryCount, 0, CategorySetParameters::kMaxCategories);
    for (int i = 0; i < count; ++i) {
        std::int16_t id = set.categoryIds[i];
        renameReference(request, id, to);
        if (id == to) {
            if (haveTarget)
                continue;
            haveTarget = true;
        }
        set.categoryIds[kept++] = id;
    }
    set.categoryCount = static_cast<std::int16_t>(kept);
}

} // namespace

MergeProblem checkMerge(const MergeRequest& request) {
    if (request.name.empty())
        return {msg::kNewCategoryNameRequired, kNameControl};
    const std::vector<Category*> selected = selectedCategories(request);
    if (selected.empty())
        return {msg::kCategoriesNotSelected, kListControl};
    // A selected category may hand its own name to the merged one.
    const bool nameIsSelected = std::any_of(selected.begin(), selected.end(), [&](Category* c) {
        return std::strcmp(c->name, request.name.c_str()) == 0;
    });
    if (!nameIsSelected && budget().categories.findOther(request.name.c_str(), nullptr, nullptr))
        return {msg::kDuplicateCategoryName, kNameControl};
    return {};
}

// The pointers refer to records in the budget's list. mergeCategories destroys the selected ones,
// so a result fetched before a merge must not be used after it.
std::vector<Category*> mergeCandidates(std::int16_t kind) {
    std::vector<Category*> candidates;
    for (BudgetRecord* record : budget().categories)
        if (auto* category = dynamic_cast<Category*>(record); category && category->kind == kind)
            candidates.push_back(category);
    return candidates;
}

Category* mergeCategories(const MergeRequest& request, winsys::HWND owner) {
    Budget& b = budget();
    const std::vector<Category*> selected = selectedCategories(request);
    std::int64_t budgetSum = 0;
    // Only expense categories pass on a budget: amounts of 5000 and 3000 give 8000, while a merge
    // of income categories starts at 0.
    if (request.kind == CategoryBase::kExpense)
        for (const Category* category : selected)
            budgetSum += category->monthlyBudget.amount;
    Category* merged =
        b.make<Category>(0, request.kind, request.name.c_str(), request.description.c_str(),
                         DollarAmount(static_cast<std::int32_t>(budgetSum)), request.iconCode);
    if (!merged) {
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return nullptr;
    }
    // Comes after the new record exists but before any list changes, so a backup is taken ahead of
    // the merge.
    backupIfDue(owner);
    // The old records leave the list but stay alive until the end, because a failed insertion puts
    // these same objects back.
    for (Category* category : selected)
        category->removeFrom(b.categories);
    merged->stampMonth();
    if (!merged->insertInto(b.categories)) {
        // No id left: the categories go back as they were.
        for (Category* category : selected)
            category->insertInto(b.categories);
        destroyRecord(merged);
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return nullptr;
    }
    const std::int16_t to = merged->id;
    const Date now = today();
    for (BudgetRecord* record : b.transactions) {
        auto* t = dynamic_cast<Transaction*>(record);
        // Transfers are skipped because their other side is an account, not a category.
        if (!t || t->isTransfer() || !isSelected(request, t->categoryId))
            continue;
        t->categoryId = to;
        // Older transactions only get the new id; this month's expenses also count towards the
        // merged record. On 15 March an expense of 2 March is added, one of 28 February is not.
        if (t->kind == TransactionBase::kExpense && sameMonth(t->date, now))
            merged->addExpense(t->amount);
    }
    for (const RecordList* list : {&b.memorizedTransactions, &b.futureTransactions})
        for (BudgetRecord* record : *list)
            if (auto* t = record->asTransaction(); t && !t->isTransfer())
                renameReference(request, t->categoryId, to);
    for (BudgetRecord* record : b.categories)
        if (auto* major = dynamic_cast<MajorCategory*>(record))
            for (std::int16_t from : request.selectedIds)
                major->replaceSub(from, to);
    // Interest categories and memorized report settings name categories too.
    for (BudgetRecord* record : b.accounts)
        if (auto* account = dynamic_cast<Account*>(record))
            renameReference(request, account->interestCategoryId, to);
    for (BudgetRecord* record : b.memorizedReports) {
        if (auto* range = dynamic_cast<DateRangeParameters*>(record))
            renameReference(request, range->selection, to);
        if (auto* set = dynamic_cast<CategorySetParameters*>(record))
            renameInSet(request, *set, to);
    }
    for (Category* category : selected)
        destroyRecord(category);
    b.modified = true;
    return merged;
}
