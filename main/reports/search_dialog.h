#pragma once

#include "platform/gui/dialog.h"

// The transaction search in the program: the dialog "VARNOLT_SEARCH" (Transaction,
// "&Search...") and "&Next" (F5), which goes on from the last hit.

// One search step from the kept position: a hit opens its transaction, Find All lists the
// hits in a "Search Results Report" window, nothing found says "Unable to find text". 1 when
// something was found.
int runSearchStep();

winsys::BOOL SEARCHPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);

winsys::HWND newestSearchDialog();

void installTransactionSearch();
