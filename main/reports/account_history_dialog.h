#pragma once

#include "main/document/report_parameters.h"
#include "platform/gui/dialog.h"

// The account history in the program: its settings dialog "VARNOLT_ACCTHIST", the report
// built into a report window, and the Reports menu's "Account &History..." command.

struct AccountHistoryDialogRequest {
    AccountHistoryParameters* settings = nullptr;
    int flag = 0;
};

// The dates the dialog keeps for the rest of the run.
struct AccountHistoryDialogMemory {
    Date startDate;
    Date endDate;
};
AccountHistoryDialogMemory& accountHistoryDialogMemory();

int openAccountHistoryDialog(AccountHistoryParameters* settings, int flag);

// Builds the report into `window` (null: a new window); 1 when shown, 0 after
// "Account Not Selected" when the account is gone.
int generateAccountHistoryReport(AccountHistoryParameters& settings, winsys::HWND window);

winsys::BOOL ACCTHISTPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                          winsys::LPARAM lParam);

winsys::HWND newestAccountHistoryDialog();

void installAccountHistoryReport();
