#pragma once

#include "main/reports/report_items.h"

class AccountHistoryParameters;

// Builds the history of the settings' account into `items`. False, with nothing added, when
// the account is gone (a memorized report can outlive it): the caller says
// "Account Not Selected".
bool buildAccountHistoryReport(const AccountHistoryParameters& settings, ReportItems& items);
