/*
 * Builds the items of a report on one kind of transaction, income or expense, between two dates,
 * grouped by category or by account. makeGroups() sets up the groups from the settings, collect()
 * walks the budget's transactions once and sorts the matching ones into them, and
 * buildTransactionReport() turns the groups into rows, with or without detail. The groups hold
 * plain pointers to the budget's records, and the items are given the same pointers for their
 * actions.
 */
#include "main/reports/transaction_report.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/report_actions.h"

namespace {

constexpr int kHeadingCentre = 30;
constexpr int kDateColumn = 2;
constexpr int kKindColumn = 12;
constexpr int kDescriptionColumn = 21;
constexpr int kAmountColumn = 60;
constexpr std::size_t kDescriptionShown = 35;
constexpr std::size_t kGroupNameLength = 20;

// `record` is null for the Unknown group and for a selection whose record is gone; both can still
// hold transactions.
struct ReportGroup {
    std::int16_t id = 0;
    std::string name;
    BudgetRecord* record = nullptr;
    std::vector<Transaction*> transactions;
};

std::string groupName(const BudgetRecord& record) {
    std::string name = record.sortKey() ? record.sortKey() : "";
    if (name.size() > kGroupNameLength)
        name.resize(kGroupNameLength);
    return name;
}

// With a selection there is exactly one group. Without one, group 0 is Unknown and the records
// follow from 1 in list order; collect() relies on those positions.
std::vector<ReportGroup> makeGroups(const TransactionReportParameters& s) {
    const Budget& b = budget();
    const RecordList& list = s.byCategory ? b.categories : b.accounts;
    std::vector<ReportGroup> groups;
    if (s.selection != 0) {
        ReportGroup& only = groups.emplace_back();
        only.id = s.selection;
        only.record = list.findById(s.selection);
        // Settings recalled after their account or category was deleted still report the
        // transactions that carry its id.
        only.name = only.record ? groupName(*only.record) : messages().text(msg::kUnknown);
        return groups;
    }
    groups.reserve(static_cast<std::size_t>(list.size()) + 1);
    groups.emplace_back().name = messages().text(msg::kUnknown);
    const std::uint8_t wanted = s.byCategory ? kCategoryRecord : kOldAccountRecord;
    for (BudgetRecord* record : list) {
        if (record->recordType() != wanted)
            continue;
        ReportGroup& group = groups.emplace_back();
        group.id = record->id;
        group.name = groupName(*record);
        group.record = record;
    }
    return groups;
}

bool belongsToSelection(const TransactionReportParameters& s, const ReportGroup& group,
                        const Transaction& t) {
    if (!s.byCategory)
        return t.accountId == s.selection;
    // The category itself decides which ids it covers. For a deleted category the record is null,
    // so the cast gives null as well and the plain id comparison is used.
    if (const auto* category = dynamic_cast<const CategoryBase*>(group.record))
        return category->matchesCategory(t.categoryId);
    return t.categoryId == s.selection;
}

void collect(const TransactionReportParameters& s, std::vector<ReportGroup>& groups) {
    const Budget& b = budget();
    const std::int16_t wantedKind = s.showIncome ? Transaction::kIncome : Transaction::kExpense;
    // Group ids are in list order, not id order: an index from id to group saves a search per
    // transaction.
    std::vector<int> groupOfId(static_cast<std::size_t>(kLastId) + 1, 0);
    // Ids without a group keep index 0, the Unknown group, so the loop starts at 1. If groups[3]
    // has id 7, groupOfId[7] is 3 and a transaction with key 7 goes there; a key of 0 or below
    // goes to group 0.
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].id > 0)
            groupOfId[static_cast<std::size_t>(groups[g].id)] = static_cast<int>(g);
    }
    for (BudgetRecord* record = b.transactions.first(&s.rangeStart); record;
         record = b.transactions.next(*record)) {
        auto* t = dynamic_cast<Transaction*>(record);
        if (!t)
            continue;
        // Leaving at the first date past the end relies on the list being in date order. Both ends
        // of the range are included, and the start is tested below as well.
        if (t->date.CompareDate(s.rangeEnd) > 0)
            break;
        if (t->kind != wantedKind || t->date.CompareDate(s.rangeStart) < 0)
            continue;
        if (s.selection != 0) {
            if (belongsToSelection(s, groups.front(), *t))
                groups.front().transactions.push_back(t);
            continue;
        }
        const std::int16_t key = s.byCategory ? t->categoryId : t->accountId;
        const int g = key > 0 ? groupOfId[static_cast<std::size_t>(key)] : 0;
        groups[static_cast<std::size_t>(g)].transactions.push_back(t);
    }
    // By date, then description; of equal ones the one put into the group later comes first,
    // as the sorted insertion into a group's list placed it.
    for (ReportGroup& group : groups) {
        std::reverse(group.transactions.begin(), group.transactions.end());
        // x goes first when compare() is positive. Equal ones keep their reversed order: A
        // collected before B comes out as B, A.
        std::stable_sort(
            group.transactions.begin(), group.transactions.end(),
            [](const Transaction* x, const Transaction* y) { return x->compare(*y) > 0; });
    }
}

