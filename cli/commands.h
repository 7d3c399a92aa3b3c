#pragma once

#include <ostream>
#include <string>
#include <vector>

// varnolt-cli: the budget document's commands for scripts and inspection, on the program's
// own code. It never prompts: the questions a load or save asks are answered the safe way and
// said on the error stream.

enum ExitCode { kExitOk = 0, kExitFindings = 1, kExitUnreadable = 2, kExitUsage = 64 };

// Runs the command line `args` (without the program name); output on `out`, messages and
// errors on `err`. Returns the exit code.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
