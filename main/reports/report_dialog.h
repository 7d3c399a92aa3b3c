#pragma once

#include <cstdint>

#include "main/document/report_parameters.h"
#include "platform/gui/dialog.h"

// The transaction report's settings dialog "VARNOLT_REPORT", and the dialog that gives a report
// window a new title.

// The block the dialog is opened with: the settings (null for a new report) and the flag (0:
// recreate from a window, 1: edit from the list of memorized reports).
struct ReportDialogRequest {
    TransactionReportParameters* settings = nullptr;
    int flag = 0;
};

// The values the dialog keeps between its uses in one run of the program.
struct ReportDialogMemory {
    Date startDate;
    Date endDate;
    std::int16_t showDetail = 0;
    std::int16_t showIncome = 0;
    std::int16_t byCategory = 0;
    std::int16_t toPrinter = 0;
    char printerName[TransactionReportParameters::kPrinterNameSize] = {};
};
ReportDialogMemory& reportDialogMemory();
// Forgets the remembered values (tests).
void resetReportDialogMemory();

// Opens "VARNOLT_REPORT" owned by the frame; 1 for OK.
int openReportDialog(TransactionReportParameters* settings, int flag);

winsys::BOOL REPORTPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);

// "VARNOLT_NEW_REPORT_TITLE" on a buffer of ReportParameters::kTitleSize characters holding the
// current caption; OK writes the new text into it.
winsys::BOOL NEWREPORTTITLEPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                                winsys::LPARAM lParam);

// The transaction report dialog opened last that is still open (tests drive it by its handle).
winsys::HWND newestReportDialog();
