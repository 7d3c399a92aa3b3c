#pragma once

#include <ostream>
#include <string>
#include <vector>

// `varnolt-cli mortgage`: the mortgage calculator's payment, and its schedule report as text,
// from the same four inputs read the same way. `args` follow "mortgage". Returns the exit code.
int runMortgage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
