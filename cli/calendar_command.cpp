#include "cli/calendar_command.h"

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
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int year = std::stoi(text.substr(0, 4));
    const int number = std::stoi(text.substr(5, 2));
    if (number < 1 || number > 12)
        return false;
    month = Date(static_cast<std::int8_t>(number), 1, static_cast<std::int16_t>(year));
    return calendarMonthInRange(month);
}

int usage(std::ostream& err, const std::string& problem) {
    err << "varnolt-cli: calendar: " << problem << '\n' << kUsage;
    return kExitUsage;
}

} // namespace

int runCalendar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    std::string monthText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--month" && i + 1 < args.size())
            monthText = args[++i];
        else if (args[i].rfind("--month=", 0) == 0)
            monthText = args[i].substr(8);
        else if (args[i].rfind("--", 0) == 0)
            return usage(err, "unknown option " + args[i]);
        else if (file.empty())
            file = args[i];
        else
            return usage(err, "takes one file");
    }
    if (file.empty())
        return usage(err, "takes one file");
    Date month;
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
