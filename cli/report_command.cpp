/*
 * Turns a parsed report request into report items, and those into text or a PDF. Requests for
 * trends, history and recall go to the parser and builder of their kind; the account balance and
 * transaction reports are built here. The builders read the global budget, so it must be loaded
 * before they run. Failures travel back as an exit code plus an error text, which printReport
 * writes.
 */
#include "cli/report_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/pdf_output.h"
#include "cli/report_kinds.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/transaction_report.h"

bool readsOwnOptions(const std::string& kind) {
    return kind == "trends" || kind == "history" || kind == "recall";
}

bool parseOwnReportRequest(const std::vector<std::string>& args, ReportRequest& request,
                           std::string& error) {
    // The count includes the kind, so two arguments mean a kind and at least one more word. That
    // word may still be an option; the kind's own parser checks for the file. args[0] is read even
    // on failure, so the caller must pass at least the kind.
    if (args.size() < 2) {
        error = "report " + args[0] + " takes a file";
        return false;
    }
    if (args[0] == "trends")
        return parseTrendsRequest(args, request, error);
    if (args[0] == "history")
        return parseHistoryRequest(args, request, error);
    // Whatever is neither trends nor history is taken as recall, so callers must ask
    // readsOwnOptions first.
    return parseRecallRequest(args, request, error);
}

bool makeTransactionSettings(const ReportRequest& request, TransactionReportParameters& settings,
                             std::string& error) {
    const int defaultTitle =
        request.detail ? msg::kTransactionDetailTitle : msg::kTransactionSummaryTitle;
    settings.setTitle(request.titleGiven ? request.title.c_str() : messages().text(defaultTitle));
    // The defaults of the report dialog's first use: this month up to today.
    settings.rangeEnd = today();
    if (!request.to.empty() && !isoDate(request.to, settings.rangeEnd)) {
        error = "not a date (YYYY-MM-DD): " + request.to;
        return false;
    }
    // The start is derived from the end, not from today: --to 1995-03-16 without --from gives
    // 1995-03-01 to 1995-03-16. The end must therefore be settled first.
    settings.rangeStart = settings.rangeEnd;
    settings.rangeStart.day = 1;
    if (!request.from.empty() && !isoDate(request.from, settings.rangeStart)) {
        error = "not a date (YYYY-MM-DD): " + request.from;
        return false;
    }
    settings.showIncome = request.income ? 1 : 0;
    settings.showDetail = request.detail ? 1 : 0;
    settings.byCategory = request.byCategory ? 1 : 0;
    if (!request.select.empty()) {
        // One --select option serves both groupings: the name is looked up among categories with
        // byCategory set and among accounts otherwise. The settings keep the record's id, so the
        // lookup needs the loaded budget. Without --select nothing is selected here.
        const RecordList& list = request.byCategory ? budget().categories : budget().accounts;
        const BudgetRecord* record = list.findByKey(request.select.c_str());
        if (!record) {
            error = std::string(request.byCategory ? "no category" : "no account") + " named \"" +
                    request.select + "\"";
            return false;
        }
        settings.select(record->id);
    }
    return true;
}

int buildReportItems(const ReportRequest& request, ReportItems& items, std::string& error) {
    items.reserve();
    // Transactions leave the switch by break because their settings still have to be made below;
    // the other kinds return straight from their case.
    switch (request.kind) {
    case ReportRequest::accounts:
        buildAccountBalanceReport(items, kTextMetrics);
        return kExitOk;
    case ReportRequest::trends:
        return buildTrendsRequest(request, items, error);
    case ReportRequest::history:
        return buildHistoryRequest(request, items, error);
    case ReportRequest::recall:
        return buildRecallRequest(request, items, error);
    case ReportRequest::transactions:
        break;
    }
    TransactionReportParameters settings;
    if (!makeTransactionSettings(request, settings, error))
        return kExitUsage;
    buildTransactionReport(settings, items);
    return kExitOk;
}

bool buildRequestedReport(const ReportRequest& request, ReportItems& items, std::string& error) {
    // Folds refusal and usage error into one false; callers that need to tell them apart use
    // buildReportItems.
    return buildReportItems(request, items, error) == kExitOk;
}

int printReport(const ReportRequest& request, std::ostream& out, std::ostream& err) {
    ReportItems items;
    std::string error;
    if (const int code = buildReportItems(request, items, error); code != kExitOk) {
        // A refusal is the program's own message; anything else is a usage error.
        err << (code == kExitUsage ? "varnolt-cli: " : "") << error << '\n';
        return code;
    }
    // The report is built before the PDF module is opened, so a refused report returns above
    // without loading Qt.
    if (!request.pdf.empty())
        return printReportPdf(items, request.pdf, err);
    out << reportText(items);
    return kExitOk;
}
