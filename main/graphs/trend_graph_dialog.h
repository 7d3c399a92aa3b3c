#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "main/document/report_parameters.h"
#include "main/graphs/chart_settings_dialog.h"
#include "platform/gui/dialog.h"

// The settings dialog of the trend bar graph, "VARNOLT_GRAPH_DIALOG".

using TrendGraphDialogRequest = ChartDialogRequest<TrendGraphParameters>;

// What the dialog keeps for the rest of the run: the months of the last graph made, expense or
// income, and the budget-line switch.
struct TrendGraphDialogMemory {
    Date startMonth;
    Date endMonth;
    std::int16_t showExpenses = 1;
    std::int16_t showBudgetLine = 0;
};
TrendGraphDialogMemory& trendGraphDialogMemory();

// Opens the dialog owned by the frame; 1 for OK.
int openTrendGraphDialog(TrendGraphParameters* settings, int flag);

winsys::BOOL GRAPHPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                       winsys::LPARAM lParam);

// The trend graph dialog opened last that is still open (tests drive it by its handle).
winsys::HWND newestTrendGraphDialog();
