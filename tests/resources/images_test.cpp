/*
 * Loads two resource libraries in turn and checks that their images are valid SVG whose own size
 * matches the recorded width and height. Each image is then painted on a transparent canvas, and
 * the share of touched pixels must pass a small threshold. One Qt application object serves the
 * whole suite, since painting text needs it.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

#include "platform/core/resources.h"

// Every picture of the libraries is a drawing Qt can render at its natural size, and the
// rendering shows something.
using namespace winsys;

namespace {

class Pictures : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "test_resource_images";
        static char* argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr)
            app = std::make_unique<QGuiApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app.reset(); }

    static std::unique_ptr<QGuiApplication> app;
};

std::unique_ptr<QGuiApplication> Pictures::app;

// The share of pixels the drawing covers.
double coverage(const ImageResource& image) {
    QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(image.bytes.data()),
                                     static_cast<qsizetype>(image.bytes.size())));
    // An unreadable drawing counts as covering nothing, which is below the test's threshold.
    if (!renderer.isValid())
        return 0;
    QImage canvas(image.width, image.height, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    renderer.render(&painter);
    painter.end();
    int covered = 0;
    // Any alpha above zero counts, so faint edge pixels do too. A 16 by 16 image needs 21 of its
    // 256 pixels to exceed 0.08.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            covered += qAlpha(canvas.pixel(x, y)) > 0;
    return static_cast<double>(covered) / (image.width * image.height);
}

TEST_P(Pictures, RenderAtTheirNaturalSize) {
    const std::string name = GetParam();
    HINSTANCE library = name == "VNRSCENU" ? LoadLibrary("VNRSCENU") : libraryResources("VARNOLT");
    ASSERT_NE(library, nullptr);
    for (const ImageResource& image : libraryContents(library)->images) {
        ASSERT_EQ(image.format, ImageFormat::Svg) << image.name;
        QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(image.bytes.data()),
                                         static_cast<qsizetype>(image.bytes.size())));
        ASSERT_TRUE(renderer.isValid()) << image.name;
        EXPECT_EQ(renderer.defaultSize(), QSize(image.width, image.height)) << image.name;
        // The smallest drawings (the spin arrows, a button's glyph and label) cover a tenth.
        EXPECT_GT(coverage(image), 0.08) << image.name;
    }
    // Only the handle from LoadLibrary is given back.
    if (name == "VNRSCENU")
        FreeLibrary(library);
}

INSTANTIATE_TEST_SUITE_P(Libraries, Pictures, ::testing::Values("VNRSCENU", "VARNOLT"));

} // namespace
