#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/program_state.h"
#include "main/reports/transaction_report.h"
#include "main/reports/transaction_search.h"

namespace {

constexpr int kUnableToFind = 79; // "Unable to find text"

} // namespace

bool parseSearchRequest(const std::vector<std::string>& args, SearchRequest& request,
                        std::string& error) {
    std::vector<std::string> files;
    bool textGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (optionValue(args, i, "--text", value)) {
            request.text = value;
            textGiven = true;
        } else if (optionValue(args, i, "--fields", value)) {
            request.description = value == "description" || value == "description,payee";
            request.payee = value == "payee" || value == "description,payee";
            if (!request.description && !request.payee) {
                error = "--fields takes description, payee or description,payee";
                return false;
            }
        } else if (optionValue(args, i, "--from", value)) {
            request.from = value;
        } else if (optionValue(args, i, "--to", value)) {
            request.to = value;
        } else if (optionValue(args, i, "--next", value)) {
            if (value.empty() || value.size() > 4 ||
                value.find_first_not_of("0123456789") != std::string::npos) {
                error = "--next takes a count from 0 to 9999";
                return false;
            }
            request.nexts = std::stoi(value);
        } else if (args[i] == "--containing") {
            request.containing = true;
        } else if (args[i] == "--match-case") {
            request.matchCase = true;
        } else if (args[i] == "--backward") {
            request.backward = true;
        } else if (args[i] == "--all") {
            request.all = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            error = "unknown option " + args[i] + " for search";
            return false;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 1) {
        error = "search takes one file";
        return false;
    }
    request.file = files[0];
    if (!textGiven || request.text.empty()) {
        error = "search needs a text (--text TEXT)";
        return false;
    }
    if (request.text.size() > SearchSettings::kMaxText) {
        error = "the search text takes at most 60 characters";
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

int runSearch(const SearchRequest& request, std::ostream& out, std::ostream& err) {
    TransactionSearch search;
    SearchSettings& s = search.settings;
    s.text = request.text;
    s.exactMatch = !request.containing;
    s.ignoreCase = !request.matchCase;
    s.description = request.description;
    s.payee = request.payee;
    s.backward = request.backward;
    s.findAll = request.all;
    if (!request.from.empty())
        isoDate(request.from, s.start);
    s.hasEnd = !request.to.empty() && isoDate(request.to, s.end);
    search.begin();
    bool found = false;
    for (int step = 0; step <= request.nexts; ++step) {
        if (step > 0)
            out << '\n';
        const TransactionSearch::Result result = search.step();
        ReportItems items;
        items.reserve();
        if (result.outcome == TransactionSearch::Outcome::hit)
            addTransactionDetailLine(items, *result.hit, 0);
        else if (result.outcome == TransactionSearch::Outcome::all)
            buildSearchResults(result.hits, items);
        if (items.empty()) {
            out << messages().text(kUnableToFind) << '\n';
            continue;
        }
        found = true;
        out << reportText(items);
    }
    if (!found)
        err << messages().text(kUnableToFind) << '\n';
    return found ? kExitOk : kExitFindings;
}
