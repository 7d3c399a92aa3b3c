/*
 * Handles the account history report in two steps. parseHistoryRequest turns the arguments into a
 * ReportRequest without looking at the budget; buildHistoryRequest then resolves its texts against
 * the loaded budget and fills the report items. The budget must therefore be loaded between the
 * two.
 */
#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"

bool parseHistoryRequest(const std::vector<std::string>& args, ReportRequest& request,
                         std::string& error) {
    request.kind = ReportRequest::history;
    std::vector<std::string> files;
    CLI::App app("varnolt-cli report history");
    ownOptions(app);
    app.add_option("--pdf", request.pdf);
    app.add_option("--from", request.from);
    app.add_option("--to", request.to);
    app.add_option("--account", request.account);
    CLI::Option* title = app.add_option("--title", request.title);
    // The first argument is skipped as the report's own name, so `args` must not be empty.
    if (!parseOwnOptions(app, {args.begin() + 1, args.end()}, files, error)) {
        error += " for report history";
        return false;
    }
    // Kept apart from the text so that an empty --title still replaces the default title.
    request.titleGiven = title->count() > 0;
    if (files.size() != 1) {
        error = "report history takes one file";
        return false;
    }
    request.file = files[0];
    if (request.account.empty()) {
        error = "report history needs --account NAME";
        return false;
    }
    // Only a scratch value: the request keeps the texts, and buildHistoryRequest reads them again
    // without checking the result.
    Date date;
    for (const std::string* text : {&request.from, &request.to}) {
        if (!text->empty() && !isoDate(*text, date)) {
            error = "not a date (YYYY-MM-DD): " + *text;
            return false;
        }
    }
    return true;
}

int buildHistoryRequest(const ReportRequest& request, ReportItems& items, std::string& error) {
    AccountHistoryParameters settings(request.titleGiven ? request.title.c_str()
                                                         : messages().text(msg::kHistoryTitle));
    // The dialog's first defaults: the first of this month up to today.
    settings.rangeEnd = today();
    if (!request.to.empty())
        isoDate(request.to, settings.rangeEnd);
    // The start follows the end, not today: --to 2024-03-15 alone gives 2024-03-01 to 2024-03-15.
    settings.rangeStart = settings.rangeEnd;
    settings.rangeStart.day = 1;
    if (!request.from.empty())
        isoDate(request.from, settings.rangeStart);
    const BudgetRecord* account = budget().accounts.findByKey(request.account.c_str());
    if (!account) {
        error = "no account named \"" + request.account + "\"";
        return kExitUsage;
    }
    settings.select(account->id);
    // The dialog refuses such a range before anything is built.
    if (settings.rangeStart.CompareDate(settings.rangeEnd) > 0) {
        // Equal dates do not get here; they make a range of one day.
        error = messages().text(msg::kDateRangeInvalid);
        return kExitFindings;
    }
    return buildFromSettings(settings, items, error);
}
