/*
 * Prints one month of a budget file as a text calendar with its future transactions. The arguments
 * are checked before the file is opened, so a usage mistake is reported without touching it;
 * openBudget then fills the shared budget(), from which the due days are worked out.
 */
#include "cli/calendar_command.h"

#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "main/tools/calendar_month.h"

namespace {

constexpr const char* kUsage = "usage: varnolt-cli calendar FILE --month YYYY-MM\n";

// "YYYY-MM" within the calendar's months.
bool readMonth(const std::string& text, Date& month) {
    if (text.size() != 7 || text[4] != '-')
        return false;
    // With all six positions known to be digits, std::stoi cannot throw, and a sign as in 2001-+3
    // is refused.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int year = std::stoi(text.substr(0, 4));
    const int number = std::stoi(text.substr(5, 2));
    if (number < 1 || number > 12)
        return false;
    month = Date(static_cast<std::int8_t>(number), 1, static_cast<std::int16_t>(year));
    // month is already overwritten when this range test fails, so it is for use only on true.
    return calendarMonthInRange(month);
}

int usage(std::ostream& err, const std::string& problem) {
    err << "varnolt-cli: calendar: " << problem << '\n' << kUsage;
    return kExitUsage;
}

} // namespace

int runCalendar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app("varnolt-cli calendar");
    ownOptions(app);
    std::vector<std::string> files;
    std::string monthText;
    app.add_option("--month", monthText);
    std::string problem;
    if (!parseOwnOptions(app, args, files, problem))
        return usage(err, problem);
    if (files.size() != 1)
        return usage(err, "takes one file");
    const std::string& file = files.front();
    Date month;
    // A missing --month leaves the text empty, which fails the length test and gives this same
    // message.
    if (!readMonth(monthText, month))
        return usage(err, "--month takes YYYY-MM from 1991-01 to 2099-12");
    switch (openBudget(file.c_str(), LoadOptions{false}, nullptr)) {
    case OpenResult::loaded:
        break;
    case OpenResult::missing:
        err << "varnolt-cli: " << file << ": no such file\n";
        return kExitUnreadable;
    default:
        err << "varnolt-cli: " << file << ": cannot be read\n";
        return kExitUnreadable;
    }
    out << calendarText(month, dueInMonth(budget().futureTransactions, month));
    return kExitOk;
}
