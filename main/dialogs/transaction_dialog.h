#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "platform/gui/dialog.h"

class Transaction;

// What the transaction and future transaction dialogs remember for the whole run: the
// account, category and date of the last entry each accepted, which a new entry starts from.
struct EntryMemory {
    std::int16_t lastAccountId = 0;
    std::int16_t lastCategoryId = 0;
    Date lastDate;
};

EntryMemory& transactionDialogMemory();
EntryMemory& futureDialogMemory();
// Forgets both (tests).
void resetEntryMemory();

// Opens "VARNOLT_TRANS" on `transaction`; 1 for OK (the transaction holds the accepted values
// and has been posted; the caller lists a new one), 0 for Cancel.
int openTransactionDialog(winsys::HWND owner, Transaction& transaction);

winsys::BOOL TRANSPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                       winsys::LPARAM lParam);

// The dialog of this kind open last (tests drive the modal dialog through it).
winsys::HWND newestTransactionDialog();

// The frame's Transaction "New..." (18).
void installTransactionCommands();
