/*
 * Gives the drawing tests a white memory canvas, helpers that turn its contents into comparable
 * colours, and a search for the drawn area. Colours are compared as opaque QRgb values, so the
 * alpha byte is forced to 0xFF wherever a pixel is read.
 */
#pragma once

#include <QColor>
#include <QImage>

#include "platform/gui/gdi.h"
#include "platform/qt/device_context.h"
#include "tests/platform/gdi/test_application.h"

// A memory context over a white bitmap, read back as an image.
class Canvas {
public:
    // The application is started before the first context is made. The bitmap must be selected
    // before the fill, or the white would not reach it.
    Canvas(int width, int height) {
        ensureTestApplication();
        dc = winsys::CreateCompatibleDC(nullptr);
        bitmap = winsys::CreateCompatibleBitmap(dc, width, height);
        old = winsys::SelectObject(dc, bitmap);
        winsys::RECT all{0, 0, width, height};
        winsys::FillRect(dc, &all,
                         static_cast<winsys::HBRUSH>(winsys::GetStockObject(winsys::WHITE_BRUSH)));
    }
    // The original bitmap goes back first, because a selected bitmap cannot be deleted.
    ~Canvas() {
        winsys::SelectObject(dc, old);
        winsys::DeleteObject(bitmap);
        winsys::DeleteDC(dc);
    }
    // A copy would release the same handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage image() const { return winsys::qt::bitmapImage(bitmap); }
    QRgb at(int x, int y) const { return image().pixel(x, y) | 0xFF000000u; }

    winsys::HDC dc = nullptr;
    winsys::HBITMAP bitmap = nullptr;
    winsys::HBITMAP old = nullptr;
};

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are taken apart
// and put together again.
inline QRgb rgbOf(winsys::COLORREF c) {
    return qRgb(winsys::GetRValue(c), winsys::GetGValue(c), winsys::GetBValue(c));
}

inline constexpr QRgb kWhite = 0xFFFFFFFFu;
inline constexpr QRgb kBlack = 0xFF000000u;

// The bounding box of the pixels that are not white; empty when there are none.
inline QRect inkBox(const QImage& image) {
    // Uniting with a null rectangle returns the other one, so the first inked pixel sets the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != kWhite)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}
