#include "cli/report_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/pdf_output.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/transaction_report.h"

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

bool buildRequestedReport(const ReportRequest& request, ReportItems& items, std::string& error) {
    items.reserve();
    if (request.kind == ReportRequest::accounts) {
        buildAccountBalanceReport(items, kTextMetrics);
        return true;
    }
    TransactionReportParameters settings;
    if (!makeTransactionSettings(request, settings, error))
        return false;
    buildTransactionReport(settings, items);
    return true;
}

int printReport(const ReportRequest& request, std::ostream& out, std::ostream& err) {
    ReportItems items;
    std::string error;
    if (!buildRequestedReport(request, items, error)) {
        err << "varnolt-cli: " << error << '\n';
        return kExitUsage;
    }
    if (!request.pdf.empty())
        return printReportPdf(items, request.pdf, err);
    out << reportText(items);
    return kExitOk;
}
