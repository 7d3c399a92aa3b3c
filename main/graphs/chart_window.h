#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "main/reports/report_items.h"
#include "main/shell/mdi_child.h"
#include "main/shell/printing.h"

class AxisChart;
class BarGraph;
class FrameWindow;
class Graph;
class PieChart;
class PieChartParameters;
class TrendGraphParameters;

// The MDI child that shows a chart: it owns the chart and the settings it was built from (for
// Refresh, Memorize and Recreate), paints and prints the chart, and magnifies what lies under
// the pointer: a double click on a bar or segment opens its transactions.
class ChartWindow : public MdiChildWindow, public PrintableWindow, public ReportHost {
public:
    // A window of `caption` showing `chart`, over `settings` (not yet owned: see adoptSettings).
    ChartWindow(FrameWindow* frameWindow, const char* className, const char* caption,
                ReportParameters* settings, std::unique_ptr<Graph> chart);
    ~ChartWindow() override;

    // The window deletes the settings when it is destroyed.
    void adoptSettings();
    // Made in the frame where the system places it, which keeps it; null when it could not be
    // made (the window object is then gone).
    static ChartWindow* open(std::unique_ptr<ChartWindow> window);

    // A rebuilt chart in place of the old one, shown at the next painting.
    void replaceChart(std::unique_ptr<Graph> chart);
    Graph* chart() const { return chart_.get(); }
    // The chart as a bar graph, or null for a pie.
    AxisChart* axisChart() const;

    ReportParameters* reportParameters() const override { return settings_; }
    ReportParameters* settings() const override { return settings_; }
    winsys::HWND handle() const override { return hwnd; }

    void paint() override;
    void size(int x, int y, int width, int height) override;
    void print() override;
    bool mouseEvent(winsys::UINT message, winsys::POINT point) override;
    int seriesCount() const override;
    std::string seriesName(int index) const override;
    bool legendShown() const override;

    winsys::HWND windowHandle() const override;
    void print(winsys::HDC hdc, std::uint16_t* printing) override;

    // Shows the legend window when there is none, else closes it.
    void toggleLegend();
    // Repaints the whole chart (and its legend) after a change of its looks.
    void redraw();

    // The frame's list holds windows of other kinds too.
    static ChartWindow* fromHandle(winsys::HWND window);

protected:
    // A double click on category `category` of group `group`; `inFrame` is the point in the
    // frame's client area.
    virtual void drillDown(int category, int group, winsys::POINT inFrame) = 0;

private:
    ReportParameters* settings_ = nullptr;
    std::unique_ptr<ReportParameters> ownedSettings_;
    std::unique_ptr<Graph> chart_;
};

// "VARNOLT:GRAPH": the trend bar graph.
class TrendGraphWindow final : public ChartWindow {
public:
    static constexpr const char* kClassName = "VARNOLT:GRAPH";

    TrendGraphWindow(FrameWindow* frameWindow, TrendGraphParameters* settings,
                     std::unique_ptr<BarGraph> chart);
    int kind() const override { return barGraph; }

protected:
    void drillDown(int category, int group, winsys::POINT inFrame) override;
};

// "VARNOLT:PIE": the category pie chart.
class PieChartWindow final : public ChartWindow {
public:
    static constexpr const char* kClassName = "VARNOLT:PIE";

    PieChartWindow(FrameWindow* frameWindow, PieChartParameters* settings,
                   std::unique_ptr<PieChart> chart);
    int kind() const override { return pieChart; }

protected:
    void drillDown(int category, int group, winsys::POINT inFrame) override;
};

// The category a pie segment's label stands for: the label cut at its last blank (which drops
// the percentage), or the whole label when it has no blank.
std::string categoryNameOfLabel(const std::string& label);
