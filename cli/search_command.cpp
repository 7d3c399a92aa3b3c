/*
 * Checks the search options, then runs a first search and its repeats over the loaded budget.
 * parseSearchRequest rejects bad fields, counts and dates up front, so runSearch converts the same
 * date texts again without reporting errors. One TransactionSearch object lives through all the
 * steps, so each step can carry on from the state the one before left. The exit code tells whether
 * at least one step produced something.
 */
#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/report_kinds.h"
#include "main/document/program_state.h"
#include "main/reports/transaction_report.h"
#include "main/reports/transaction_search.h"

bool parseSearchRequest(const std::vector<std::string>& args, SearchRequest& request,
                        std::string& error) {
    CLI::App app("varnolt-cli search");
    ownOptions(app);
    CLI::Option* textOption = app.add_option("--text", request.text);
    std::string fields;
    CLI::Option* fieldsGiven = app.add_option("--fields", fields);
    app.add_option("--from", request.from);
    app.add_option("--to", request.to);
    std::string next;
    // Read as text rather than as a number, so that the check below decides what counts as valid
    // and words the error.
    CLI::Option* nextGiven = app.add_option("--next", next);
    app.add_flag("--containing", request.containing);
    app.add_flag("--match-case", request.matchCase);
    app.add_flag("--backward", request.backward);
    app.add_flag("--all", request.all);
    std::vector<std::string> files;
    if (!parseOwnOptions(app, args, files, error)) {
        error += " for search";
        return false;
    }
    // Testing the count, not the text, leaves the request's default of description alone when the
    // option is absent. The match is on the whole string, so payee,description is refused along
    // with unknown names.
    if (fieldsGiven->count()) {
        request.description = fields == "description" || fields == "description,payee";
        request.payee = fields == "payee" || fields == "description,payee";
        if (!request.description && !request.payee) {
            error = "--fields takes description, payee or description,payee";
            return false;
        }
    }
    if (nextGiven->count()) {
        // At most four digits and nothing else: std::stoi can then neither throw nor overflow.
        // 0007 is accepted as 7, while 12345, -1 and an empty value are refused.
        if (next.empty() || next.size() > 4 ||
            next.find_first_not_of("0123456789") != std::string::npos) {
            error = "--next takes a count from 0 to 9999";
            return false;
        }
        request.nexts = std::stoi(next);
    }
    const bool textGiven = textOption->count() > 0;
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
    // The parsed date is thrown away; this loop just checks the form, and the request keeps the
    // texts. An empty text means no limit was given and passes.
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
    // The end counts only when a text was given and parsed; the order of the test keeps isoDate
    // from seeing an empty text.
    s.hasEnd = !request.to.empty() && isoDate(request.to, s.end);
    search.begin();
    bool found = false;
    // Step 0 is the first search and the rest are the Nexts, so nexts = 2 makes three steps and
    // nexts = 0 makes one.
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
        // A step without a result prints its message as its own block and the loop goes on, so the
        // output holds nexts + 1 blocks whatever is found.
        if (items.empty()) {
            out << messages().text(msg::kUnableToFind) << '\n';
            continue;
        }
        found = true;
        out << reportText(items);
    }
    // The error stream hears of it just once, and not at all when one step succeeded, even if
    // others failed.
    if (!found)
        err << messages().text(msg::kUnableToFind) << '\n';
    return found ? kExitOk : kExitFindings;
}
