#pragma once

#include <functional>

#include "platform/gui/dialog.h"

class Account;
struct CheckLayout;

// The account dialog "VARNOLT_ACCOUNT": name, description, balance, kind, and for bank
// accounts the next cheque number and the interest group. Its creation parameter is the
// Account; the result is 1 when the record was changed, 0 on Cancel.
winsys::BOOL ACCTPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                      winsys::LPARAM lParam);

namespace account_ids {
inline constexpr int kBalance = 3;
inline constexpr int kBank = 4;
inline constexpr int kCreditCard = 5;
inline constexpr int kCash = 6;
inline constexpr int kName = 7;
inline constexpr int kDescription = 8;
inline constexpr int kNextCheck = 9;
inline constexpr int kRate = 12;
inline constexpr int kDaysLabel = 13;
inline constexpr int kAnnually = 14;
inline constexpr int kQuarterly = 15;
inline constexpr int kMonthly = 16;
inline constexpr int kDaily = 17;
inline constexpr int kEvery = 18;
inline constexpr int kDays = 19;
inline constexpr int kIncomeCategory = 22;
inline constexpr int kLastCompound = 24;
inline constexpr int kFirstInterest = 10;
inline constexpr int kLastInterest = 25;
inline constexpr int kView = 103;
inline constexpr int kChecks = 113;
} // namespace account_ids

// The cheque layout dialog, installed by the cheque printing part: edits `layout` for the
// account named `name`; 1 on OK. While none is installed the Checks button stays greyed.
using CheckLayoutEditor =
    std::function<int(winsys::HWND owner, const char* name, CheckLayout& layout)>;
CheckLayoutEditor& checkLayoutEditor();
