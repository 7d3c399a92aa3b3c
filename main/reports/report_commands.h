#pragma once

class FrameWindow;
class MdiChildWindow;

// The memorized-report commands on a report or graph window, and the frame's report commands.

// Title (60): a new caption (and title of the settings) through "VARNOLT_NEW_REPORT_TITLE".
void retitleWindow(MdiChildWindow& child);
// Memorize (61): a copy of the window's settings into the list of memorized reports, unless a
// memorized report has that title already.
void memorizeWindow(MdiChildWindow& child);
// Refresh (62): the report built again in the window from current data.
void refreshWindow(MdiChildWindow& child);
// Recreate (64): the settings dialog on the window's settings, and on OK a refresh.
void recreateWindow(MdiChildWindow& child);
// Recall (63): the list of memorized reports.
void recallReports(FrameWindow& frame);
// Accounts (10): the account balance report, rebuilt in its window when one is open.
void showAccountBalances();
