#pragma once

#include <cstdint>

#include "main/reports/report_items.h"

// The item actions the report generators attach to their lines.

// A report opened from a click has its top-left corner this far right of and below the point.
inline constexpr int kDrillOffset = 5;

// Whether `record` is still a record of the budget, with the id it had when `item` was made.
// A line can outlive its record (deleted since, or the budget reloaded): then it must not be
// touched, not even to ask it its type.
bool recordStillListed(const BudgetRecord* record, std::int16_t id);

// Opens the line's record in its own dialog (the account, category or transaction).
void openRecordAction(BudgetRecord* record, std::int32_t extra, ReportHost& host,
                      winsys::POINT point);

// A summary line of the transaction report: a detail report of that one group in a new
// window just below and right of the click.
void drillDownAction(BudgetRecord* record, std::int32_t extra, ReportHost& host,
                     winsys::POINT point);

// Runs the item's action at `point`, unless the record it refers to is gone: a line whose
// record was deleted since the report was built does nothing but beep. False when nothing ran.
bool runItemAction(const ReportItem& item, ReportHost& host, winsys::POINT point);
