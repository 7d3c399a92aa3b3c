/*
 * Tests points against the shapes a chart recorded and reports the category and group of the first
 * match. Bars compare device coordinates directly, while pie segments convert the point to the
 * pie's own coordinates first. Because the first match wins, the order of the queue is part of the
 * result.
 */
#include "classlib/charts/graph_seg.h"

#include <cmath>

#include "classlib/charts/pie_chart.h"
#include "classlib/framework/window.h"

using namespace winsys;

namespace {

constexpr int kPieWindowExtent = 100;

} // namespace

// GDI needs the window extent set before the viewport extent in this mode. The negative height
// makes y grow upwards. For a centre of (200, 150) the smaller extent rules, so 100 logical units
// span 150 pixels both ways.
void SetPieMapping(HDC hdc, POINT centre) {
    SetMapMode(hdc, MM_ISOTROPIC);
    SetWindowExtEx(hdc, kPieWindowExtent, kPieWindowExtent, nullptr);
    SetViewportExtEx(hdc, static_cast<int>(centre.x), static_cast<int>(-centre.y), nullptr);
    SetViewportOrgEx(hdc, static_cast<int>(centre.x), static_cast<int>(centre.y), nullptr);
}

// The right and bottom edges are outside, so a point on the edge shared by two bars belongs to one
// of them.
bool BarRect::TestInSeg(POINT point, HDC) const {
    return rect_.left <= point.x && point.x < rect_.right && rect_.top <= point.y &&
           point.y < rect_.bottom;
}

bool PieSeg::TestInSeg(POINT point, HDC hdc) const {
    POINT logical = point;
    const int saved = SaveDC(hdc);
    SetPieMapping(hdc, centre_);
    const bool mapped = DPtoLP(hdc, &logical, 1) != FALSE;
    RestoreDC(hdc, saved);
    if (!mapped)
        return false;
    const double lx = static_cast<double>(logical.x);
    const double ly = static_cast<double>(logical.y);
    // The point's angle in the measure of the end angles (a full turn of kFullTurn), so that a
    // point on a segment's end ray belongs to that segment.
    constexpr double kTwoPi = 6.283185307179586;
    // atan2 gives -pi to pi; the lower half is shifted up so that angles run from 0 through a full
    // turn.
    double angle = std::atan2(ly, lx);
    if (angle < 0)
        angle += kTwoPi;
    angle = angle / kTwoPi * PieChart::kFullTurn;
    constexpr double kRounding = 1e-9;
    const auto distance = static_cast<std::int64_t>(std::sqrt(lx * lx + ly * ly));
    // No start angle is checked, so segments must be queued by rising end angle. A point at an
    // eighth of a turn passes for ends at a quarter and at a half, and the quarter's segment has
    // to come first.
    return distance <= radius_ && angle <= endAngle_ + kRounding;
}

// On a miss `category` and `group` keep the caller's values.
bool FindGraphSeg(const GraphSegQueue& queue, POINT point, int& category, int& group, HDC hdc) {
    for (const auto& segment : queue) {
        if (segment->TestInSeg(point, hdc)) {
            category = segment->Category();
            group = segment->Group();
            return true;
        }
    }
    return false;
}

bool FindGraphSeg(const GraphSegQueue& queue, POINT point, int& category, int& group,
                  WinWindow& window) {
    if (queue.empty())
        return false;
    HDC hdc = window.GETDC(0);
    const bool found = FindGraphSeg(queue, point, category, group, hdc);
    window.RELEASEDC(hdc);
    return found;
}
