#pragma once

#include <vector>

#include "classlib/charts/graph_seg.h"
#include "platform/gui/gdi.h"

class WinWindow;

// Gives each category of a chart a colour and a fill pattern, and keeps the hit-test records
// of what the chart last drew. A plain base of the chart kinds that fill shapes.
//
// Category k starts as colour k mod 8 of red, green, yellow, blue, cyan, magenta, white and
// black, and fill (k div 8) mod 7 of solid and the six hatches.
class BrushChart {
public:
    explicit BrushChart(int categories);
    ~BrushChart();
    BrushChart(const BrushChart&) = delete;
    BrushChart& operator=(const BrushChart&) = delete;

    static winsys::COLORREF DefaultColor(int category);
    // The hatch style, or -1 for a solid fill.
    static int DefaultHatch(int category);

    // The category's brush, made on first use and kept until its style changes.
    winsys::HBRUSH GetBrushHandle(int category);
    winsys::COLORREF GetColor(int category) const;
    int GetHatch(int category) const;
    // Takes the colour, and the hatch when the style is BS_HATCHED (else a solid fill).
    void SetRectBrush(int category, const winsys::LOGBRUSH& brush);
    void GetRectBrush(int category, winsys::LOGBRUSH& brush) const;
    // Fills the rectangle with the category's brush and outlines it in black.
    void WriteLegendIcon(winsys::HDC hdc, const winsys::RECT& rect, int category);

    // What the last drawing recorded, in drawing order.
    GraphSegQueue& Segments() { return segments_; }
    const GraphSegQueue& Segments() const { return segments_; }
    // The first record of the last drawing that holds `point` (device units of the drawing).
    bool FindGraphCat(winsys::POINT point, int& category, int& group, WinWindow& window);
    bool FindGraphCat(winsys::POINT point, int& category, int& group, winsys::HDC hdc) const;

protected:
    struct Brush {
        winsys::COLORREF color = 0;
        int hatch = -1;
        winsys::HBRUSH handle = nullptr;
    };
    std::vector<Brush> brushes_;
    GraphSegQueue segments_;
};
