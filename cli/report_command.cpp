#include "cli/report_command.h"

#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/pdf_output.h"
#include "cli/report_kinds.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/transaction_report.h"

bool isoDate(const std::string& text, Date& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    if (text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3 ||
        text[4] != '-' || text[7] != '-')
        return false;
    date = Date(static_cast<std::int8_t>(month), static_cast<std::int8_t>(day),
                static_cast<std::int16_t>(year));
    return month >= 1 && month <= 12 && isCalendarDate(date);
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const char* name,
                 std::string& value) {
    const std::string& arg = args[i];
    const std::size_t length = std::strlen(name);
    if (arg == name && i + 1 < args.size()) {
        value = args[++i];
        return true;
    }
    if (arg.size() > length && arg.compare(0, length, name) == 0 && arg[length] == '=') {
        value = arg.substr(length + 1);
        return true;
    }
    return false;
}

bool parseReportRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error) {
    if (args.size() < 2) {
        error = "report takes a kind (accounts or transactions) and a file";
        return false;
    }
    if (args[0] == "trends")
        return parseTrendsRequest(args, request, error);
    if (args[0] == "history")
        return parseHistoryRequest(args, request, error);
    if (args[0] == "recall")
        return parseRecallRequest(args, request, error);
    if (args[0] == "accounts") {
        request.kind = ReportRequest::accounts;
    } else if (args[0] == "transactions") {
        request.kind = ReportRequest::transactions;
    } else {
        error = "unknown report " + args[0];
        return false;
    }
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const bool transactions = request.kind == ReportRequest::transactions;
        if (optionValue(args, i, "--pdf", value)) {
            request.pdf = value;
        } else if (transactions && optionValue(args, i, "--from", value)) {
            request.from = value;
        } else if (transactions && optionValue(args, i, "--to", value)) {
            request.to = value;
        } else if (transactions && optionValue(args, i, "--select", value)) {
            request.select = value;
        } else if (transactions && optionValue(args, i, "--title", value)) {
            request.title = value;
            request.titleGiven = true;
        } else if (transactions && optionValue(args, i, "--by", value)) {
            if (value != "category" && value != "account") {
                error = "--by takes category or account";
                return false;
            }
            request.byCategory = value == "category";
        } else if (transactions && arg == "--income") {
            request.income = true;
        } else if (transactions && arg == "--detail") {
            request.detail = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg + " for report " + args[0];
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) {
        error = "report " + args[0] + " takes one file";
        return false;
    }
    request.file = files[0];
    Date date;
    for (const std::string* text : {&request.from, &request.to}) {
        if (!text->empty() && !isoDate(*text, date)) {
            error = "not a date (YYYY-MM-DD): " + *text;
            return false;
        }
    }
    return true;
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

int buildReportItems(const ReportRequest& request, ReportItems& items, std::string& error) {
    items.reserve();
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
    if (!request.pdf.empty())
        return printReportPdf(items, request.pdf, err);
    out << reportText(items);
    return kExitOk;
}
