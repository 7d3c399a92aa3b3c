#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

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
    QByteArray bytes(reinterpret_cast<const char*>(res->bytes.data()),
                     static_cast<qsizetype>(res->bytes.size()));
    QSize natural(res->width, res->height);
    if (size.isEmpty())
        size = natural;
    if (res->format == ImageFormat::Svg) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return {};
        if (size.isEmpty())
            size = renderer.defaultSize();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    // Naming the format keeps Qt from loading every image plugin to guess it.
    QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull())
        return {};
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace winsys::qt
