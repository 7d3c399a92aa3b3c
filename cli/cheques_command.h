#pragma once

#include <ostream>
#include <string>
#include <vector>

// varnolt-cli cheques FILE [--account NAME] [--from N] [--to N] [--test] [--pdf OUT]: where
// the texts of each cheque go, or the cheques printed to a PDF file.
int runCheques(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kChequesUsage;
extern const char* const kChequesHelp;
