#pragma once

#include <ostream>
#include <string>
#include <vector>

// `varnolt-cli export` and `varnolt-cli import-data`: the program's export file and its
// imports, for scripts. The arguments are those that follow the command's name.
int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runImportData(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kExchangeUsage =
    "       varnolt-cli export FILE OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
    "       varnolt-cli import-data --format export|text|clipboard|qif|source IN BUDGET OUT\n"
    "                   [--account NAME] [--duplicates skip|add|stop]\n"
    "                   [--unknown create|skip|stop] [--form fixed|compact]\n";

inline constexpr const char* kExchangeHelp =
    "  export   writes the transactions of FILE from --from (default: all) to --to (default:\n"
    "           today) as the export file OUT\n"
    "  import-data  loads BUDGET (an empty file is an empty budget), imports IN into it and\n"
    "           saves OUT; exit 1 when some record was not imported or the import stopped;\n"
    "           a source's transaction lines are added as the dialogs add them\n";
