#pragma once

#include <cstdint>
#include <memory>

#include "classlib/values/date_time.h"
#include "main/document/budget_record.h"

// The settings a report or chart is built from. They are budget records too: a memorized
// one lives in the budget's list of memorized reports and is saved with the file. Building
// the report and the kind's settings dialog belong to the report windows, reached through
// the program's installable report functions (program_state.h).
class ReportParameters : public BudgetRecord {
public:
    enum Kind : std::int16_t {
        kAccountBalance = 1,
        kTransactionReport = 2,
        kTrends = 3,
        kAccountHistory = 4,
        kTrendGraph = 5,
        kPieChart = 6,
    };
    static constexpr int kTitleSize = 80;

    std::uint8_t recordType() const override { return kReportRecord; }
    const char* description() const override { return title; }
    void setDescription(const char* text) override { setTitle(text); }
    // Exact equality of the title.
    bool matches(const char* text, const Date* date) const override;
    std::string listText() const override { return title; }
    // Recalling a memorized report builds it from a copy.
    int edit(winsys::HWND) override { return runCopy(); }
    int write(RecordWriter& out) const override;
    const char* sortKey() const override { return title; }
    int hook(int flag) override { return editParameters(flag); }

    void setTitle(const char* text);
    // A copy: id 0, the same kind, in no list.
    virtual std::unique_ptr<ReportParameters> clone() const = 0;
    // Builds the report from a copy in a new window; 1.
    int runCopy() const;
    // Opens the kind's settings dialog on these settings (flag 1: from the memorized list);
    // 1 for OK.
    virtual int editParameters(int flag);
    // Builds the report into `window`, or into a new window when it is null; 1 when shown.
    virtual int generate(winsys::HWND window);
    virtual Date* startDate() { return nullptr; }
    virtual Date* endDate() { return nullptr; }
    virtual void select(std::int16_t) {}

    char title[kTitleSize] = {};

protected:
    ReportParameters(std::int16_t kindValue, const char* titleText);
    ReportParameters(const ReportParameters& other);
    ReportParameters& operator=(const ReportParameters&) = default;
};

class AccountBalanceParameters final : public ReportParameters {
public:
    explicit AccountBalanceParameters(const char* titleText = "")
        : ReportParameters(kAccountBalance, titleText) {}
    std::unique_ptr<ReportParameters> clone() const override;
    int editParameters(int) override { return 0; }
};

class DateRangeParameters : public ReportParameters {
public:
    Date* startDate() override { return &rangeStart; }
    Date* endDate() override { return &rangeEnd; }
    void select(std::int16_t recordId) override { selection = recordId; }

    Date rangeStart;
    // Without an end date of its own, the range ends on 31 December 1999.
    Date rangeEnd{12, 31, 1999};
    // The one selected account or category; 0 = all.
    std::int16_t selection = 0;

protected:
    DateRangeParameters(std::int16_t kindValue, const char* titleText)
        : ReportParameters(kindValue, titleText) {}
    DateRangeParameters(const DateRangeParameters&) = default;
};

class TransactionReportParameters final : public DateRangeParameters {
public:
    static constexpr std::int16_t kSystemPlaced = -32768;
    static constexpr int kPrinterNameSize = 80;

    explicit TransactionReportParameters(const char* titleText = "")
        : DateRangeParameters(kTransactionReport, titleText) {}
    TransactionReportParameters(const TransactionReportParameters&) = default;
    std::unique_ptr<ReportParameters> clone() const override;
    void setPrinterName(const char* text);

    std::int16_t showDetail = 0;
    std::int16_t showIncome = 0;
    std::int16_t byCategory = 0;
    std::int16_t toPrinter = 0;
    std::int16_t windowX = kSystemPlaced;
    std::int16_t windowY = kSystemPlaced;
    char printerName[kPrinterNameSize] = {};
};

class AccountHistoryParameters final : public DateRangeParameters {
public:
    explicit AccountHistoryParameters(const char* titleText = "")
        : DateRangeParameters(kAccountHistory, titleText) {}
    AccountHistoryParameters(const AccountHistoryParameters&) = default;
    std::unique_ptr<ReportParameters> clone() const override;
};

class CategorySetParameters : public DateRangeParameters {
public:
    static constexpr int kMaxCategories = 255;

    // Appends a category id; ids beyond the 255th are ignored.
    void select(std::int16_t categoryId) override;

    std::int16_t categoryCount = 0;
    std::int16_t categoryIds[kMaxCategories] = {};

protected:
    CategorySetParameters(std::int16_t kindValue, const char* titleText)
        : DateRangeParameters(kindValue, titleText) {}
    CategorySetParameters(const CategorySetParameters&) = default;
};

class TrendsParameters final : public CategorySetParameters {
public:
    explicit TrendsParameters(const char* titleText = "")
        : CategorySetParameters(kTrends, titleText) {}
    TrendsParameters(const TrendsParameters&) = default;
    std::unique_ptr<ReportParameters> clone() const override;

    std::int16_t showOverUnder = 0;
};

class TrendGraphParameters final : public CategorySetParameters {
public:
    explicit TrendGraphParameters(const char* titleText = "")
        : CategorySetParameters(kTrendGraph, titleText) {}
    TrendGraphParameters(const TrendGraphParameters&) = default;
    std::unique_ptr<ReportParameters> clone() const override;

    std::int16_t showExpenses = 1;
    std::int16_t showTotal = 0;
    std::int16_t showBudgetLine = 0;
};

class PieChartParameters final : public CategorySetParameters {
public:
    explicit PieChartParameters(const char* titleText = "")
        : CategorySetParameters(kPieChart, titleText) {}
    PieChartParameters(const PieChartParameters&) = default;
    std::unique_ptr<ReportParameters> clone() const override;

    std::int16_t showExpenses = 1;
    std::int16_t allCategories = 0;
};

// Settings of report kind `kind` with their defaults; null for a kind outside 1..6.
std::unique_ptr<ReportParameters> makeReportParameters(int kind);

// A copy of `settings` in the record store, the form in which settings live in the list of
// memorized reports (which destroys its records with the budget); null when the store is
// exhausted. The copy has id 0 until it is inserted.
ReportParameters* copyIntoStore(const ReportParameters& settings);
