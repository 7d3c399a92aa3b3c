#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/qt/gdi_dc.h"
#include "platform/qt/gdi_objects.h"

namespace winsys {

using namespace winsys::qt::gdi;

namespace {

// Logical to device as one transformation, for paths and regions.
QTransform deviceTransform(const DeviceContext* dc) {
    const double sx = dc->scaleX();
    const double sy = dc->scaleY();
    return QTransform(sx, 0, 0, sy, dc->state.viewportOrg.x - dc->state.windowOrg.x * sx,
                      dc->state.viewportOrg.y - dc->state.windowOrg.y * sy);
}

// The rectangle whose outline a pen traces for a shape with the exclusive corners of `r`:
// Qt strokes the outline on the last pixel row and column inside.
QRect outlineRect(const QRect& r) {
    return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

bool thinPen(const QPen& pen) {
    return pen.style() != Qt::NoPen && pen.width() <= 1;
}

// Hatches are patterns of screen pixels. A finer device (a printer) gets them as lines a
// twelfth of an inch apart, as they look on the screen, instead of a grey blur.
bool hatchByHand(const DeviceContext* dc, HBRUSH brush) {
    const Brush* b = brushOf(brush);
    return b && b->style == BS_HATCHED && dc->dpiX > 120;
}

void drawHatch(const DeviceContext* dc, QPainter& p, const QPainterPath& area, const Brush& brush) {
    if (dc->state.bkMode == OPAQUE)
        p.fillPath(area, colorOf(dc->state.bkColor));
    p.save();
    p.setClipPath(area, Qt::IntersectClip);
    QPen line(colorOf(brush.color));
    line.setWidthF(std::max(1.0, dc->dpiX / 150.0));
    p.setPen(line);
    const double step = dc->dpiX / 12.0;
    const QRectF box = area.boundingRect();
    const int h = brush.hatch;
    if (h == HS_HORIZONTAL || h == HS_CROSS) {
        for (double y = std::floor(box.top() / step) * step; y <= box.bottom(); y += step)
            p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    if (h == HS_VERTICAL || h == HS_CROSS) {
        for (double x = std::floor(box.left() / step) * step; x <= box.right(); x += step)
            p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    if (h == HS_FDIAGONAL || h == HS_DIAGCROSS) {
        // Down to the right: y = x + c.
        for (double c = std::floor((box.top() - box.right()) / step) * step;
             c <= box.bottom() - box.left(); c += step)
            p.drawLine(QPointF(box.left(), box.left() + c), QPointF(box.right(), box.right() + c));
    }
    if (h == HS_BDIAGONAL || h == HS_DIAGCROSS) {
        // Up to the right: y = c - x.
        for (double c = std::floor((box.top() + box.left()) / step) * step;
             c <= box.bottom() + box.right(); c += step)
            p.drawLine(QPointF(box.left(), c - box.left()), QPointF(box.right(), c - box.right()));
    }
    p.restore();
}

// Fills `area` with `brush` and nothing else.
void fillArea(DeviceContext* dc, QPainter& p, const QPainterPath& area, HBRUSH brush) {
    if (hatchByHand(dc, brush)) {
        drawHatch(dc, p, area, *brushOf(brush));
        return;
    }
    dc->applyBackground(p);
    p.fillPath(area, dc->qtBrush(brush));
}

// Sets the pen and brush for a shape covering `area`; a hatch drawn by hand is drawn here and
// leaves the shape to draw its outline only.
void setShapeTools(DeviceContext* dc, QPainter& p, const QPainterPath& area) {
    dc->applyBackground(p);
    if (hatchByHand(dc, dc->state.brush)) {
        drawHatch(dc, p, area, *brushOf(dc->state.brush));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setBrush(dc->qtBrush(dc->state.brush));
    }
    p.setPen(dc->qtPen());
}

QPainterPath rectPath(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

double angleOf(QPointF centre, QPointF point) {
    // Counter-clockwise as seen on the device, whose y axis points down.
    return std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / std::numbers::pi;
}

BOOL drawPie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return FALSE;
    const QRect box = dc->toDeviceRect(left, top, right, bottom);
    if (box.width() < 2 || box.height() < 2)
        return TRUE;
    const QRectF shape(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1);
    const QPointF centre = shape.center();
    const double from = angleOf(centre, dc->toDeviceF(xStart, yStart));
    const double to = angleOf(centre, dc->toDeviceF(xEnd, yEnd));
    double span = to - from;
    while (span <= 0)
        span += 360;
    // Both rays the same: the whole ellipse, as the system always drew it.
    if (std::abs(span - 360) < 1e-9 || (xStart == xEnd && yStart == yEnd))
        span = 360;
    PainterScope p(dc);
    if (!p)
        return FALSE;
    QPainterPath area(centre);
    area.arcTo(shape, from, span);
    area.closeSubpath();
    setShapeTools(dc, *p, area);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->drawPie(shape, static_cast<int>(std::lround(from * 16)),
               static_cast<int>(std::lround(span * 16)));
    return TRUE;
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.current;
    dc->state.current = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return FALSE;
    const QPoint a = dc->toDevice(dc->state.current.x, dc->state.current.y);
    const QPoint b = dc->toDevice(x, y);
    dc->state.current = {x, y};
    PainterScope p(dc);
    if (!p)
        return FALSE;
    const QPen pen = dc->qtPen();
    if (pen.style() == Qt::NoPen || a == b)
        return TRUE;
    p->setPen(pen);
    dc->applyBackground(*p);
    if (thinPen(pen)) {
        // A line leaves out its last pixel, so that lines joined end to start draw each
        // pixel once.
        const int dx = b.x() - a.x();
        const int dy = b.y() - a.y();
        const int major = std::max(std::abs(dx), std::abs(dy));
        const QPointF end(b.x() - static_cast<double>(dx) / major,
                          b.y() - static_cast<double>(dy) / major);
        p->drawLine(QPointF(a), end);
    } else {
        p->setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
        p->drawLine(a, b);
    }
    return TRUE;
}

namespace {

// Rectangles and ellipses: the shape in device pixels, outlined with the pen and filled with
// the brush; shapes smaller than `smallest` pixels draw nothing.
template <typename Draw>
BOOL drawBoxShape(HDC hdc, int left, int top, int right, int bottom, int smallest, Draw draw) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return FALSE;
    const QRect r = dc->toDeviceRect(left, top, right, bottom);
    PainterScope p(dc);
    if (!p)
        return FALSE;
    if (r.width() < smallest || r.height() < smallest)
        return TRUE;
    draw(dc, *p, r);
    return TRUE;
}

} // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return drawBoxShape(hdc, left, top, right, bottom, 1,
                        [](DeviceContext* dc, QPainter& p, const QRect& r) {
                            // Without an outline the fill stops one pixel short on the right
                            // and at the bottom.
                            const bool outline = dc->qtPen().style() != Qt::NoPen;
                            setShapeTools(dc, p, rectPath(outline ? QRectF(r) : outlineRect(r)));
                            if (outline)
                                p.drawRect(outlineRect(r));
                            else
                                p.fillRect(outlineRect(r), p.brush());
                        });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return drawBoxShape(
        hdc, left, top, right, bottom, 2, [](DeviceContext* dc, QPainter& p, const QRect& r) {
            const QRectF shape(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
            QPainterPath area;
            area.addEllipse(shape);
            setShapeTools(dc, p, area);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawEllipse(shape);
        });
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd) {
    return drawPie(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << dc->toDevice(points[i].x, points[i].y);
    PainterScope p(dc);
    if (!p)
        return FALSE;
    QPainterPath area;
    area.addPolygon(QPolygonF(polygon));
    area.closeSubpath();
    area.setFillRule(Qt::OddEvenFill);
    setShapeTools(dc, *p, area);
    p->drawPolygon(polygon, Qt::OddEvenFill);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !rect || !brushOf(brush))
        return 0;
    const QRect r = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    PainterScope p(dc);
    if (!p)
        return 0;
    if (hatchByHand(dc, brush)) {
        fillArea(dc, *p, rectPath(r), brush);
        return 1;
    }
    dc->applyBackground(*p);
    p->fillRect(r, dc->qtBrush(brush));
    return 1;
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !rect)
        return;
    const QRect r = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    PainterScope p(dc);
    if (!p || r.width() < 1 || r.height() < 1)
        return;
    QPen dotted(Qt::white);
    dotted.setWidth(1);
    dotted.setDashPattern({1, 1});
    // Inverting the pixels makes the frame visible on any background, and drawing it a second
    // time takes it away again.
    if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    } else {
        dotted.setColor(Qt::darkGray);
    }
    p->setPen(dotted);
    p->setBrush(Qt::NoBrush);
    p->drawRect(outlineRect(r));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_unique<Region>();
    region->path.addRect(QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                                QPointF(std::max(left, right), std::max(top, bottom))));
    return handleFrom<HRGN>(addObject(std::move(region)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 3)
        return nullptr;
    auto region = std::make_unique<Region>();
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].x, points[i].y);
    region->path.addPolygon(polygon);
    region->path.closeSubpath();
    region->path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return handleFrom<HRGN>(addObject(std::move(region)));
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    const Region* region = regionOf(handle);
    if (!region)
        return FALSE;
    // A region holds the pixels whose centres it covers: the right and bottom edges of a
    // rectangle are outside.
    return region->path.contains(QPointF(x + 0.5, y + 0.5)) ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN handle, HBRUSH brush) {
    DeviceContext* dc = contextOf(hdc);
    const Region* region = regionOf(handle);
    if (!dc || !region || !brushOf(brush))
        return FALSE;
    PainterScope p(dc);
    if (!p)
        return FALSE;
    fillArea(dc, *p, deviceTransform(dc).map(region->path), brush);
    return TRUE;
}

} // namespace winsys
