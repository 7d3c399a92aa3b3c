#pragma once

#include <ostream>
#include <string>

class CliPrompts;

// `varnolt-cli daily`: what the program does at start-up and at midnight, as of today. Each due
// future transaction is accepted as the transaction dialog's OK would accept it (or cancelled),
// interest is credited, and the budget is saved to `outPath`. One line per event on `out`:
//   brought DATE "DESCRIPTION" AMOUNT due DATE next DATE|none
//   cancelled "DESCRIPTION" AMOUNT due DATE next DATE|none
//   interest DATE "ACCOUNT" AMOUNT
//   message TEXT
// Returns 0 when done, 1 when a message was shown (a refusal among them) or the budget could
// not be written, 2 when the file cannot be read.
int runDaily(const std::string& path, const std::string& outPath, bool cancel, CliPrompts& prompts,
             std::ostream& out, std::ostream& err);
