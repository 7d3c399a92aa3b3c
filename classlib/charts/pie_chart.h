#pragma once

#include <cstdint>
#include <vector>

#include "classlib/charts/brush_chart.h"
#include "classlib/charts/graph.h"

// One amount per category as the segments of a circle, counter-clockwise from three o'clock in
// category order. Amounts of 0 or less have no segment; with nothing above 0 no pie is drawn.
class PieChart final : public Graph, public BrushChart {
public:
    // The full turn the segments' end angles are measured in.
    static constexpr double kFullTurn = 6.28318;

    PieChart(const char* title, int categories, winsys::HWND parent);
    ~PieChart() override;

    void SetAmount(int category, std::int64_t amount);
    std::int64_t GetAmount(int category) const;

    void WriteChartData(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status) override;
    void WriteLegendIcon(winsys::HDC hdc, const winsys::RECT& rect, int category) override;
    void SetRectBrush(int category, const winsys::LOGBRUSH& brush) override;
    void GetRectBrush(int category, winsys::LOGBRUSH& brush) const override;
    bool FindGraphCat(winsys::POINT point, int& category, int& group, WinWindow& window) override;
    bool FindGraphCat(winsys::POINT point, int& category, int& group, winsys::HDC hdc) override;

protected:
    GraphSegQueue* HitRecords() override { return &segments_; }

private:
    std::vector<std::int64_t> amounts_;
};
