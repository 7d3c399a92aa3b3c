/*
 * Draws one amount per category as a pie and records each segment for hit-testing. WriteChartData
 * totals the positive amounts, fits a circle below the title band, then walks the categories, each
 * segment starting on the ray where the previous one ended. Brushes, legend icons and hit-testing
 * are passed to BrushChart.
 */
#include "classlib/charts/pie_chart.h"

#include <cmath>
#include <memory>

using namespace winsys;

// A negative category count gives an empty table rather than a huge size.
PieChart::PieChart(const char* title, int categories, HWND parent)
    : Graph(title, categories, parent), BrushChart(categories),
      amounts_(static_cast<std::size_t>(categories > 0 ? categories : 0)) {}

PieChart::~PieChart() = default;

// The index is not checked: category must be from 0 up to, but not including, the constructor's
// count.
void PieChart::SetAmount(int category, std::int64_t amount) {
    amounts_[static_cast<std::size_t>(category)] = amount;
}

std::int64_t PieChart::GetAmount(int category) const {
    return amounts_[static_cast<std::size_t>(category)];
}

void PieChart::WriteChartData(SIZE size, HDC hdc, std::uint16_t&) {
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    // Cleared before the early returns, so that a pie with nothing to draw leaves no old records
    // to hit.
    segments_.FreeAll();
    // Only amounts above 0 have a segment; the last of them closes the circle.
    std::int64_t total = 0;
    int last = -1;
    for (std::size_t k = 0; k < amounts_.size(); ++k) {
        if (amounts_[k] > 0) {
            total += amounts_[k];
            last = static_cast<int>(k);
        }
    }
    const int cx = width / 2;
    const int cy = height / 2;
    if (total <= 0 || cx <= 0 || cy <= 0)
        return;
    const int saved = SaveDC(hdc);
    SetPieMapping(hdc, POINT{cx, cy});
    // The circle's top in device units. At 400 by 300 with a band of 20, 260 < 400 puts it at y =
    // 20, 130 above the centre, or about 86 logical units. At 200 by 400 the width limits it: y =
    // 200 - 100.
    POINT edge{cx, height - 2 * titleBand_ < width ? titleBand_ : cy - cx};
    DPtoLP(hdc, &edge, 1);
    const int r = static_cast<int>(edge.y);
    if (r <= 0) {
        RestoreDC(hdc, saved);
        return;
    }
    SelectObject(hdc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    POINT start{r, 0};
    std::int64_t running = 0;
    double previousAngle = 0;
    for (int k = 0; k <= last; ++k) {
        const std::int64_t amount = amounts_[static_cast<std::size_t>(k)];
        if (amount <= 0)
            continue;
        running += amount;
        double angle = kFullTurn;
        POINT end{r, 0};
        if (k != last) {
            // Amounts 1, 0 and 3 end the first segment at a quarter turn; the third closes the
            // circle at kFullTurn.
            angle = static_cast<double>(running) * kFullTurn / static_cast<double>(total);
            end =
                POINT{static_cast<int>(r * std::cos(angle)), static_cast<int>(r * std::sin(angle))};
        }
        // Coinciding rays make a whole circle: right for a segment of more than half the pie
        // (the whole of it, or nearly), wrong for a sliver.
        const bool whole =
            start.x * end.y == start.y * end.x && start.x * end.x + start.y * end.y > 0;
        // With r = 86, a first share of 1 in 1000 ends at (85, 0), on the starting ray, and is not
        // painted. A lone amount also ends on its starting ray but spans the full turn, so it is.
        if (!whole || angle - previousAngle > kFullTurn / 2) {
            SelectObject(hdc, GetBrushHandle(k));
            Pie(hdc, -r, r, r, -r, static_cast<int>(start.x), static_cast<int>(start.y),
                static_cast<int>(end.x), static_cast<int>(end.y));
        }
        segments_.Add(std::make_unique<PieSeg>(POINT{cx, cy}, r, angle, k));
        start = end;
        previousAngle = angle;
    }
    // Undoes the mapping and deselects the pen and brushes chosen above.
    RestoreDC(hdc, saved);
}

void PieChart::WriteLegendIcon(HDC hdc, const RECT& rect, int category) {
    // The qualifier is needed here and below: an unqualified call would find this override again
    // and recurse.
    BrushChart::WriteLegendIcon(hdc, rect, category);
}

void PieChart::SetRectBrush(int category, const LOGBRUSH& brush) {
    BrushChart::SetRectBrush(category, brush);
}

void PieChart::GetRectBrush(int category, LOGBRUSH& brush) const {
    BrushChart::GetRectBrush(category, brush);
}

bool PieChart::FindGraphCat(POINT point, int& category, int& group, WinWindow& window) {
    return BrushChart::FindGraphCat(point, category, group, window);
}

bool PieChart::FindGraphCat(POINT point, int& category, int& group, HDC hdc) {
    return BrushChart::FindGraphCat(point, category, group, hdc);
}
