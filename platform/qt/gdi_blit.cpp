/*
 * Copies, stretches and combines pictures between device contexts, and loads, builds and draws
 * icons. BitBlt and StretchBlt share blit, which has sourcePixels cut, recolour, mirror and scale
 * the source to the target's device size and then applies the raster operation. A memory
 * destination is changed pixel by pixel through ropOnImage; other devices go through a QPainter
 * and the modes its engine offers. Before a memory context's bitmap is touched directly, flush()
 * is called on the context.
 */
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/qt/device_context.h"
#include "platform/qt/gdi_dc.h"
#include "platform/qt/gdi_objects.h"
#include "platform/qt/window_system.h"

namespace winsys {

using namespace winsys::qt::gdi;

namespace {

// Carries out a ternary raster operation bit by bit: bit (P * 4 + S * 2 + D) of the code's
// index byte is the result for those three input bits.
QRgb applyRop(DWORD rop, QRgb p, QRgb s, QRgb d) {
    // SRCCOPY has the index byte 0xCC, bits 2, 3, 6 and 7. Those are just the combinations in
    // which S is set, so the result is S.
    const unsigned index = (rop >> 16) & 0xFF;
    QRgb result = 0;
    for (unsigned combination = 0; combination < 8; ++combination) {
        if (!(index & (1u << combination)))
            continue;
        // Each chosen combination yields ones exactly where the three inputs have those values,
        // for all 32 bits at once. Joining them with OR gives the whole operation.
        const QRgb pp = (combination & 4) ? p : ~p;
        const QRgb ss = (combination & 2) ? s : ~s;
        const QRgb dd = (combination & 1) ? d : ~d;
        result |= pp & ss & dd;
    }
    // The inversions also work on the alpha byte, so it is set to opaque again.
    return result | 0xFF000000u;
}

// The source pixels for a blit, cut to the source bitmap and sized to the destination.
QImage sourcePixels(DeviceContext* src, DeviceContext* dest, int xs, int ys, int ws, int hs,
                    QSize target, bool mirrorX, bool mirrorY) {
    // Only a memory context has a bitmap to read from; for other sources the empty image makes
    // blit return FALSE.
    if (!src || src->kind != qt::DeviceKind::Memory)
        return {};
    Bitmap* bitmap = bitmapOf(src->state.bitmap);
    if (!bitmap)
        return {};
    src->flush();
    const QRect area = src->toDeviceRect(xs, ys, xs + ws, ys + hs);
    // Works on a copy, so the recolouring and mirroring below leave the bitmap itself alone.
    QImage pixels = bitmap->image.copy(area);
    if (pixels.isNull())
        return {};
    if (bitmap->monochrome) {
        // A monochrome picture takes the destination's colours: set bits the background,
        // clear bits the text colour.
        const QRgb on = dest->state.bkColor;
        const QRgb off = dest->state.textColor;
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            // Any colour other than black counts as a set bit.
            for (int x = 0; x < pixels.width(); ++x)
                row[x] = qt::toQColor((row[x] & 0xFFFFFF) ? on : off).rgb();
        }
    }
    if (mirrorX || mirrorY)
        pixels = pixels.mirrored(mirrorX, mirrorY);
    if (pixels.size() != target) {
        // Enlarged pictures keep their pixels crisp, as the system's stretching did; reduced
        // ones are smoothed so that thin lines do not drop out.
        const bool enlarging =
            target.width() >= pixels.width() && target.height() >= pixels.height();
        pixels = pixels.scaled(target, Qt::IgnoreAspectRatio,
                               enlarging ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    // Callers read the rows as 32-bit QRgb values, so the format has to be fixed here.
    return pixels.convertToFormat(QImage::Format_RGB32);
}

// The brush counts as one flat colour, whatever its style; a null or missing brush counts as
// white.
QRgb patternColor(const DeviceContext* dc) {
    const Brush* brush = brushOf(dc->state.brush);
    if (!brush || brush->style == BS_NULL)
        return qRgb(255, 255, 255);
    return qt::toQColor(brush->color).rgb();
}

// Combines `source` with the pixels already at `origin` of `image`, in place.
void ropOnImage(QImage& image, QPoint origin, const QImage& source, DWORD rop, QRgb pattern) {
    // Cuts off what falls outside the image, while source pixels are still counted from `origin`.
    // With an origin at x = -3 the loop starts at 0 and reads source pixel 3.
    const QRect target = QRect(origin, source.size()).intersected(image.rect());
    for (int y = target.top(); y <= target.bottom(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(source.constScanLine(y - origin.y()));
        for (int x = target.left(); x <= target.right(); ++x)
            d[x] = applyRop(rop, pattern, s[x - origin.x()], d[x]);
    }
}

BOOL blit(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys, int ws, int hs,
          DWORD rop) {
    DeviceContext* dest = contextOf(hdcDest);
    DeviceContext* src = contextOf(hdcSrc);
    if (!dest || !src)
        return FALSE;
    const QRect target = dest->toDeviceRect(x, y, x + w, y + h);
    // Nothing to draw is a success, not an error.
    if (target.isEmpty() || ws == 0 || hs == 0)
        return TRUE;
    // Widths of opposite signs mirror the picture.
    const bool mirrorX = (w < 0) != (ws < 0);
    const bool mirrorY = (h < 0) != (hs < 0);
    // A negative extent runs back from its start, so the left edge is worked out: xs = 100 with ws
    // = -40 reads 40 pixels from 60.
    const int sx = ws < 0 ? xs + ws : xs;
    const int sy = hs < 0 ? ys + hs : ys;
    const QImage pixels = sourcePixels(src, dest, sx, sy, std::abs(ws), std::abs(hs), target.size(),
                                       mirrorX, mirrorY);
    if (pixels.isNull())
        return FALSE;
    const QRgb pattern = patternColor(dest);

    // Pixels in memory can be read back, so any of the ternary operations can be carried out here.
    if (dest->kind == qt::DeviceKind::Memory) {
        Bitmap* bitmap = bitmapOf(dest->state.bitmap);
        if (!bitmap)
            return FALSE;
        dest->flush();
        ropOnImage(bitmap->image, target.topLeft(), pixels, rop, pattern);
        return TRUE;
    }

    PainterScope p(dest);
    if (!p)
        return FALSE;
    if (rop == SRCCOPY) {
        // Replaces the target's pixels outright instead of blending with them.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(target.topLeft(), pixels);
        return TRUE;
    }
    // Qt's raster operations need the raster paint engine, so the two special cases below are
    // tried only there.
    const bool raster = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
    if (raster && rop == SRCERASE) {
        p->setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
        p->drawImage(target.topLeft(), pixels);
        return TRUE;
    }
    if (raster && rop == ROP_DSPDXAX) {
        // (S and P) or (not S and D), in two passes the raster engine can do.
        QImage painted = pixels;
        for (int row = 0; row < painted.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(painted.scanLine(row));
            for (int col = 0; col < painted.width(); ++col)
                line[col] = (line[col] & pattern) | 0xFF000000u;
        }
        // The first pass clears D where S is set, and the second puts S and P there. Where S is
        // clear, D survives both. The other way round, the clearing would wipe out the pattern.
        p->setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
        p->drawImage(target.topLeft(), pixels);
        p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        p->drawImage(target.topLeft(), painted);
        return TRUE;
    }
    // Other operations are refused on a raster device; what follows is for devices such as
    // printers.
    if (raster)
        return FALSE;
    // Paper cannot be read back: the operation is carried out against white.
    QImage page(pixels.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    ropOnImage(page, QPoint(0, 0), pixels, rop, pattern);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(target.topLeft(), page);
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // One size serves both sides, yet pixels are still scaled if the two contexts map it to
    // different device sizes.
    return blit(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop) {
    return blit(dest, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop);
}

// Draws the whole source bitmap, scaled to the target, as a greyed picture: a highlight copy one
// pixel down and right with a shadow copy over it, which looks engraved.
BOOL DrawDisabledPicture(HDC hdcDest, int x, int y, int width, int height, HDC hdcSrc) {
    DeviceContext* dest = contextOf(hdcDest);
    DeviceContext* src = contextOf(hdcSrc);
    if (!dest || !src || src->kind != qt::DeviceKind::Memory || width <= 0 || height <= 0)
        return FALSE;
    Bitmap* bitmap = bitmapOf(src->state.bitmap);
    if (!bitmap)
        return FALSE;
    const QRect target = dest->toDeviceRect(x, y, x + width, y + height);
    const QImage pixels = sourcePixels(src, dest, 0, 0, bitmap->image.width(),
                                       bitmap->image.height(), target.size(), false, false);
    if (pixels.isNull())
        return FALSE;
    // The strokes are the dark pixels; light fills and the background drop out, as they do
    // on a greyed button of the system.
    const auto emboss = [&](QRgb colour) {
        // Starts out transparent, so only the strokes are painted and the destination shows
        // through between them.
        QImage ink(pixels.size(), QImage::Format_ARGB32);
        ink.fill(Qt::transparent);
        for (int row = 0; row < pixels.height(); ++row) {
            const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(row));
            auto* out = reinterpret_cast<QRgb*>(ink.scanLine(row));
            // The cut is at half brightness: a grey of 127 is a stroke, 128 is not.
            for (int col = 0; col < pixels.width(); ++col)
                if (qGray(in[col]) < 128)
                    out[col] = colour | 0xFF000000u;
        }
        return ink;
    };
    const QImage highlight = emboss(qt::toQColor(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb());
    const QImage shadow = emboss(qt::toQColor(GetSysColor(COLOR_BTNSHADOW)).rgb());
    const auto paint = [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The highlight goes first so that the shadow covers it where they overlap, leaving only a
        // light edge.
        painter.drawImage(target.topLeft() + QPoint(1, 1), highlight);
        painter.drawImage(target.topLeft(), shadow);
    };
    if (dest->kind == qt::DeviceKind::Memory) {
        Bitmap* into = bitmapOf(dest->state.bitmap);
        if (!into)
            return FALSE;
        dest->flush();
        QPainter painter(&into->image);
        paint(painter);
        return TRUE;
    }
    PainterScope p(dest);
    if (!p)
        return FALSE;
    paint(*p);
    return TRUE;
}

HBITMAP LoadBitmap(HINSTANCE library, const char* name) {
    if (!name)
        return nullptr;
    return qt::bitmapFromImage(qt::resourceImage(library, ImageKind::Bitmap, name, {}));
}

HICON LoadIcon(HINSTANCE library, const char* name) {
    if (!name)
        return nullptr;
    // A small integer id may come in place of a name pointer; it must be taken as a number and
    // never read as text.
    const ImageResource* resource =
        IS_INTRESOURCE(name) ? findImage(library, ImageKind::Icon,
                                         static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
                             : findImage(library, ImageKind::Icon, name);
    if (!resource)
        return nullptr;
    // Drawn larger than its own size (report lines, high-resolution screens) an icon stays
    // sharp: keep it at twice its size.
    const QSize size(resource->width, resource->height);
    HICON icon = qt::iconFromImage(qt::resourceImage(library, ImageKind::Icon, name, size * 2));
    // Puts the nominal size back: a 32 by 32 icon holds a 64 by 64 picture, but DrawIcon still
    // covers 32 by 32.
    if (Icon* made = iconObject(icon))
        made->size = size;
    return icon;
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const BYTE* andBits, const BYTE* xorBits, const BYTE* colorTable, int colorCount) {
    if (!andBits || !xorBits || width < 1 || height < 1 || width > 256 || height > 256 ||
        planes != 1)
        return nullptr;
    const int bpp = bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return nullptr;
    // Pixels of up to 8 bits are indexes and mean nothing without a colour table; deeper ones
    // carry their colour themselves.
    if (bpp <= 8 && (!colorTable || colorCount < 0))
        return nullptr;
    // Rows of both bit arrays are padded to 4 bytes: a mask 33 wide takes 8 bytes a row, and a
    // 4-bit picture 32 wide takes 16.
    const int maskStride = (width + 31) / 32 * 4;
    const int colorStride = (width * bpp + 31) / 32 * 4;
    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    // A 32-bit picture may leave all its alpha bytes at 0. Only if one is set are they used, and
    // the mask is then ignored; otherwise the mask alone decides.
    for (int y = 0; y < height && bpp == 32; ++y) {
        for (int x = 0; x < width; ++x)
            anyAlpha = anyAlpha || xorBits[y * colorStride + x * 4 + 3] != 0;
    }
    for (int y = 0; y < height; ++y) {
        const BYTE* mask = andBits + y * maskStride;
        const BYTE* row = xorBits + y * colorStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb color = qRgb(0, 0, 0);
            int alpha = 255;
            if (bpp <= 8) {
                const int perByte = 8 / bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 5 is in byte 2 with
                // shift (1 - 1) * 4 = 0, the low half.
                const int shift = (perByte - 1 - x % perByte) * bpp;
                const int index = (row[x / perByte] >> shift) & ((1 << bpp) - 1);
                // An index past the end of the table leaves the pixel black instead of reading
                // beyond it.
                if (index < colorCount) {
                    const BYTE* quad = colorTable + index * 4;
                    // Table entries hold blue, green, red and a fourth byte that is not used,
                    // hence the reversed order.
                    color = qRgb(quad[2], quad[1], quad[0]);
                }
            } else {
                const BYTE* px = row + x * (bpp / 8);
                color = qRgb(px[2], px[1], px[0]);
                if (bpp == 32 && anyAlpha)
                    alpha = px[3];
            }
            // The mask has one bit a pixel, the highest bit leftmost; a set bit means transparent.
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            if (transparent && !(bpp == 32 && anyAlpha))
                alpha = 0;
            out[x] = qRgba(qRed(color), qGreen(color), qBlue(color), alpha);
        }
    }
    return qt::iconFromImage(image);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height) {
    DeviceContext* dc = contextOf(hdc);
    const Icon* icon = iconObject(handle);
    if (!dc || !icon)
        return FALSE;
    // Unlike DrawIcon, this stretches the picture over a box in logical units, so the mapping
    // affects its size.
    const QRect target = dc->toDeviceRect(x, y, x + width, y + height);
    PainterScope p(dc);
    if (!p)
        return FALSE;
    if (target.isEmpty())
        return TRUE;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(target, icon->image);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON handle) {
    DeviceContext* dc = contextOf(hdc);
    const Icon* icon = iconObject(handle);
    if (!dc || !icon)
        return FALSE;
    // An icon covers its own size in device pixels, whatever the mapping.
    const QPoint at = dc->toDevice(x, y);
    PainterScope p(dc);
    if (!p)
        return FALSE;
    // The stored picture can be larger than the icon's size, as LoadIcon makes it, so it is
    // smoothed when reduced.
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRect(at, icon->size), icon->image);
    return TRUE;
}

} // namespace winsys
