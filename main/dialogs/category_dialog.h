#pragma once

#include "platform/gui/dialog.h"

// The category dialogs "VARNOLT_CATEGORY" and "VARNOLT_MAJOR_CATEGORY" share one procedure;
// a major category (record type 5) also picks its members in list box 12. The creation
// parameter is the Category or MajorCategory; the result is 1 when the record was changed,
// 0 on Cancel.
winsys::BOOL CATPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                     winsys::LPARAM lParam);

namespace category_ids {
inline constexpr int kExpense = 3;
inline constexpr int kIncome = 4;
inline constexpr int kName = 5;
inline constexpr int kDescription = 6;
inline constexpr int kBudget = 7;
inline constexpr int kMonthExpenses = 8;
inline constexpr int kBudgetLabel = 9;
inline constexpr int kIcon = 11;
inline constexpr int kMembers = 12;
inline constexpr int kView = 103;
} // namespace category_ids
