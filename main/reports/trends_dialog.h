#pragma once

#include "main/document/report_parameters.h"
#include "platform/gui/dialog.h"

// The expense trends report in the program: its settings dialog "VARNOLT_TRENDS_DIALOG", the
// report built into a trends window, and the Reports menu's "T&rends..." command.

// The block the dialog is opened with: the settings (null for a new report) and the flag (0:
// recreate from a window, 1: edit from the list of memorized reports).
struct TrendsDialogRequest {
    TrendsParameters* settings = nullptr;
    int flag = 0;
};

// The months and the over/under choice the dialog keeps for the rest of the run.
struct TrendsDialogMemory {
    Date startMonth;
    Date endMonth;
    std::int16_t showOverUnder = 0;
};
TrendsDialogMemory& trendsDialogMemory();

// Opens the dialog owned by the frame; 1 for OK.
int openTrendsDialog(TrendsParameters* settings, int flag);

// Builds the report into `window` (null: a new trends window); 1 when shown, 0 after
// "Date Range Invalid" with the window as it was.
int generateTrendsReport(TrendsParameters& settings, winsys::HWND window);

winsys::BOOL TRENDPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                       winsys::LPARAM lParam);

// The trends dialog opened last that is still open (tests drive it by its handle).
winsys::HWND newestTrendsDialog();

// Installs the command and the kind's generate and edit hooks.
void installTrendsReport();
