#pragma once

#include <cstdint>

#include "platform/gui/dialog.h"

class BudgetRecord;
class RecordList;

// The selection list through which the user views, edits and deletes the records of one list.
struct SelectParameters {
    const char* caption = nullptr;
    RecordList* list = nullptr;
    // The record type of the list's records (3: transactions, which Delete takes back).
    std::int16_t recordType = 0;
    std::int16_t helpContext = 0;
    // The filter and id arguments of matchesKind (transactions: 1 by account, 2 by category).
    std::int16_t filter = 0;
    std::int16_t id = 0;
};

// Control and button ids of the three selection templates.
namespace select_ids {
inline constexpr int kList = 2;
inline constexpr int kSelect = 107;
inline constexpr int kReportSelect = 103;
inline constexpr int kClose = 102;
inline constexpr int kDelete = 106;
inline constexpr int kEdit = 112;
} // namespace select_ids

// Opens `templateName` ("VARNOLT_SELECT", "VARNOLT_SELECT_OD" or "VARNOLT_REPORT_SELECT")
// with SELECTPROC on `parameters`; the result is always 0.
int openSelectionList(winsys::HWND owner, const char* templateName,
                      const SelectParameters& parameters);

// Puts a listed record back at its sorted place after an edit may have changed its key (a
// transaction's date also files it under its new day). False when it could not be listed
// again: it has then been taken out of the budget and destroyed.
bool relistRecord(BudgetRecord& record, RecordList& list);

// The transaction selection list of one account (filter 1) or category (filter 2), as the
// View buttons of the account and category dialogs open it.
void viewTransactionsOf(winsys::HWND owner, int filter, std::int16_t id);

winsys::BOOL SELECTPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);

// The frame's View commands of accounts, categories, transactions and future transactions, and
// Transaction Recall.
void installSelectionCommands();
