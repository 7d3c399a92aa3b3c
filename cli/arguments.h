#pragma once

#include <string>
#include <vector>

#include "cli/report_command.h"

class Date;

namespace CLI {
class App;
}

// What a varnolt-cli command line asks for, read by CLI11: options are "--name VALUE" or
// "--name=VALUE", in any place among the files.
struct CliRequest {
    enum Command { help, dump, check, convert, import, report, daily };
    Command command = help;
    std::vector<std::string> files;
    // convert and import: "fixed" or "compact".
    std::string form;
    ReportRequest reportRequest;
    // daily: where the budget is saved (empty: over FILE), and whether due transactions are
    // cancelled instead of accepted.
    std::string out;
    bool cancel = false;
};

// Reads `args` (without the program name); false with `problem` set on a usage error.
bool parseCommandLine(const std::vector<std::string>& args, CliRequest& request,
                      std::string& problem);

// A command that reads its own options with CLI11 sets up `app` with this: no help flag, words
// it does not know left to the command, the last of an option given twice taken.
void ownOptions(CLI::App& app);
// Reads `args` into `app`'s options; false with `problem` set on a usage error, an unknown
// option among them.
bool parseOwnOptions(CLI::App& app, const std::vector<std::string>& args, std::string& problem);
// The same, with the words that are not options (the files) in `words`, in their order.
bool parseOwnOptions(CLI::App& app, const std::vector<std::string>& args,
                     std::vector<std::string>& words, std::string& problem);

// A calendar date written YYYY-MM-DD.
bool isoDate(const std::string& text, Date& date);
// The date written YYYY-MM-DD.
std::string isoDateText(const Date& date);
