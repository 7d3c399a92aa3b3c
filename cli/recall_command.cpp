/*
 * Rebuilds a memorized report from the settings stored in the loaded budget. Parsing takes just a
 * file and a title, since the dates and choices come from the stored record. After the budget is
 * loaded, the title is looked up and the record found goes to buildFromSettings, which picks the
 * generator. The trends command ends in that same function, so both share its refusals and exit
 * codes.
 */
#include <cstring>

#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/account_history_report.h"
#include "main/reports/transaction_report.h"
#include "main/reports/trends_report.h"

bool parseRecallRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error) {
    request.kind = ReportRequest::recall;
    std::vector<std::string> words;
    CLI::App app("varnolt-cli report recall");
    ownOptions(app);
    app.add_option("--pdf", request.pdf);
    // args[0] is the kind itself and is skipped, so args must not be empty. A title with spaces
    // has to arrive as one argument, or the count below refuses it.
    if (!parseOwnOptions(app, {args.begin() + 1, args.end()}, words, error)) {
        error += " for report recall";
        return false;
    }
    if (words.size() != 2) {
        error = "report recall takes a file and a title";
        return false;
    }
    request.file = words[0];
    request.title = words[1];
    request.titleGiven = true;
    return true;
}

int buildRecallRequest(const ReportRequest& request, ReportItems& items, std::string& error) {
    // Titles are compared exactly, as Memorize keeps them apart.
    for (BudgetRecord* record : budget().memorizedReports) {
        // The list is walked as plain BudgetRecord pointers; a record that is not a
        // ReportParameters casts to null and is passed over. The first match wins.
        const auto* settings = dynamic_cast<const ReportParameters*>(record);
        if (settings && std::strcmp(settings->title, request.title.c_str()) == 0)
            return buildFromSettings(*settings, items, error);
    }
    error = "no memorized report titled \"" + request.title + "\"";
    return kExitUsage;
}

int buildFromSettings(const ReportParameters& settings, ReportItems& items, std::string& error) {
    items.reserve();
    if (dynamic_cast<const AccountBalanceParameters*>(&settings)) {
        buildAccountBalanceReport(items, kTextMetrics);
        return kExitOk;
    }
    if (const auto* transactions = dynamic_cast<const TransactionReportParameters*>(&settings)) {
        buildTransactionReport(*transactions, items);
        return kExitOk;
    }
    if (const auto* trends = dynamic_cast<const TrendsParameters*>(&settings)) {
        // A false return is the generator's refusal: it becomes kExitFindings with the program's
        // message, not a usage error.
        if (buildTrendsReport(*trends, items))
            return kExitOk;
        error = messages().text(msg::kDateRangeInvalid);
        return kExitFindings;
    }
    if (const auto* history = dynamic_cast<const AccountHistoryParameters*>(&settings)) {
        if (buildAccountHistoryReport(*history, items))
            return kExitOk;
        error = messages().text(msg::kAccountNotSelected);
        return kExitFindings;
    }
    error =
        std::string("\"") + settings.title + "\" is a graph, which the command line does not draw";
    return kExitUsage;
}
