/*
 * Draws grouped bars and records them as rectangles, so that a later point lookup answers from the
 * last drawing. The axis base supplies the amounts, the scale and the group positions, while the
 * brush base supplies the fills and the record queue. Graph::WriteToDC runs the axis steps before
 * the data step, which reads the layout fields and the scale maximum. The overrides at the end
 * forward to the brush base, which holds the state they need.
 */
#include "classlib/charts/bar_graph.h"

#include <memory>

using namespace winsys;

BarGraph::BarGraph(const char* title, int categories, int groups, HWND parent)
    : AxisChart(title, categories, groups, parent), BrushChart(categories) {}

BarGraph::~BarGraph() = default;

COLORREF BarGraph::GetRefPenColor(int category) const {
    return GetColor(category);
}

void BarGraph::WriteChartData(SIZE size, HDC hdc, std::uint16_t& status) {
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    // Emptied before the early return, so a chart without groups or categories leaves no old bars
    // to hit.
    segments_.FreeAll();
    const int groups = GetGroupCount();
    const int categories = GetCategoryCount();
    if (groups <= 0 || categories <= 0)
        return;
    // The bars of a group fill half of the distance between group centres.
    const int block = (width - 2 * axisMargin_) / (2 * groups);
    // Width 640, margin 20 and 6 groups give a block of 600 / 12 = 50; 3 categories then get bars
    // of 16, and the 2 left over stay empty at the right. With more categories than pixels in the
    // block the width is 0 and no bar is drawn.
    const int barWidth = block / categories;
    if (!barPen_)
        barPen_ = CreatePen(PS_SOLID, barPenWidth_, RGB(0, 0, 0));
    SelectObject(hdc, barPen_);
    const int bottom = height - titleBand_;
    for (int g = 0; g < groups && status; ++g) {
        int x = firstGroupCentre_ + g * groupPitch_ - block / 2;
        for (int k = 0; k < categories; ++k, x += barWidth) {
            const std::int64_t amount = GetAmount(g, k);
            // Nothing to show below the baseline: a refund month draws no bar.
            if (amount <= 0 || barWidth <= 0)
                continue;
            // An amount above the scale stops at the title band instead of running over the title.
            const int top = amount > scaleMaximum ? titleBand_ : ValueY(amount, height);
            SelectObject(hdc, GetBrushHandle(k));
            Rectangle(hdc, x, top, x + barWidth, bottom);
            segments_.Add(std::make_unique<BarRect>(RECT{x, top, x + barWidth, bottom}, k, g));
        }
    }
}

void BarGraph::WriteLegendIcon(HDC hdc, const RECT& rect, int category) {
    BrushChart::WriteLegendIcon(hdc, rect, category);
}

void BarGraph::SetRectBrush(int category, const LOGBRUSH& brush) {
    BrushChart::SetRectBrush(category, brush);
}

void BarGraph::GetRectBrush(int category, LOGBRUSH& brush) const {
    BrushChart::GetRectBrush(category, brush);
}

bool BarGraph::FindGraphCat(POINT point, int& category, int& group, WinWindow& window) {
    return BrushChart::FindGraphCat(point, category, group, window);
}

bool BarGraph::FindGraphCat(POINT point, int& category, int& group, HDC hdc) {
    return BrushChart::FindGraphCat(point, category, group, hdc);
}
