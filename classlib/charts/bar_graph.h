#pragma once

#include "classlib/charts/axis_chart.h"
#include "classlib/charts/brush_chart.h"

// Grouped bars: for each group, one bar per category side by side, centred on the group and
// filling half of the distance between groups. Every drawing records its bars for hit tests.
class BarGraph final : public AxisChart, public BrushChart {
public:
    BarGraph(const char* title, int categories, int groups, winsys::HWND parent);
    ~BarGraph() override;

    winsys::COLORREF GetRefPenColor(int category) const override;
    void WriteChartData(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status) override;
    void WriteLegendIcon(winsys::HDC hdc, const winsys::RECT& rect, int category) override;
    void SetRectBrush(int category, const winsys::LOGBRUSH& brush) override;
    void GetRectBrush(int category, winsys::LOGBRUSH& brush) const override;
    bool FindGraphCat(winsys::POINT point, int& category, int& group, WinWindow& window) override;
    bool FindGraphCat(winsys::POINT point, int& category, int& group, winsys::HDC hdc) override;

protected:
    GraphSegQueue* HitRecords() override { return &segments_; }
};
