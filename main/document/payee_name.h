/*
 * Declares the record for one remembered payee, whose single text serves as description, list text
 * and sort key.
 */
#pragma once

#include "main/document/budget_record.h"

// One remembered "To" text. The payee history keeps the 20 most recently used, the latest
// last: every insertion appends.
class PayeeName final : public BudgetRecord {
public:
    static constexpr int kNameSize = 20;
    static constexpr int kHistoryLimit = 20;

    PayeeName() = default;
    explicit PayeeName(const char* text);
    PayeeName(const PayeeName&) = default;
    PayeeName& operator=(const PayeeName&) = default;

    std::uint8_t recordType() const override { return kPayeeRecord; }
    const char* description() const override { return name; }
    void setDescription(const char* text) override;
    bool matches(const char* text, const Date* date) const override;
    std::string listText() const override { return name; }
    int edit(winsys::HWND) override { return 0; }
    int write(RecordWriter& out) const override;
    const char* sortKey() const override { return name; }
    // A constant result, whatever the other record holds, lets the history follow order of use.
    int compare(const BudgetRecord&) const override { return 1; }

    // matches() reads this with strcmp, so a NUL must stay within it, leaving at most 19
    // characters.
    char name[kNameSize] = {};
};
