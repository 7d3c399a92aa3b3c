#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"

namespace {

constexpr int kHistoryTitle = 93; // "Account History"
constexpr int kDateRangeInvalid = 91;

} // namespace

bool parseHistoryRequest(const std::vector<std::string>& args, ReportRequest& request,
                         std::string& error) {
    request.kind = ReportRequest::history;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string value;
        if (optionValue(args, i, "--pdf", value)) {
            request.pdf = value;
        } else if (optionValue(args, i, "--from", value)) {
            request.from = value;
        } else if (optionValue(args, i, "--to", value)) {
            request.to = value;
        } else if (optionValue(args, i, "--account", value)) {
            request.account = value;
        } else if (optionValue(args, i, "--title", value)) {
            request.title = value;
            request.titleGiven = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            error = "unknown option " + args[i] + " for report history";
            return false;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 1) {
        error = "report history takes one file";
        return false;
    }
    request.file = files[0];
    if (request.account.empty()) {
        error = "report history needs --account NAME";
        return false;
    }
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
                                                         : messages().text(kHistoryTitle));
    // The dialog's first defaults: the first of this month up to today.
    settings.rangeEnd = today();
    if (!request.to.empty())
        isoDate(request.to, settings.rangeEnd);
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
        error = messages().text(kDateRangeInvalid);
        return kExitFindings;
    }
    return buildFromSettings(settings, items, error);
}
