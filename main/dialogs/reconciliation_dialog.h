#pragma once

#include "platform/gui/dialog.h"

// Cheque reconciliation "VARNOLT_RECON" of one bank account (the creation parameter): the
// outstanding cheques, one line each, ticked off with Reconcile. The result is always 0.
winsys::BOOL RECONPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                       winsys::LPARAM lParam);

namespace reconciliation_ids {
inline constexpr int kAccountName = 1;
inline constexpr int kCheques = 2;
inline constexpr int kClose = 102;
inline constexpr int kView = 103;
inline constexpr int kReconcile = 105;
} // namespace reconciliation_ids

// The Reconcile popup's commands 100 + n: the n-th bank account in list order.
void installReconcileCommand();
