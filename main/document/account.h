#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "classlib/values/dollar_amount.h"
#include "main/document/budget_record.h"
#include "main/document/check_layout.h"

// A bank account, credit card or cash account. Only bank accounts use the cheque number and
// the interest fields.
class Account final : public BudgetRecord {
public:
    enum Kind : std::int16_t { kBank = 1, kCreditCard = 2, kCash = 3 };
    static constexpr int kNameSize = 21;
    static constexpr int kDescriptionSize = 61;

    Account() = default;
    Account(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
            const char* descriptionValue, DollarAmount balanceValue, std::int16_t lastCheck = 0);
    Account(const Account&) = default;
    Account& operator=(const Account&) = default;

    std::uint8_t recordType() const override { return kOldAccountRecord; }
    const char* description() const override { return descriptionText; }
    void setDescription(const char* text) override;
    bool matches(const char* text, const Date* date) const override;
    std::string listText() const override;
    int edit(winsys::HWND parent) override;
    int write(RecordWriter& out) const override;
    const char* sortKey() const override { return name; }

    void setName(const char* text);
    // Each of these recomputes nextCompoundDate.
    void setCompoundDays(std::int16_t days);
    void setLastCompoundDate(const Date& date);
    // nextCompoundDate = lastCompoundDate + compoundDays days; empty when the last date is
    // not a real date (an account that never earned interest, or a damaged file).
    void recomputeNextCompoundDate();
    // Copies `layout` into the account's own layout block (made on first use from the
    // record store); false when no block could be had.
    bool setCheckLayout(const CheckLayout& layout);

    char name[kNameSize] = {};
    char descriptionText[kDescriptionSize] = {};
    DollarAmount balance;
    std::int16_t lastCheckNumber = 0;
    CheckLayout* checkLayout = nullptr;
    // Hundredths of a percent a year (525 = 5.25 %); 0 = none.
    std::int32_t interestRate = 0;
    std::int16_t compoundDays = 0;
    Date lastCompoundDate;
    Date nextCompoundDate;
    std::int16_t interestCategoryId = 0;
};
