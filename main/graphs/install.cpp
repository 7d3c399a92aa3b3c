/*
 * Connects the chart dialogs and chart windows to the rest of the program. Two document hooks are
 * wrapped so that trend and pie settings are handled here and other kinds go to the hook found
 * before. The command table then gets handlers that either open a settings dialog or act on the
 * frame's active child, doing nothing when that child is not a chart.
 */
#include "main/graphs/install.h"

#include "classlib/charts/graph.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/graphs/chart_dialogs.h"
#include "main/graphs/chart_generate.h"
#include "main/graphs/chart_window.h"
#include "main/graphs/pie_chart_dialog.h"
#include "main/graphs/trend_graph_dialog.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "platform/gui/font_dialog.h"

using namespace winsys;

namespace {

// Null when there is no active child or it is a window of another kind, so callers must test the
// result.
ChartWindow* activeChart(FrameWindow& frameWindow) {
    return dynamic_cast<ChartWindow*>(frameWindow.activeChild());
}

// The font dialog edits a local copy of the description, so cancelling leaves the chart as it was.
void chooseChartFont(FrameWindow& frameWindow, int which) {
    ChartWindow* window = activeChart(frameWindow);
    Graph* chart = window ? window->chart() : nullptr;
    if (!chart)
        return;
    LOGFONT font = chart->GetFontDescription(which);
    CHOOSEFONT cf;
    cf.hwndOwner = frameWindow.hwnd;
    cf.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT opens the dialog on the chart's present font, and CF_FORCEFONTEXIST
    // refuses a name that is not installed.
    cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
    if (!ChooseFont(&cf))
        return;
    // iPointSize counts tenths of a point: 12 point arrives as 120.
    chart->SetFont(which, font, cf.iPointSize);
    window->redraw();
}

// `run` is a plain function pointer, so the lambdas given to it cannot capture anything.
void onActiveChart(FrameWindow& frameWindow, void (*run)(ChartWindow&)) {
    if (ChartWindow* window = activeChart(frameWindow))
        run(*window);
}

} // namespace

void installGraphs() {
    DocumentDialogs& hooks = dialogs();
    // Copied before the hook is replaced and captured by value, since the lambda outlives this
    // function.
    auto previousGenerate = hooks.generateReport;
    hooks.generateReport = [previousGenerate](ReportParameters& settings, HWND window) {
        if (auto* graph = dynamic_cast<TrendGraphParameters*>(&settings))
            return generateTrendGraph(*graph, window);
        if (auto* pie = dynamic_cast<PieChartParameters*>(&settings))
            return generatePieChart(*pie, window);
        return previousGenerate ? previousGenerate(settings, window) : 0;
    };
    auto previousEdit = hooks.editReportParameters;
    hooks.editReportParameters = [previousEdit](ReportParameters& settings, int flag) {
        if (auto* graph = dynamic_cast<TrendGraphParameters*>(&settings))
            return openTrendGraphDialog(graph, flag);
        if (auto* pie = dynamic_cast<PieChartParameters*>(&settings))
            return openPieChartDialog(pie, flag);
        return previousEdit ? previousEdit(settings, flag) : 0;
    };

    auto& commands = shell().commands;
    // Null settings make the dialog start a new chart instead of editing an existing one.
    commands[cmd::kTrendsGraph] = [](FrameWindow&, int) { openTrendGraphDialog(nullptr, 0); };
    commands[cmd::kPieChart] = [](FrameWindow&, int) { openPieChartDialog(nullptr, 0); };
    commands[cmd::kGraphTitleFont] = [](FrameWindow& f, int) {
        chooseChartFont(f, Graph::kTitleFont);
    };
    commands[cmd::kGraphAxisFont] = [](FrameWindow& f, int) {
        chooseChartFont(f, Graph::kAxisFont);
    };
    commands[cmd::kGraphLegendFont] = [](FrameWindow& f, int) {
        chooseChartFont(f, Graph::kLegendFont);
    };
    commands[cmd::kGraphTitle] = [](FrameWindow& f, int) {
        onActiveChart(f, [](ChartWindow& w) { openGraphTitleDialog(w); });
    };
    commands[cmd::kGraphOptions] = [](FrameWindow& f, int) {
        onActiveChart(f, [](ChartWindow& w) { openGraphOptionsDialog(w); });
    };
    commands[cmd::kGraphLegend] = [](FrameWindow& f, int) {
        onActiveChart(f, [](ChartWindow& w) { w.toggleLegend(); });
    };
    // The distance from the first id is the category index: kFirstCategoryStyle + 2 opens the
    // style of category 2.
    commands[cmd::kFirstCategoryStyle] = [](FrameWindow& f, int id) {
        if (ChartWindow* window = activeChart(f))
            openCategoryStyleDialog(*window, id - cmd::kFirstCategoryStyle);
    };
}
