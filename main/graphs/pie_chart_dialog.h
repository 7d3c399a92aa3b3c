#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "main/document/report_parameters.h"
#include "main/graphs/chart_settings_dialog.h"
#include "platform/gui/dialog.h"

// The settings dialog of the category pie chart, "VARNOLT_PIECHART_DIALOG".

using PieChartDialogRequest = ChartDialogRequest<PieChartParameters>;

// What the dialog keeps for the rest of the run: the dates of the last chart made (or of the
// settings it was last opened on) and expense or income.
struct PieChartDialogMemory {
    Date startDate;
    Date endDate;
    std::int16_t showExpenses = 1;
};
PieChartDialogMemory& pieChartDialogMemory();

// Opens the dialog owned by the frame; 1 for OK.
int openPieChartDialog(PieChartParameters* settings, int flag);

winsys::BOOL PIECHARTPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                          winsys::LPARAM lParam);

// The pie chart dialog opened last that is still open (tests drive it by its handle).
winsys::HWND newestPieChartDialog();
