#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>

#include "platform/gui/gdi.h"

class QPaintDevice;
class QPainter;

// The window system's bridge between Qt painting and device contexts. Windows, owner-drawn
// items and the progress bar make their HDCs here; the drawing calls of gdi.h then work on
// them. Only the window system's Qt part includes this header.
namespace winsys::qt {

enum class DeviceKind {
    Display, // a window or part of one: screen resolution, no page
    Memory,  // a bitmap selected into a memory context
    Printer, // a page of a print job
};

// A context that draws with an active painter owned by the caller (a widget's paint event,
// an item delegate). The painter's transformation at this moment becomes device coordinate
// (0, 0); its state is restored when the context is released. `deviceSize` is what
// HORZRES/VERTRES report (the screen's size when empty).
HDC createPainterDC(QPainter* painter, DeviceKind kind = DeviceKind::Display,
                    QSize deviceSize = {});

// A context that opens its own painter on `device` (a QImage, QPixmap or QWidget being
// painted) and ends it when released. Null when the device cannot be painted on.
HDC createDeviceDC(QPaintDevice* device, DeviceKind kind = DeviceKind::Display);

// A context for measuring text and answering device capabilities at screen resolution;
// what is drawn on it goes nowhere (GetDC(nullptr) and information contexts).
HDC createScreenDC();

// Ends a context made by one of the functions above: its painter is restored (or ended when
// the context opened it), and every object selected into it is let go. Safe with null or an
// already released context.
void releaseDC(HDC hdc);

// True when `hdc` is a live device context.
bool isValidDC(HDC hdc);

// The painter behind a live context, null otherwise. Its transformation is the context's
// device space; keep it that way.
QPainter* painterOf(HDC hdc);

QColor toQColor(COLORREF color);
COLORREF fromQColor(const QColor& color);

// The Qt font for a font handle at a device resolution (dots per inch); lfHeight is taken
// in pixels of that resolution. The application's default font for null or a dead handle.
QFont fontOf(HFONT font, int dpi = 96);
// A font handle for a Qt font (a control's or dialog's font asked for with WM_GETFONT).
// The handle is shared per distinct font and lives until the program ends.
HFONT fontHandleFor(const QFont& font, int dpi = 96);

// The colour of a solid brush (a class background); invalid for hatched, hollow or dead
// brushes.
QColor brushColor(HBRUSH brush);

// Bitmaps and icons made from images (the resource library's pictures, a window class's
// icon); the caller deletes them with DeleteObject / DestroyIcon.
HBITMAP bitmapFromImage(const QImage& image);
HICON iconFromImage(const QImage& image);
HICON iconFromQIcon(const QIcon& icon);
// The picture behind a live bitmap or icon; a null image or icon otherwise.
QImage bitmapImage(HBITMAP bitmap);
QIcon iconOf(HICON icon);

} // namespace winsys::qt
