/*
 * Turns month and category options into trends settings and has the report built from them.
 * Parsing checks the form of the months without needing a budget; category names are resolved to
 * ids later, in buildTrendsRequest, when the budget is loaded. The finished settings go through
 * buildFromSettings, so a refused date range gives the same message and exit code as a recalled
 * trends report.
 */
#include <cstdio>

#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/trends_report.h"

namespace {

// A month given as YYYY-MM, as the first of that month.
bool isoMonth(const std::string& text, Date& date) {
    int year = 0;
    int month = 0;
    char rest = 0;
    // sscanf must fill exactly two fields: a third means a character was left over. 1995-03
    // passes; 1995-3x has the right length but fills rest and is refused, as are month 13 and year
    // 0000. The date is written only on success, so callers keep their default otherwise.
    if (text.size() != 7 || text[4] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d%c", &year, &month, &rest) != 2 || month < 1 ||
        month > 12 || year < 1)
        return false;
    date = Date(static_cast<std::int8_t>(month), 1, static_cast<std::int16_t>(year));
    return true;
}

} // namespace

bool parseTrendsRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error) {
    request.kind = ReportRequest::trends;
    std::vector<std::string> files;
    CLI::App app("varnolt-cli report trends");
    ownOptions(app);
    app.add_option("--pdf", request.pdf);
    app.add_option("--from", request.fromMonth);
    app.add_option("--to", request.toMonth);
    // TakeAll keeps the name from each repeated --category instead of settling on one.
    app.add_option("--category", request.categories)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--over-under", request.overUnder);
    if (!parseOwnOptions(app, {args.begin() + 1, args.end()}, files, error)) {
        error += " for report trends";
        return false;
    }
    if (files.size() != 1) {
        error = "report trends takes one file";
        return false;
    }
    request.file = files[0];
    // Serves only to check the form; the texts are converted again when the report is built.
    Date month;
    for (const std::string* text : {&request.fromMonth, &request.toMonth}) {
        if (!text->empty() && !isoMonth(*text, month)) {
            error = "not a month (YYYY-MM): " + *text;
            return false;
        }
    }
    return true;
}

int buildTrendsRequest(const ReportRequest& request, ReportItems& items, std::string& error) {
    TrendsParameters settings(messages().text(msg::kTrendsTitle));
    // The dialog's first defaults: the six months ending with this one.
    Date end = today();
    if (!request.toMonth.empty())
        isoMonth(request.toMonth, end);
    // The start follows the chosen end, not today: --to 1995-06 alone gives January to June 1995,
    // since five months back plus the end month makes six. An explicit --from replaces it.
    Date start = end;
    start.add_mon(-5);
    if (!request.fromMonth.empty())
        isoMonth(request.fromMonth, start);
    // Days are set last, once both months are final, because the default end carries today's day
    // and the start inherits it.
    start.day = 1;
    end.day = 31;
    settings.rangeStart = start;
    settings.rangeEnd = end;
    settings.showOverUnder = request.overUnder ? 1 : 0;
    const RecordList& categories = budget().categories;
    // With no names given, the expense categories are all selected; otherwise this block is
    // skipped and the loop below selects just the named ones, of whatever kind.
    if (request.categories.empty()) {
        for (BudgetRecord* record : categories) {
            const auto* category = dynamic_cast<const CategoryBase*>(record);
            if (category && category->kind == CategoryBase::kExpense)
                settings.select(category->id);
        }
    }
    for (const std::string& name : request.categories) {
        const BudgetRecord* record = categories.findByKey(name.c_str());
        if (!record) {
            // One unknown name ends the request as a usage error before anything is built, even
            // when earlier names were found.
            error = "no category named \"" + name + "\"";
            return kExitUsage;
        }
        settings.select(record->id);
    }
    return buildFromSettings(settings, items, error);
}
