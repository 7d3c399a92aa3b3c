/*
 * Turns the words after the program name into a filled request or a usage message. Options are
 * bound straight to fields of the request, so CLI11 fills them while it parses; words it cannot
 * place stay in the app and are searched for unknown options afterwards. Then come the checks that
 * need the whole line, such as the form, the dates and the number of files. A report request given
 * without the word "report" is put back into a full line and takes the same path, unless its kind
 * reads its own options.
 */
#include "cli/arguments.h"

#include <cstdio>

#include <CLI/CLI.hpp>

#include "main/document/dates.h"

namespace {

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* word : allowed)
        if (value == word)
            return true;
    return false;
}

// An app or subcommand that leaves unknown words to us, so that the messages are our own,
// and takes the last of an option given twice.
void likeUsage(CLI::App& app) {
    // Removes CLI11's built-in help flag, so "--help" asks for help only as the first word; "dump
    // --help" ends as an unknown option.
    app.set_help_flag();
    app.allow_extras();
    // Once one subcommand has matched, a later word equal to a command name is taken as an
    // ordinary word, so a file may be called "check".
    app.require_subcommand(0, 1);
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::App* command(CLI::App& parent, const char* name, std::vector<std::string>& files) {
    CLI::App* sub = parent.add_subcommand(name);
    // Must come before add_option, because CLI11 copies the option defaults into an option at the
    // moment it is added.
    likeUsage(*sub);
    sub->add_option("file", files);
    return sub;
}

// The first word CLI11 left over that looks like an option, or empty.
std::string unknownOption(const CLI::App& app) {
    // "--" only ends the options: the words after it are files, whatever they look like.
    for (const std::string& word : app.remaining(true))
        if (word.size() > 1 && word[0] == '-' && word != "--")
            return word;
    return {};
}

// Runs after the parse, which stores these texts unchecked. Without --by the default of byCategory
// stands, and an empty --from or --to passes as not given.
bool checkReport(ReportRequest& report, const std::string& by, std::string& problem) {
    if (!by.empty()) {
        if (!oneOf(by, {"category", "account"})) {
            problem = "--by takes category or account";
            return false;
        }
        report.byCategory = by == "category";
    }
    // Receives the parsed value only to test the text; the request keeps the text itself.
    Date date;
    for (const std::string* text : {&report.from, &report.to}) {
        if (!text->empty() && !isoDate(*text, date)) {
            problem = "not a date (YYYY-MM-DD): " + *text;
            return false;
        }
    }
    return true;
}

} // namespace

std::string isoDateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

bool isoDate(const std::string& text, Date& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    // sscanf alone would also take "2024-1-5"; the required length of ten turns it down. The final
    // %c has to stay unmatched, since a count of 4 means that something follows the day.
    if (text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3 ||
        text[4] != '-' || text[7] != '-')
        return false;
    // The scan widths keep the numbers inside the narrow types: at most 99 for month and day, 9999
    // for the year. `date` is overwritten here even if the result is then false.
    date = Date(static_cast<std::int8_t>(month), static_cast<std::int8_t>(day),
                static_cast<std::int16_t>(year));
    // The month is tested first, so isCalendarDate is asked only about months 1 to 12.
    return month >= 1 && month <= 12 && isCalendarDate(date);
}

