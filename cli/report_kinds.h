#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/report_command.h"

class ReportParameters;

// The report kinds of `varnolt-cli report` that have a file of their own: the arguments that
// follow "report" (the kind first), and the report built into `items` with an exit code (1 and
// the program's message in `error` when it refuses, 64 when the request names nothing).

bool parseTrendsRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error);
int buildTrendsRequest(const ReportRequest& request, ReportItems& items, std::string& error);

bool parseHistoryRequest(const std::vector<std::string>& args, ReportRequest& request,
                         std::string& error);
int buildHistoryRequest(const ReportRequest& request, ReportItems& items, std::string& error);

bool parseRecallRequest(const std::vector<std::string>& args, ReportRequest& request,
                        std::string& error);
int buildRecallRequest(const ReportRequest& request, ReportItems& items, std::string& error);

// Builds any report from its settings, as the program's generators do: the exit code.
int buildFromSettings(const ReportParameters& settings, ReportItems& items, std::string& error);

// `varnolt-cli search FILE --text TEXT ...`: the arguments after "search".
struct SearchRequest {
    std::string file;
    std::string text;
    bool containing = false;
    bool matchCase = false;
    bool description = true;
    bool payee = false;
    bool backward = false;
    std::string from;
    std::string to;
    bool all = false;
    int nexts = 0;
};

bool parseSearchRequest(const std::vector<std::string>& args, SearchRequest& request,
                        std::string& error);
// Runs the first search and the Nexts over the loaded budget, one block each on `out`
// separated by blank lines; the exit code (1 when no step found anything).
int runSearch(const SearchRequest& request, std::ostream& out, std::ostream& err);
