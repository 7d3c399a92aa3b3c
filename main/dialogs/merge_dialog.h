#pragma once

#include "platform/gui/dialog.h"

// Category merge "VARNOLT_CAT_MERGE": the new category's name, description, kind and icon, and
// the simple categories of that kind to merge into it; 1 when merged, 0 on Cancel.
winsys::BOOL CATMERGEPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                          winsys::LPARAM lParam);

namespace merge_ids {
inline constexpr int kExpense = 3;
inline constexpr int kIncome = 4;
inline constexpr int kIcon = 5;
inline constexpr int kCategories = 6;
inline constexpr int kName = 7;
inline constexpr int kDescription = 8;
} // namespace merge_ids

// Category "Merge..." (command 45).
void installMergeCommand();