// Call this before adding options to `app`, as the defaults reach only options added later.
void ownOptions(CLI::App& app) {
    app.set_help_flag();
    app.allow_extras();
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

bool parseOwnOptions(CLI::App& app, const std::vector<std::string>& args, std::string& problem) {
    try {
        // CLI11 takes the words last first.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& e) {
        problem = e.what();
        return false;
    }
    // With allow_extras CLI11 does not throw on an option it does not know, so such words are
    // looked for here.
    if (const std::string unknown = unknownOption(app); !unknown.empty()) {
        problem = "unknown option " + unknown;
        return false;
    }
    return true;
}

bool parseOwnOptions(CLI::App& app, const std::vector<std::string>& args,
                     std::vector<std::string>& words, std::string& problem) {
    // CLI11 throws when an option name is added twice, so an app can go through this overload only
    // once.
    app.add_option("words", words);
    if (!parseOwnOptions(app, args, problem))
        return false;
    for (const std::string& word : app.remaining(true))
        words.push_back(word);
    return true;
}

bool parseCommandLine(const std::vector<std::string>& args, CliRequest& request,
                      std::string& problem) {
    if (args.empty()) {
        problem = "no command given";
        return false;
    }
    if (oneOf(args[0], {"--help", "-h", "help"})) {
        request.command = CliRequest::help;
        return true;
    }

    CLI::App app("varnolt-cli");
    likeUsage(app);
    // One vector can serve every command, because only the command found on the line stores its
    // files.
    std::vector<std::string>& files = request.files;
    CLI::App* dump = command(app, "dump", files);
    CLI::App* check = command(app, "check", files);
    CLI::App* convert = command(app, "convert", files);
    convert->add_option("--form", request.form);
    CLI::App* import = command(app, "import", files);
    import->add_option("--form", request.form);

    CLI::App* daily = command(app, "daily", files);
    daily->add_option("--out", request.out);
    daily->add_flag("--cancel", request.cancel);

    // Has no file option of its own: the files belong to the kinds below. A plain word that is not
    // a kind is therefore reported as an unknown report.
    CLI::App* report = app.add_subcommand("report");
    likeUsage(*report);
    ReportRequest& wanted = request.reportRequest;
    // Held as text until checkReport has accepted it and turned it into byCategory.
    std::string by;
    CLI::App* accounts = command(*report, "accounts", files);
    accounts->add_option("--pdf", wanted.pdf);
    CLI::App* transactions = command(*report, "transactions", files);
    transactions->add_option("--pdf", wanted.pdf);
    transactions->add_option("--from", wanted.from);
    transactions->add_option("--to", wanted.to);
    transactions->add_option("--select", wanted.select);
    transactions->add_option("--title", wanted.title);
    transactions->add_option("--by", by);
    transactions->add_flag("--income", wanted.income);
    transactions->add_flag("--detail", wanted.detail);

    try {
        // CLI11 takes the words last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        problem = e.what();
        return false;
    }

    const std::pair<CLI::App*, CliRequest::Command> commands[] = {
        {dump, CliRequest::dump},     {check, CliRequest::check},   {convert, CliRequest::convert},
        {import, CliRequest::import}, {report, CliRequest::report}, {daily, CliRequest::daily}};
    const CLI::App* chosen = nullptr;
    for (const auto& [sub, kind] : commands) {
        if (sub->parsed()) {
            chosen = sub;
            request.command = kind;
        }
    }
    if (!chosen) {
        problem = "unknown command " + args[0];
        return false;
    }
    std::string name = args[0];
    if (chosen == report) {
        if (accounts->parsed()) {
            wanted.kind = ReportRequest::accounts;
        } else if (transactions->parsed()) {
            wanted.kind = ReportRequest::transactions;
        } else {
            // Only the words left at the "report" level. If there are none, or the first is an
            // option, the kind is missing; otherwise that word was meant as the kind and is named
            // in the message.
            const std::vector<std::string> left = report->remaining();
            problem = left.empty() || left[0].rfind("-", 0) == 0
                          ? "report takes a kind (accounts or transactions) and a file"
                          : "unknown report " + left[0];
            return false;
        }
        name += " " + std::string(accounts->parsed() ? "accounts" : "transactions");
        // Counting the option tells an empty title given with --title from no title at all.
        wanted.titleGiven = transactions->count("--title") > 0;
    }
    // Comes before the file counts for the sake of the message: in "dump a --form fixed" the word
    // "fixed" becomes a second file, and the count would be blamed instead of --form.
    if (const std::string option = unknownOption(app); !option.empty()) {
        problem = "unknown option " + option + " for " + name;
        return false;
    }

    switch (request.command) {
    case CliRequest::convert:
    case CliRequest::import:
        // Only import has a default form; convert without --form fails the next test.
        if (request.command == CliRequest::import && request.form.empty())
            request.form = "fixed";
        if (!oneOf(request.form, {"fixed", "compact"})) {
            problem = name + " needs --form fixed or --form compact";
            return false;
        }
        if (files.size() != 2) {
            problem = name + " takes IN and OUT";
            return false;
        }
        return true;
    case CliRequest::report:
        if (!checkReport(wanted, by, problem))
            return false;
        if (files.size() != 1) {
            problem = name + " takes one file";
            return false;
        }
        // The report request carries its own copy of the file name, so it can be handed on without
        // the rest of the command line request.
        wanted.file = files[0];
        return true;
    default:
        if (files.size() != 1) {
            problem = name + " takes one file";
            return false;
        }
        return true;
    }
}

bool parseReportRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error) {
    if (!args.empty() && readsOwnOptions(args[0]))
        return parseOwnReportRequest(args, request, error);
    std::vector<std::string> line{"report"};
    line.insert(line.end(), args.begin(), args.end());
    // `request` is assigned only after the whole line has been accepted, so a usage error on this
    // path leaves it as it was.
    CliRequest whole;
    if (!parseCommandLine(line, whole, error))
        return false;
    request = whole.reportRequest;
    return true;
}
