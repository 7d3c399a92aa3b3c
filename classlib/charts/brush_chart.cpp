/*
 * Keeps a colour, a hatch and a lazily made GDI brush per category, and the hit-test records the
 * owning chart fills while drawing. The style is the lasting state and the handle a cache of it:
 * changing the style drops the handle, and the next request builds a new one. Lookups pass the
 * records to FindGraphSeg.
 */
#include "classlib/charts/brush_chart.h"

#include <algorithm>
#include <array>

using namespace winsys;

namespace {

constexpr std::array<COLORREF, 8> kColors = {
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),   RGB(0, 0, 255),
    RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0),
};
constexpr std::array<int, 7> kHatches = {
    -1, HS_HORIZONTAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_VERTICAL, HS_CROSS, HS_DIAGCROSS,
};

} // namespace

// A negative count gives an empty table; the cast to an unsigned size would otherwise ask for a
// huge one.
BrushChart::BrushChart(int categories)
    : brushes_(static_cast<std::size_t>(std::max(categories, 0))) {
    for (std::size_t k = 0; k < brushes_.size(); ++k) {
        brushes_[k].color = DefaultColor(static_cast<int>(k));
        brushes_[k].hatch = DefaultHatch(static_cast<int>(k));
    }
}

BrushChart::~BrushChart() {
    for (Brush& brush : brushes_)
        if (brush.handle)
            DeleteObject(brush.handle);
}

COLORREF BrushChart::DefaultColor(int category) {
    return kColors[static_cast<std::size_t>(category) % kColors.size()];
}

// Category 10 has colour 10 % 8 = 2, yellow, and fill 10 / 8 = 1, horizontal lines. The pairs
// repeat after 8 * 7 = 56 categories.
int BrushChart::DefaultHatch(int category) {
    return kHatches[static_cast<std::size_t>(category) / kColors.size() % kHatches.size()];
}

// The chart keeps ownership of the returned handle. It becomes invalid when SetRectBrush changes
// the category, so callers should ask again for each drawing.
HBRUSH BrushChart::GetBrushHandle(int category) {
    Brush& brush = brushes_[static_cast<std::size_t>(category)];
    if (!brush.handle)
        brush.handle = brush.hatch < 0 ? CreateSolidBrush(brush.color)
                                       : CreateHatchBrush(brush.hatch, brush.color);
    return brush.handle;
}

COLORREF BrushChart::GetColor(int category) const {
    return brushes_[static_cast<std::size_t>(category)].color;
}

int BrushChart::GetHatch(int category) const {
    return brushes_[static_cast<std::size_t>(category)].hatch;
}

// The old brush must not be selected into a device context at this point, since it is deleted
// here.
void BrushChart::SetRectBrush(int category, const LOGBRUSH& style) {
    Brush& brush = brushes_[static_cast<std::size_t>(category)];
    if (brush.handle)
        DeleteObject(brush.handle);
    brush.handle = nullptr;
    brush.color = style.lbColor;
    brush.hatch = style.lbStyle == BS_HATCHED ? style.lbHatch : -1;
}

void BrushChart::GetRectBrush(int category, LOGBRUSH& style) const {
    const Brush& brush = brushes_[static_cast<std::size_t>(category)];
    style.lbColor = brush.color;
    style.lbStyle = brush.hatch >= 0 ? BS_HATCHED : BS_SOLID;
    // Hatch 0 is a real style (HS_HORIZONTAL), so solid is told by lbStyle and not by this 0.
    style.lbHatch = brush.hatch >= 0 ? brush.hatch : 0;
}

void BrushChart::WriteLegendIcon(HDC hdc, const RECT& rect, int category) {
    HBRUSH previousBrush = SelectObject(hdc, GetBrushHandle(category));
    HPEN previousPen = SelectObject(hdc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    Rectangle(hdc, static_cast<int>(rect.left), static_cast<int>(rect.top),
              static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    // Puts the caller's objects back, so that the category's brush is not left selected when it is
    // later deleted.
    SelectObject(hdc, previousPen);
    SelectObject(hdc, previousBrush);
}

bool BrushChart::FindGraphCat(POINT point, int& category, int& group, WinWindow& window) {
    return FindGraphSeg(segments_, point, category, group, window);
}

bool BrushChart::FindGraphCat(POINT point, int& category, int& group, HDC hdc) const {
    return FindGraphSeg(segments_, point, category, group, hdc);
}
