#pragma once

#include <memory>

#include "classlib/charts/bar_graph.h"
#include "classlib/charts/pie_chart.h"
#include "main/graphs/graph_data.h"

// Charts filled from the budget's chart data: names, whole-unit amounts, group labels and
// reference values. The program's graph windows and the command line's pictures share these.
// `parent` is the window that will show the chart (null for offscreen drawing). The charts
// keep the library defaults: automatic scale, 5 tick intervals, default brushes and fonts.
std::unique_ptr<BarGraph> makeTrendGraph(const TrendGraphData& data, winsys::HWND parent);
std::unique_ptr<PieChart> makePieChart(const PieChartData& data, winsys::HWND parent);
