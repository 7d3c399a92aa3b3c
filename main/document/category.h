#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "classlib/values/dollar_amount.h"
#include "main/document/budget_record.h"

// Categories: simple ones, to which transactions are assigned, and major ones, which group
// up to 20 categories for budgeting and reports.
class CategoryBase : public BudgetRecord {
public:
    enum Kind : std::int16_t { kExpense = 1, kIncome = 2 };
    static constexpr int kNameSize = 21;
    static constexpr int kDescriptionSize = 61;

    // A record matches a kind and a record type when each is 0 or equal.
    bool matchesKind(int kindWanted, int typeWanted = 0, int unused = 0) const override;
    const char* description() const override { return descriptionText; }
    void setDescription(const char* text) override;
    bool matches(const char* text, const Date* date) const override;
    const char* sortKey() const override { return name; }
    void setName(const char* text);

    // This month's expenses (a major category: its members' sum).
    virtual DollarAmount monthExpenses() const = 0;
    virtual void addExpense(DollarAmount) {}
    virtual void resetExpenses() {}
    virtual void stampMonth() {}
    virtual bool matchesCategory(std::int16_t categoryId) const = 0;
    // Restarts the month's sum when the stamped month is not the current one.
    virtual void rollMonth() {}
    virtual void addSub(std::int16_t) {}
    virtual void clearSubs() {}
    virtual int subCount() const { return 0; }
    virtual std::int16_t subId(int) const { return 0; }
    virtual bool contains(const CategoryBase&) const { return false; }
    bool overBudget() const;

    char name[kNameSize] = {};
    char descriptionText[kDescriptionSize] = {};
    DollarAmount monthlyBudget;
    // 0 = none; 1..48 user icons, '1'..'9' and 'A'..'O' the built-in ones.
    std::uint8_t iconCode = 0;

protected:
    CategoryBase() = default;
    CategoryBase(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
                 const char* descriptionValue, DollarAmount budget, std::uint8_t icon);
    CategoryBase(const CategoryBase&) = default;
    CategoryBase& operator=(const CategoryBase&) = default;
};

class Category final : public CategoryBase {
public:
    Category() = default;
    Category(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
             const char* descriptionValue, DollarAmount budget, std::uint8_t icon = 0);
    Category(const Category&) = default;
    Category& operator=(const Category&) = default;

    std::uint8_t recordType() const override { return kCategoryRecord; }
    std::string listText() const override;
    int edit(winsys::HWND parent) override;
    int write(RecordWriter& out) const override;

    DollarAmount monthExpenses() const override;
    void addExpense(DollarAmount amount) override;
    void resetExpenses() override { monthTotal = DollarAmount(); }
    void stampMonth() override;
    bool matchesCategory(std::int16_t categoryId) const override { return categoryId == id; }
    void rollMonth() override;

    // The month (day 1) to which monthTotal belongs.
    Date expenseMonth;
    // The expense transactions of that month.
    DollarAmount monthTotal;
};

class MajorCategory final : public CategoryBase {
public:
    static constexpr int kMaxSubs = 20;

    MajorCategory() = default;
    MajorCategory(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
                  const char* descriptionValue, DollarAmount budget, std::uint8_t icon = 0);
    MajorCategory(const MajorCategory&) = default;
    MajorCategory& operator=(const MajorCategory&) = default;

    std::uint8_t recordType() const override { return kMajorCategoryRecord; }
    std::string listText() const override;
    int edit(winsys::HWND parent) override;
    int write(RecordWriter& out) const override;

    DollarAmount monthExpenses() const override;
    bool matchesCategory(std::int16_t categoryId) const override;
    void addSub(std::int16_t memberId) override;
    void clearSubs() override { memberCount = 0; }
    int subCount() const override { return memberCount; }
    std::int16_t subId(int index) const override;
    bool contains(const CategoryBase& category) const override;
    // Points every member id `from` at `to`, keeping each member once.
    void replaceSub(std::int16_t from, std::int16_t to);

    std::int16_t memberCount = 0;
    std::int16_t subIds[kMaxSubs] = {};
};
