#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "main/graphs/graph_data.h"

// The drawing of `varnolt-cli chart`. Laying a chart out needs the fonts of the window system,
// so the chart is built and drawn by the drawing module (the one that prints reports to PDF),
// opened only when a chart is asked for; the command itself loads no Qt.

struct ChartRequest {
    // One of the two, the other null.
    const TrendGraphData* trends = nullptr;
    const PieChartData* pie = nullptr;
    int width = 0;
    int height = 0;
    bool legend = true;
    // Tick intervals and the value between ticks set by the caller (bar graphs).
    bool ticksSet = false;
    int tickIntervals = 0;
    std::int64_t tickValue = 0;
    // The data lines on `out`.
    bool data = false;
    // Points to hit-test against the drawing, each answered with a line on `out`.
    std::vector<std::array<int, 2>> hits;
    // Picture files; empty when not wanted.
    std::string png;
    std::string svg;
    std::string pdf;
    // The print job's name.
    const char* documentName = "";
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};

// The module's chart entry: draws the request and returns the command's exit code.
extern "C" int varnolt_draw_chart(const ChartRequest* request);
inline constexpr char kChartEntry[] = "varnolt_draw_chart";

// Opens the module and draws the request; problems on `err`. Returns the exit code.
int drawChart(const ChartRequest& request, std::ostream& err);
