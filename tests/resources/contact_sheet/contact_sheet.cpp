// Draws every image of the resource libraries into one PNG, at its natural size, doubled, and
// (icons) at the 16-pixel size of list lines, so that the drawings can be looked over at once.
//
//   contact_sheet OUT.png
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/resources.h"

namespace {

using winsys::ImageKind;
using winsys::ImageResource;

// Scales the image into target, so the caller picks the size. SVG is redrawn sharp at that size,
// while any other format is decoded as PNG and its pixels are stretched.
void drawImage(QPainter& painter, const ImageResource& image, const QRectF& target) {
    if (image.format == winsys::ImageFormat::Svg) {
        QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(image.bytes.data()),
                                         static_cast<qsizetype>(image.bytes.size())));
        renderer.render(&painter, target);
    } else {
        QImage png;
        png.loadFromData(image.bytes.data(), static_cast<int>(image.bytes.size()), "PNG");
        painter.drawImage(target, png);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Created before argc is read: Qt removes the options it knows from the arguments, leaving
    // OUT.png as argv[1].
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png\n");
        return 2;
    }
    std::vector<const ImageResource*> images;
    const winsys::HINSTANCE libraries[] = {winsys::LoadLibrary("VNRSCENU"),
                                           winsys::libraryResources("VARNOLT")};
    for (winsys::HINSTANCE library : libraries) {
        if (library == nullptr) {
            std::fprintf(stderr, "cannot load the resources\n");
            return 1;
        }
        // The list keeps pointers into the library's own images, so the library must stay loaded
        // until drawing ends. Names compare as text: "#1108" sorts before "#2" and stays, "#2108"
        // drops out, "#5108" stays by its prefix.
        for (const ImageResource& image : winsys::libraryContents(library)->images)
            // Only the released image of each button: the others are made from it.
            if (!image.name.starts_with('#') || image.name < "#2" || image.name.starts_with("#5"))
                images.push_back(&image);
    }

    const int cell = 150;
    const int columns = 8;
    // Rounds up so a part-filled row gets its space: 17 images give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((images.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont("DejaVu Sans", 7));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ImageResource& image = *images[i];
        const int x = static_cast<int>(i % columns) * cell;
        const int y = static_cast<int>(i / columns) * cell;
        painter.setPen(QColor(0xC8, 0xC8, 0xC8));
        painter.drawRect(x, y, cell - 1, cell - 1);
        // Large pictures (the splash window) only scaled down; the rest at natural size too.
        const double fit = std::min(1.0, (cell - 12.0) / std::max(image.width, image.height));
        // fit is 1 while the longer side is at most 138. A 32 by 32 icon is drawn at y + 6, then
        // at 64 by 64 from y + 46 to y + 110, above the label at y + 136.
        if (fit == 1.0 && image.height <= 48) {
            drawImage(painter, image, QRectF(x + 6, y + 6, image.width, image.height));
            // Doubling stops at a longer side of 100: a width of 80 grows only by 1.25.
            const double scale = std::min(2.0, 100.0 / std::max(image.width, image.height));
            drawImage(
                painter, image,
                QRectF(x + 6, y + 14 + image.height, image.width * scale, image.height * scale));
        } else {
            drawImage(painter, image, QRectF(x + 6, y + 6, image.width * fit, image.height * fit));
        }
        if (image.kind == ImageKind::Icon)
            drawImage(painter, image, QRectF(x + 12 + image.width, y + 6, 16, 16));
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 2, y + cell - 14, cell - 4, 12), Qt::AlignCenter,
                         QString::fromStdString(image.name));
    }
    painter.end();
    // Qt takes the file format from the suffix of the name; a failed write becomes exit status 1.
    return sheet.save(argv[1]) ? 0 : 1;
}
