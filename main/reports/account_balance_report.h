#pragma once

#include "main/reports/report_items.h"

// The account balance report: every account with its icon, name and balance, and the total.
// The names start one column after the icon item's width under `metrics`. Adds the items to
// `items`, which must be reserved.
void buildAccountBalanceReport(ReportItems& items, const ItemMetrics& metrics);
