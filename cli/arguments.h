#pragma once

#include <string>
#include <vector>

#include "cli/report_command.h"

class Date;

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

// A calendar date written YYYY-MM-DD.
bool isoDate(const std::string& text, Date& date);
// The date written YYYY-MM-DD.
std::string isoDateText(const Date& date);
