#pragma once

#include <cstdint>

#include "main/reports/report_items.h"

class TrendsParameters;

// The months `settings` span, counted as the settings dialog and the report count them: 0 when
// the end comes before the start, and more than 12 for a span the report refuses.
int trendsMonthCount(const TrendsParameters& settings);

// Builds the expense trends report of the loaded budget into `items`. False, with nothing
// added, when the span is not 1 to 12 months (the caller says "Date Range Invalid").
bool buildTrendsReport(const TrendsParameters& settings, ReportItems& items);

// The extra value of a trends cell: the month index in the low 16 bits, the income flag above.
inline constexpr std::int32_t kIncomeMonthFlag = std::int32_t{1} << 16;

// A cell of the trends report: a transaction report of that calendar month in a new window
// just below and right of the click, of the cell's category in detail or of all categories in
// summary; income when the extra value carries the income flag.
void monthDrillDownAction(BudgetRecord* record, std::int32_t extra, ReportHost& host,
                          winsys::POINT point);
