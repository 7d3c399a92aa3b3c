/*
 * Implements simple categories, which keep a running total for one stamped month, and major ones,
 * which store only member ids and work out their answers from the members at each call. Member ids
 * are looked up in the budget every time, so a major category holds no pointers that could go
 * stale, and ids that find nothing are passed over. For a simple category, rollMonth has to come
 * before addExpense when the month may have changed, since addExpense itself does not look at the
 * date.
 */
#include "main/document/category.h"

#include <cstdio>
#include <cstring>

#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/record_format.h"
#include "main/document/text_field.h"

namespace {

// Major categories may contain major categories. A damaged file can make them contain each
// other, so the walks through members stop at this depth.
constexpr int kMaxNesting = 32;

DollarAmount membersExpenses(const MajorCategory& major, int depth);
bool membersMatch(const MajorCategory& major, std::int16_t categoryId, int depth);
bool membersContain(const MajorCategory& major, const CategoryBase& category, int depth);

DollarAmount expensesOf(const CategoryBase& category, int depth) {
    // A major member is summed through its own members one level deeper; the depth has to grow
    // here, or a cycle would never reach the limit.
    if (const auto* major = dynamic_cast<const MajorCategory*>(&category))
        return membersExpenses(*major, depth + 1);
    return category.monthExpenses();
}

DollarAmount membersExpenses(const MajorCategory& major, int depth) {
    // The category asked about is depth 0, so levels 0 to 32 are added and anything deeper counts
    // as zero.
    std::int64_t sum = 0;
    if (depth > kMaxNesting)
        return DollarAmount();
    for (int i = 0; i < major.subCount(); ++i)
        if (const CategoryBase* member = budget().findCategory(major.subId(i)))
            sum += expensesOf(*member, depth).amount;
    return DollarAmount(static_cast<std::int32_t>(sum));
}

bool membersMatch(const MajorCategory& major, std::int16_t categoryId, int depth) {
    if (depth > kMaxNesting)
        return false;
    for (int i = 0; i < major.subCount(); ++i) {
        const CategoryBase* member = budget().findCategory(major.subId(i));
        if (!member)
            continue;
        // Only simple categories are compared with the id. A nested major category is searched but
        // its own id never matches, unlike in membersContain.
        if (const auto* inner = dynamic_cast<const MajorCategory*>(member)) {
            if (membersMatch(*inner, categoryId, depth + 1))
                return true;
        } else if (member->matchesCategory(categoryId)) {
            return true;
        }
    }
    return false;
}

bool membersContain(const MajorCategory& major, const CategoryBase& category, int depth) {
    if (depth > kMaxNesting)
        return false;
    for (int i = 0; i < major.subCount(); ++i) {
        const std::int16_t memberId = major.subId(i);
        // The id is compared before the member is looked up, so this finds direct members of
        // either type, nested major categories included.
        if (memberId == category.id)
            return true;
        // dynamic_cast turns a null pointer into null, so an id that finds no category and a
        // simple category both end the descent here.
        const auto* inner = dynamic_cast<const MajorCategory*>(budget().findCategory(memberId));
        if (inner && membersContain(*inner, category, depth + 1))
            return true;
    }
    return false;
}

} // namespace

CategoryBase::CategoryBase(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
                           const char* descriptionValue, DollarAmount budget, std::uint8_t icon)
    : BudgetRecord(idValue, kindValue), monthlyBudget(budget), iconCode(icon) {
    copyText(name, nameText);
    copyText(descriptionText, descriptionValue);
}

bool CategoryBase::matchesKind(int kindWanted, int typeWanted, int) const {
    // The second filter is a record type: kMajorCategoryRecord with kind 0 selects major
    // categories of both kinds.
    return (kindWanted == 0 || kindWanted == kind) &&
           (typeWanted == 0 || typeWanted == recordType());
}

void CategoryBase::setDescription(const char* text) {
    copyText(descriptionText, text);
}

void CategoryBase::setName(const char* text) {
    copyText(name, text);
}

bool CategoryBase::matches(const char* text, const Date*) const {
    return text && std::strcmp(name, text) == 0;
}

bool CategoryBase::overBudget() const {
    // Spending exactly the budgeted amount is not over budget.
    return monthExpenses().amount > monthlyBudget.amount;
}

