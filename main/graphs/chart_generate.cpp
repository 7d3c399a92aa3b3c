/*
 * Turns report settings into a chart and puts it on screen. Each generator first collects its data
 * from the budget, stops with a message if that fails, and then gives the finished chart to
 * showChart. That either swaps it into an existing chart window or opens a new one, which takes
 * over the settings only after it has been opened.
 */
#include "main/graphs/chart_generate.h"

#include <memory>
#include <utility>

#include "main/dialogs/dialog_base.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/graphs/chart_window.h"
#include "main/graphs/graph_data.h"
#include "main/graphs/graph_fill.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"

using namespace winsys;

namespace {

// Puts `chart` into `window`'s chart window, or into a new window made by `make` and shown
// where the system places it; 1 when shown.
template <class Chart, class Make>
int showChart(std::unique_ptr<Chart> chart, HWND window, Make make) {
    if (window) {
        // A handle that belongs to no chart window gives 0, and the new chart is destroyed with
        // its pointer.
        ChartWindow* target = ChartWindow::fromHandle(window);
        if (!target)
            return 0;
        target->replaceChart(std::move(chart));
        return 1;
    }
    FrameWindow* frameWindow = shell().frame;
    if (!frameWindow) {
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        return 0;
    }
    std::unique_ptr<ChartWindow> made = make(*frameWindow, std::move(chart));
    ChartWindow* shown = ChartWindow::open(std::move(made));
    // Returning before adoptSettings() matters: on failure the settings still belong to the
    // caller, who would otherwise hold a pointer to deleted settings.
    if (!shown)
        return 0;
    shown->adoptSettings();
    return 1;
}

// The window the chart is built for: the one being refilled, else the frame, or null without a
// frame.
HWND chartParent(HWND window) {
    if (window)
        return window;
    return shell().frame ? shell().frame->hwnd : nullptr;
}

} // namespace

int generateTrendGraph(TrendGraphParameters& settings, HWND window) {
    WaitCursor wait;
    TrendGraphData data;
    if (buildTrendGraphData(budget(), settings, data) != GraphDataResult::ok) {
        showMessage(msg::kDateRangeInvalid, MB_OK | MB_ICONSTOP);
        return 0;
    }
    // The lambda runs only when a new window is needed, and before showChart returns, so capturing
    // the settings by reference is enough.
    return showChart(makeTrendGraph(data, chartParent(window)), window,
                     [&settings](FrameWindow& frameWindow, std::unique_ptr<BarGraph> chart) {
                         return std::make_unique<TrendGraphWindow>(&frameWindow, &settings,
                                                                   std::move(chart));
                     });
}

int generatePieChart(PieChartParameters& settings, HWND window) {
    WaitCursor wait;
    PieChartData data;
    if (buildPieChartData(budget(), settings, data) != GraphDataResult::ok) {
        showMessage(msg::kDateRangeInvalid, MB_OK | MB_ICONSTOP);
        return 0;
    }
    return showChart(makePieChart(data, chartParent(window)), window,
                     [&settings](FrameWindow& frameWindow, std::unique_ptr<PieChart> chart) {
                         return std::make_unique<PieChartWindow>(&frameWindow, &settings,
                                                                 std::move(chart));
                     });
}
