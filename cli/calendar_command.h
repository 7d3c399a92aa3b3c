#pragma once

#include <ostream>
#include <string>
#include <vector>

// `varnolt-cli calendar FILE --month YYYY-MM`: the calendar window's month as text, with the
// days on which future transactions fall due marked and listed. `args` follow "calendar".
// Returns the exit code.
int runCalendar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