Category::Category(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
                   const char* descriptionValue, DollarAmount budget, std::uint8_t icon)
    : CategoryBase(idValue, kindValue, nameText, descriptionValue, budget, icon) {}

std::string Category::listText() const {
    // The owner-drawn lists draw the category's icon from the character after "&".
    char line[kNameSize + 8];
    if (iconCode)
        std::snprintf(line, sizeof line, "%s &%c", name, static_cast<char>(iconCode));
    else
        std::snprintf(line, sizeof line, "%s", name);
    return line;
}

int Category::edit(winsys::HWND parent) {
    return openRecordDialog("VARNOLT_CATEGORY", *this, parent);
}

int Category::write(RecordWriter& out) const {
    // The record is encoded whole in memory first and then sent in one call, whose result goes
    // back to the caller.
    ByteWriter bytes;
    encodeCategory(bytes, out.form(), *this);
    return out.send(bytes);
}

DollarAmount Category::monthExpenses() const {
    // A total stamped in March reads as zero in April, even before rollMonth has cleared it.
    return sameMonth(expenseMonth, today()) ? monthTotal : DollarAmount();
}

void Category::addExpense(DollarAmount value) {
    // Adding as unsigned makes an overflow wrap around, where a signed addition would be
    // undefined.
    monthTotal.amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(monthTotal.amount) +
                                                  static_cast<std::uint32_t>(value.amount));
}

void Category::stampMonth() {
    expenseMonth = today();
    expenseMonth.day = 1;
}

void Category::rollMonth() {
    // Stamping and clearing belong together: a new stamp alone would make last month's total pass
    // for this month's.
    if (!sameMonth(expenseMonth, today())) {
        stampMonth();
        resetExpenses();
    }
}

MajorCategory::MajorCategory(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
                             const char* descriptionValue, DollarAmount budget, std::uint8_t icon)
    : CategoryBase(idValue, kindValue, nameText, descriptionValue, budget, icon) {}

std::string MajorCategory::listText() const {
    char line[kNameSize + 12];
    if (iconCode)
        std::snprintf(line, sizeof line, "%s &%c #R", name, static_cast<char>(iconCode));
    else
        std::snprintf(line, sizeof line, "%s #R", name);
    return line;
}

int MajorCategory::edit(winsys::HWND parent) {
    return openRecordDialog("VARNOLT_MAJOR_CATEGORY", *this, parent);
}

int MajorCategory::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeMajorCategory(bytes, out.form(), *this);
    return out.send(bytes);
}

DollarAmount MajorCategory::monthExpenses() const {
    return membersExpenses(*this, 0);
}

bool MajorCategory::matchesCategory(std::int16_t categoryId) const {
    return membersMatch(*this, categoryId, 0);
}

void MajorCategory::addSub(std::int16_t memberId) {
    // Once all 20 places are taken, a further id is dropped without a report.
    if (memberCount >= 0 && memberCount < kMaxSubs)
        subIds[memberCount++] = memberId;
}

std::int16_t MajorCategory::subId(int index) const {
    // subCount returns memberCount unchecked, so the test against kMaxSubs is what keeps a walk
    // inside the array if the count is too large. An index out of range yields 0.
    return index >= 0 && index < memberCount && index < kMaxSubs ? subIds[index] : 0;
}

bool MajorCategory::contains(const CategoryBase& category) const {
    return membersContain(*this, category, 0);
}

// Compacts the array in place: kept never passes i, so no unread id is overwritten. With members
// 3, 7, 5, replacing 3 by 5 turns the first into 5, keeps 7 and drops the second 5, leaving 5, 7
// and a count of 2. Only repeats of the target are dropped.
void MajorCategory::replaceSub(std::int16_t from, std::int16_t to) {
    int kept = 0;
    bool haveTarget = false;
    for (int i = 0; i < memberCount && i < kMaxSubs; ++i) {
        std::int16_t member = subIds[i] == from ? to : subIds[i];
        if (member == to) {
            if (haveTarget)
                continue;
            haveTarget = true;
        }
        subIds[kept++] = member;
    }
    memberCount = static_cast<std::int16_t>(kept);
}
