#pragma once

#include "platform/gui/window.h"

class PieChartParameters;
class TrendGraphParameters;

// Building the trend bar graph and the category pie chart from the loaded budget. With a
// window, its chart is replaced (the window keeps its settings); without one a new chart
// window is made, which owns the settings once the result is 1. The result is 0 after
// "Date Range Invalid" or when the window could not be made; the caller keeps the settings.
int generateTrendGraph(TrendGraphParameters& settings, winsys::HWND window);
int generatePieChart(PieChartParameters& settings, winsys::HWND window);
