#pragma once

#include "platform/gui/dialog.h"

class BudgetRecord;
class RecordList;
class Transaction;

// What the transaction dialog hands to the split dialog: the working transaction, which
// receives the first row, the list that receives a new transaction for each further row, and
// the listed transaction being changed, which the duplicate test leaves out.
struct SplitRequest {
    Transaction* working = nullptr;
    RecordList* parts = nullptr;
    const BudgetRecord* edited = nullptr;
};

// Control ids of "VARNOLT_TRANS_SPLIT": the total, and seven rows of description, category
// and amount.
namespace split_ids {
inline constexpr int kTotal = 3;
inline constexpr int kRows = 7;
constexpr int description(int row) {
    return 10 + 3 * row;
}
constexpr int category(int row) {
    return 11 + 3 * row;
}
constexpr int amount(int row) {
    return 12 + 3 * row;
}
} // namespace split_ids

// Opens "VARNOLT_TRANS_SPLIT"; 1 for OK (the working transaction holds the first row and the
// parts list the others), 0 for Cancel.
int openSplitDialog(winsys::HWND owner, SplitRequest& request);

winsys::BOOL TRANSPLITPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                           winsys::LPARAM lParam);

// The split dialog open last (tests drive the modal dialog through it).
winsys::HWND newestSplitDialog();
