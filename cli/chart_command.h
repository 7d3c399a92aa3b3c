#pragma once

#include <ostream>
#include <string>
#include <vector>

// `varnolt-cli chart trends|pie FILE ...`: the trend bar graph or the category pie chart of a
// budget as data lines and as PNG, SVG or PDF pictures. `args` follow "chart". Returns the exit
// code.
int runChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kChartUsage;
