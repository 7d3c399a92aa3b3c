#pragma once

#include <functional>
#include <memory>

#include "platform/gui/window.h"

class AccountBalanceParameters;
class ReportParameters;
class TransactionReportParameters;
class FrameWindow;
class ReportItems;
class ReportWindow;

// Makes the window a new report is shown in (a plain report window when not given).
using WindowMaker = std::function<std::unique_ptr<ReportWindow>(FrameWindow& frame)>;

// Building the account balance and transaction reports into report windows. With a window the
// report is rebuilt in it; without one a new window is made, which owns the settings once the
// result is 1. The result is 0 when nothing is shown (printed instead, or a failure already
// reported), and the caller keeps the settings then.

int generateAccountBalanceReport(AccountBalanceParameters& settings, winsys::HWND window);
int generateTransactionReport(TransactionReportParameters& settings, winsys::HWND window);

// The document's generate hook for report kinds 1 and 2; other kinds go to the hook that was
// installed before.
int generateReportWindow(ReportParameters& settings, winsys::HWND window);

// Builds a report with `build` into `window`, or into a new window made by `make` and shown
// where the system places it; 1 when shown. The settings are checked before: a refused report
// leaves the window as it was.
int generateReportWith(ReportParameters& settings, winsys::HWND window,
                       const std::function<void(ReportItems&)>& build,
                       const WindowMaker& make = {});
