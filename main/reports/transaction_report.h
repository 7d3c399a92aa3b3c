#pragma once

#include "main/reports/report_items.h"

class TransactionReportParameters;

// The transaction report: the expense (or income) transactions of a date range grouped by
// category or account, one line each (detail) or one line a group (summary), and the grand
// total. Adds the items to `items`, which must be reserved.
void buildTransactionReport(const TransactionReportParameters& settings, ReportItems& items);

class Transaction;

// One detail line of `t` on `row`, every piece opening the transaction: the form the search
// results list their hits in as well.
void addTransactionDetailLine(ReportItems& items, Transaction& t, int row);
