#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "main/reports/report_items.h"

class TransactionReportParameters;

// `varnolt-cli report`: the account balance and transaction reports, built by the program's
// own generators and written as text, or printed to a PDF file.
struct ReportRequest {
    enum Kind { accounts, transactions, trends, history, recall };
    Kind kind = accounts;
    std::string file;
    // Where the PDF goes; empty for text on standard output.
    std::string pdf;
    // ISO dates; empty takes the transaction report dialog's first defaults (this month).
    std::string from;
    std::string to;
    bool income = false;
    bool detail = false;
    bool byCategory = false;
    std::string select;
    std::string title;
    bool titleGiven = false;
    // Trends: months as YYYY-MM (empty: the dialog's first defaults), categories by name
    // (none: every expense category).
    std::string fromMonth;
    std::string toMonth;
    std::vector<std::string> categories;
    bool overUnder = false;
    // History: the account by name.
    std::string account;
};

class Date;

// Whether the report kind `kind` (trends, history, recall) reads its own options.
bool readsOwnOptions(const std::string& kind);
// Reads the arguments that follow "report" for such a kind; false with `error` set.
bool parseOwnReportRequest(const std::vector<std::string>& args, ReportRequest& request,
                           std::string& error);

// Reads the arguments that follow "report"; false with `error` set when they are not a report.
bool parseReportRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error);

// The transaction report's settings for the loaded budget; false with `error` set when a date
// is not a date or --select names no account (category).
bool makeTransactionSettings(const ReportRequest& request, TransactionReportParameters& settings,
                             std::string& error);

// Builds the requested report of the loaded budget into `items`; false with `error` set.
bool buildRequestedReport(const ReportRequest& request, ReportItems& items, std::string& error);

// The icon and column sizes the text form is laid out with: the icon item of the account
// balance report takes three columns, as it does in a window of the usual screen font.
inline constexpr ItemMetrics kTextMetrics{16, 8, 32, 32};

// Builds the requested report of the loaded budget into `items`: the exit code, with `error`
// set when it is not 0 (1: the program's refusal, such as "Date Range Invalid"; 64: usage).
int buildReportItems(const ReportRequest& request, ReportItems& items, std::string& error);

// Writes the requested report of the loaded budget as text on `out`, or prints it to the PDF
// file; problems on `err`. Returns the exit code.
int printReport(const ReportRequest& request, std::ostream& out, std::ostream& err);