// A text of 21 characters starts at 30 - 10 = 20. The size is made an int first, as the
// subtraction would otherwise be unsigned.
int centredColumn(const std::string& text) {
    return kHeadingCentre - static_cast<int>(text.size()) / 2;
}

const char* kindText(std::int16_t kind) {
    switch (kind) {
    case Transaction::kExpense:
        return messages().text(msg::kExpense);
    case Transaction::kIncome:
        return messages().text(msg::kIncome);
    default:
        return messages().text(msg::kTransfer);
    }
}

std::string dateText(const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    return text;
}

std::string amountOf(const Transaction& t) {
    char text[DollarAmount::kTextSize] = {};
    t.amount.AmountChar(text);
    return text;
}

} // namespace

// All four cells carry the transaction and the same action, so it does not matter which of them
// the user picks. The description is cut on a view, leaving the stored text whole.
void addTransactionDetailLine(ReportItems& items, Transaction& t, int row) {
    std::string_view description = t.descriptionText;
    if (description.size() > kDescriptionShown)
        description = description.substr(0, kDescriptionShown);
    items.addText(dateText(t.date), kDateColumn, row, kPlain, &t, openRecordAction);
    items.addText(kindText(t.kind), kKindColumn, row, kPlain, &t, openRecordAction);
    items.addText(description, kDescriptionColumn, row, kPlain, &t, openRecordAction);
    items.addText(amountOf(t), kAmountColumn, row, kRight, &t, openRecordAction);
}

void buildTransactionReport(const TransactionReportParameters& s, ReportItems& items) {
    std::vector<ReportGroup> groups = makeGroups(s);
    collect(s, groups);

    int r = 0;
    const std::string title = s.title;
    items.addText(title, centredColumn(title), r, kBoldUnderline);
    r = 1;
    const std::string range =
        formatMessage(messages().text(msg::kDateRange),
                      {dateText(s.rangeStart).c_str(), dateText(s.rangeEnd).c_str()});
    items.addText(range, centredColumn(range), r, kBold);
    r = 3;

    // Totals run in 64 bits: a long range of a large budget can pass what 32 bits hold.
    std::int64_t grandTotal = 0;
    for (const ReportGroup& group : groups) {
        // Groups without transactions take no row; when all are empty the grand total stands on
        // row 3 as zero.
        if (group.transactions.empty())
            continue;
        std::int64_t total = 0;
        for (const Transaction* t : group.transactions)
            total += t->amount.amount;
        grandTotal += total;
        // Without detail a group is a single row whose cells drill down instead of opening the
        // record. For Unknown the record passed is null.
        if (!s.showDetail) {
            items.addText(group.name, 0, r, kPlain, group.record, drillDownAction);
            items.addText(amountText(total), kAmountColumn, r, kRight, group.record,
                          drillDownAction);
            r += 1;
            continue;
        }
        const std::string heading =
            std::string(messages().text(s.byCategory ? msg::kCategoryLabel : msg::kAccountLabel)) +
            group.name;
        items.addText(heading, 0, r, kBoldUnderline, group.record, openRecordAction);
        // With detail, a first group of two transactions has its heading on row 3, the
        // transactions on 5 and 6, the rule on 7 and the total on 8; the next group starts on 10.
        r += 2;
        for (Transaction* t : group.transactions)
            addTransactionDetailLine(items, *t, r++);
        keepWithPrevious(items.addText("______", kAmountColumn, r, kRight));
        r += 1;
        keepWithPrevious(items.addText(messages().text(msg::kTotal), kDateColumn, r, kBold));
        keepWithPrevious(items.addText(amountText(total), kAmountColumn, r, kRightBold));
        r += 2;
    }
    keepWithPrevious(items.addText(messages().text(msg::kGrandTotal), kDateColumn, r, kBold));
    keepWithPrevious(items.addText(amountText(grandTotal), kAmountColumn, r, kRightBold));
}
