#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/values/date_time.h"

class Budget;
class TrendGraphParameters;
class PieChartParameters;

// What the trend bar graph and the category pie chart show, computed from a budget and their
// settings without any window: the program's graph windows and the command line draw the same
// numbers. Totals are exact 64-bit sums in the smallest currency unit; the charts get whole
// units.

enum class GraphDataResult {
    ok,
    // The settings' span has no month, more than twelve, or a date is missing: the caller shows
    // string 91 "Date Range Invalid".
    dateRangeInvalid,
};

// A total in whole currency units, as handed to a chart (the fraction dropped toward zero).
std::int64_t wholeUnits(std::int64_t total);

struct TrendGraphData {
    static constexpr int kMaxMonths = 12;

    struct Series {
        // The category's name (or "Total Expenses" / "Total Income"), at most 29 characters.
        std::string name;
        // The category charted; 0 for the total.
        std::int16_t categoryId = 0;
        // One exact total per month.
        std::vector<std::int64_t> totals;
        // The monthly budget drawn as a reference line, exact; 0 = none.
        std::int64_t reference = 0;
    };

    // At most 39 characters.
    std::string title;
    // The first day of each month shown.
    std::vector<Date> months;
    // One label per month, like "Jan 1995".
    std::vector<std::string> groupLabels;
    // Sorted by name.
    std::vector<Series> series;
    bool expenses = true;
    bool total = false;
};

// The months from the start month up to the month of the end date: 1 to 12 of them, or
// "Date Range Invalid".
GraphDataResult buildTrendGraphData(const Budget& budget, const TrendGraphParameters& settings,
                                    TrendGraphData& data);

struct PieChartData {
    struct Slice {
        // The accumulator's name ("Miscellaneous" for the gathered small ones).
        std::string name;
        // Name and percentage, like "Food 25%" (only the name when no percentage can be
        // computed), at most 29 characters.
        std::string label;
        // The category charted; 0 for "Miscellaneous".
        std::int16_t categoryId = 0;
        // Exact total.
        std::int64_t total = 0;
    };

    std::string title;
    Date startDate;
    Date endDate;
    bool expenses = true;
    // Sum of every accumulator's total (a transaction counted by two accumulators counts twice).
    std::int64_t grandTotal = 0;
    // 5 % of the grand total: a category's own slice needs a total above it.
    std::int64_t threshold = 0;
    // In chart order: descending totals, "Miscellaneous" by name among the smallest.
    std::vector<Slice> slices;
};

GraphDataResult buildPieChartData(const Budget& budget, const PieChartParameters& settings,
                                  PieChartData& data);

// The text of string 91, for callers that show the refusal.
std::string dateRangeInvalidText();
