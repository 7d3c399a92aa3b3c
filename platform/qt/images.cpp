/*
 * Turns an image resource, found by number or by name, into a QImage. SVG data is drawn directly
 * at the wanted size, while other data goes through the PNG decoder and is scaled afterwards. A
 * missing, empty or unreadable resource gives a null QImage.
 */
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/core/png_decoder.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

QImage resourceImage(HINSTANCE library, ImageKind kind, const char* name, QSize size) {
    if (!name)
        return {};
    const ImageResource* res =
        IS_INTRESOURCE(name)
            ? findImage(library, kind, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
            : findImage(library, kind, name);
    if (!res || res->bytes.empty())
        return {};
    QSize natural(res->width, res->height);
    // An empty size means the resource's recorded one. If that is empty too, an SVG takes the
    // renderer's default size and a PNG keeps its decoded size.
    if (size.isEmpty())
        size = natural;
    if (res->format == ImageFormat::Svg) {
        QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(res->bytes.data()),
                                         static_cast<qsizetype>(res->bytes.size())));
        if (!renderer.isValid())
            return {};
        if (size.isEmpty())
            size = renderer.defaultSize();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels, and the drawing need not cover them.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    // Decoded here rather than by Qt, whose image reader loads every image format plugin
    // before it looks at a byte.
    IconImage decoded;
    if (!decodePng(res->bytes.data(), res->bytes.size(), kMaxImageSide, decoded))
        return {};
    QImage image(decoded.width, decoded.height, QImage::Format_ARGB32);
    // The decoded pixels lie without gaps: at width 16, row 2 starts at element 32.
    for (int y = 0; y < decoded.height; ++y)
        std::memcpy(image.scanLine(y),
                    decoded.pixels.data() + static_cast<std::size_t>(y) * decoded.width,
                    static_cast<std::size_t>(decoded.width) * sizeof(std::uint32_t));
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace winsys::qt
