#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gui/gdi.h"
#include "platform/qt/device_context.h"

// The state behind an HDC: where it draws, its selected objects, colours, text alignment and
// mapping. Drawing calls take logical coordinates, turn them into device pixels here and draw
// with the painter's transformation reset to the device space, so that a mapping whose y axis
// points up never mirrors text.
namespace winsys::qt::gdi {

struct Font;

// A print job's side of a printer context (printers_job.cpp).
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // The painter of the current page, opening the next page first when the previous one was
    // ended; null while no document is started or after it was aborted.
    virtual QPainter* pagePainter() = 0;
    virtual QPaintDevice* metricsDevice() = 0;
};

class DeviceContext {
public:
    struct State {
        HPEN pen = nullptr;
        HBRUSH brush = nullptr;
        HFONT font = nullptr;
        HBITMAP bitmap = nullptr;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int mapMode = MM_TEXT;
        POINT windowOrg;
        POINT viewportOrg;
        SIZE windowExt{1, 1};
        SIZE viewportExt{1, 1};
        POINT current;
    };

    DeviceKind kind = DeviceKind::Display;
    State state;
    std::vector<State> saved;
    int dpiX = 96;
    int dpiY = 96;
    QSize deviceSize;

    // Borrowed painter (a paint event); its transformation at creation is device (0, 0).
    QPainter* borrowed = nullptr;
    QTransform base;
    // Own painter: on `device` (createDeviceDC) or on the selected bitmap (memory contexts),
    // begun when first needed.
    std::unique_ptr<QPainter> own;
    QPaintDevice* device = nullptr;
    bool paintFailed = false;
    // Printer contexts.
    std::unique_ptr<PrinterBackend> printer;

    DeviceContext();
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The painter to draw with, set to device space; null when this context cannot draw now.
    QPainter* painter();
    // Ends a painter this context opened on its bitmap, so the bitmap's pixels can be read.
    void flush();
    // The device text is measured against.
    QPaintDevice* metricsDevice();

    // Selects the objects a context starts with.
    void selectDefaults();
    void releaseSelections();

    // Mapping.
    QSizeF effectiveWindowExt() const;
    QSizeF effectiveViewportExt() const;
    double scaleX() const; // device pixels per logical unit, signed
    double scaleY() const;
    QPoint toDevice(int x, int y) const;
    QPointF toDeviceF(double x, double y) const;
    QPoint toLogical(int x, int y) const;
    // A logical rectangle as device pixels, normalised, right and bottom exclusive.
    QRect toDeviceRect(int left, int top, int right, int bottom) const;

    // Qt objects for what is selected, at this context's resolution and mapping.
    QPen qtPen() const;
    QBrush qtBrush(HBRUSH brush) const;
    QFont qtFont() const;
    QFont qtFontFor(const Font* font) const;
    // Opaque/transparent background for hatches and dashed pens.
    void applyBackground(QPainter& p) const;
};

DeviceContext* contextOf(HDC hdc);
HDC addContext(std::unique_ptr<DeviceContext> dc);

// Saves the painter's state on entry and puts it back on exit, so that one drawing call never
// leaks pens, clips or composition modes into a painter that belongs to someone else.
class PainterScope {
public:
    explicit PainterScope(DeviceContext* dc);
    ~PainterScope();
    PainterScope(const PainterScope&) = delete;
    PainterScope& operator=(const PainterScope&) = delete;
    QPainter* operator->() const { return painter_; }
    QPainter& operator*() const { return *painter_; }
    explicit operator bool() const { return painter_ != nullptr; }

private:
    QPainter* painter_ = nullptr;
};

} // namespace winsys::qt::gdi
