/*
 * Checks block transfers between device contexts, icon creation and drawing, and pictures loaded
 * from a resource library. Results are drawn into a Canvas, a memory context that starts white,
 * and read back as single pixels or as the box around the non-white ones. The transfer tests share
 * a source that is half white and half black, so one call shows both outcomes of a raster
 * operation. The resource tests build a picture set in memory, open it as a library handle, load
 * from it by name and free the library last.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include <string>

#include "platform/core/resources.h"
#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

// A source canvas with a white left half and a black right half.
struct HalfAndHalf : Canvas {
    // The Canvas constructor has already painted everything white, so just columns 2 and 3 need
    // black. The rectangle's right edge, 4, is exclusive.
    HalfAndHalf() : Canvas(4, 2) {
        RECT right{2, 0, 4, 2};
        FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
};

// The brush is passed to FillRect directly and never selected, so it can be deleted at once
// without touching the context's own brush.
void fill(HDC dc, int w, int h, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

TEST(Blit, SrcCopyCopiesPixelsExactly) {
    HalfAndHalf src;
    Canvas dest(10, 10);
    // The 4 x 2 source lands on columns 3 to 6 and rows 4 to 5. Its first black column, 2,
    // therefore arrives at 3 + 2 = 5, and column 7 stays white.
    EXPECT_TRUE(BitBlt(dest.dc, 3, 4, 4, 2, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.at(3, 4), kWhite);
    EXPECT_EQ(dest.at(5, 4), kBlack);
    EXPECT_EQ(dest.at(6, 5), kBlack);
    EXPECT_EQ(dest.at(7, 5), kWhite); // beyond the copied area
}

TEST(Blit, StretchBltEnlargesPixelsCrisplyAndMirrorsOnOppositeSigns) {
    HalfAndHalf src;
    Canvas dest(8, 4);
    // Both axes double, so source columns 0 and 1 cover 0 to 3 and the black ones cover 4 to 7.
    // Columns 3 and 4 meet at the colour change, where a smoothing stretch would leave greys.
    StretchBlt(dest.dc, 0, 0, 8, 4, src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(dest.at(3, 3), kWhite);
    EXPECT_EQ(dest.at(4, 0), kBlack);
    Canvas mirrored(4, 2);
    // A negative width runs leftwards from column 3 to column 0. White source column 0 lands on 3
    // and black source column 3 lands on 0.
    StretchBlt(mirrored.dc, 3, 0, -4, 2, src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(mirrored.at(0, 0), kBlack);
    EXPECT_EQ(mirrored.at(3, 0), kWhite);
}

// The two operations that read the destination, on a memory bitmap and on a painter over an
// image (a window's surface): both must give the same pixels.
TEST(Blit, SrcEraseAndTheStencilCombineWithTheDestination) {
    struct Case {
        DWORD rop;
        QRgb underWhite; // result where the source is white
        QRgb underBlack; // where it is black
    };
    const QRgb dest = qRgb(0x30, 0x60, 0x90);
    const QRgb brush = qRgb(255, 0, 0);
    // The inverse is 0xFF minus each channel: 0x30 gives 0xCF, 0x60 gives 0x9F and 0x90 gives
    // 0x6F. The second operation is D ^ (S & (P ^ D)): an all-ones source reduces it to the brush
    // P, an all-zero source to D.
    const Case cases[] = {
        // S and not D: white source gives the inverse of the destination; black gives black.
        {SRCERASE, qRgb(0xCF, 0x9F, 0x6F), kBlack},
        // The brush where the source is set, the destination elsewhere.
        {ROP_DSPDXAX, brush, dest},
    };
    for (const Case& k : cases) {
        HalfAndHalf src;
        {
            Canvas target(4, 2);
            fill(target.dc, 4, 2, RGB(0x30, 0x60, 0x90));
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            SelectObject(target.dc, red);
            EXPECT_TRUE(BitBlt(target.dc, 0, 0, 4, 2, src.dc, 0, 0, k.rop));
            EXPECT_EQ(target.at(0, 0), k.underWhite) << std::hex << k.rop << " memory";
            EXPECT_EQ(target.at(3, 1), k.underBlack) << std::hex << k.rop << " memory";
            // A selected brush cannot be deleted, so a stock brush takes its place first.
            SelectObject(target.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            DeleteObject(red);
        }
        {
            QImage surface(4, 2, QImage::Format_RGB32);
            surface.fill(dest);
            QPainter painter(&surface);
            HDC dc = qt::createPainterDC(&painter);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            SelectObject(dc, red);
            EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 2, src.dc, 0, 0, k.rop));
            // The context draws through the painter, so it is released while the painter still
            // exists. The painter ends before the surface is read.
            qt::releaseDC(dc);
            DeleteObject(red);
            painter.end();
            // Alpha is forced to opaque so that the comparison rests on the colour channels alone,
            // as in Canvas::at.
            EXPECT_EQ(surface.pixel(0, 0) | 0xFF000000u, k.underWhite) << std::hex << k.rop;
            EXPECT_EQ(surface.pixel(3, 1) | 0xFF000000u, k.underBlack) << std::hex << k.rop;
        }
    }
}

TEST(Blit, ASourceThatIsNotAMemoryContextIsRefused) {
    Canvas dest(4, 4);
    HDC screen = qt::createScreenDC();
    // The screen context has no selected bitmap to copy from, so the call must report failure.
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 4, 4, screen, 0, 0, SRCCOPY));
    qt::releaseDC(screen);
}

TEST(Icons, CreateIconTakesTheMaskAndAColourTable) {
    // 2 x 2, 4 bits per pixel: top row colour 1 and transparent, bottom row colour 2 twice.
    const BYTE mask[] = {0x40, 0, 0, 0, 0x00, 0, 0, 0};
    // Each row takes four bytes, although two 4-bit pixels fill just one. The high half comes
    // first: 0x10 is index 1 then 0, and 0x22 is index 2 twice. In the mask, 0x40 sets the second
    // pixel's bit, which makes that pixel transparent.
    const BYTE colors[] = {0x10, 0, 0, 0, 0x22, 0, 0, 0};
    // Entries are stored blue, green, red, unused, so 0, 0, 255, 0 is red.
    const BYTE table[] = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}; // black, red, blue
    HICON icon = CreateIcon(nullptr, 2, 2, 1, 4, mask, colors, table, 3);
    ASSERT_NE(icon, nullptr);
    Canvas c(4, 4);
    // Drawn at (1, 1), the icon's transparent pixel (1, 0) falls on (2, 1), which keeps the canvas
    // white.
    EXPECT_TRUE(DrawIcon(c.dc, 1, 1, icon));
    EXPECT_EQ(c.at(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(2, 1), kWhite);
    EXPECT_EQ(c.at(1, 2), qRgb(0, 0, 255));
    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed icon's handle is refused, not drawn from.
    EXPECT_FALSE(DrawIcon(c.dc, 1, 1, icon));
    // Creation fails with a null handle for a zero width, and for 4-bit pixels without the colour
    // table their indices refer to.
    EXPECT_EQ(CreateIcon(nullptr, 0, 2, 1, 4, mask, colors, table, 3), nullptr);
    EXPECT_EQ(CreateIcon(nullptr, 2, 2, 1, 4, mask, colors, nullptr, 0), nullptr);
}

TEST(Icons, DrawIconExScalesIntoTheRectangle) {
    const BYTE mask[4] = {};
    const BYTE colors[] = {0, 0, 255, 0}; // one red pixel, 32 bits
    // At 32 bits the pixels carry their own colours, so no colour table is passed. The clear mask
    // bit makes the single pixel opaque.
    HICON icon = CreateIcon(nullptr, 1, 1, 1, 32, mask, colors);
    Canvas c(20, 20);
    DrawIconEx(c.dc, 5, 5, icon, 10, 8);
    // The one pixel must grow to exactly 10 x 8. A box that differs on any side means the scaling
    // or the position is off.
    EXPECT_EQ(inkBox(c.image()), QRect(5, 5, 10, 8));
    DestroyIcon(icon);
}

// An 8 x 6 picture of a library.
template <class Bytes>
ImageResource picture(ImageKind kind, const char* name, ImageFormat format, const Bytes& bytes) {
    // The bytes may come from any container with begin and end; the tests pass a std::string and a
    // QByteArray.
    ImageResource image;
    image.kind = kind;
    image.name = name;
    image.format = format;
    // The declared size is fixed and not read from the bytes, so callers must supply a picture
    // drawn at 8 x 6.
    image.width = 8;
    image.height = 6;
    image.bytes.assign(bytes.begin(), bytes.end());
    return image;
}

TEST(Resources, BitmapsAndIconsComeFromTheLibraryAtTheirOwnSize) {
    // No Canvas exists yet to start the application, so it is started here before any picture is
    // loaded.
    ensureTestApplication();
    ResourceSet set;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='6'>"
                            "<rect x='0' y='0' width='4' height='6' fill='#0000ff'/></svg>";
    // The same name is registered once as a bitmap and once as an icon, so each loader must find
    // its own kind.
    for (ImageKind kind : {ImageKind::Bitmap, ImageKind::Icon})
        set.images.push_back(picture(kind, "PICTURE", ImageFormat::Svg, svg));
    HINSTANCE library = openResources(set);
    HBITMAP bitmap = LoadBitmap(library, "PICTURE");
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 6);
    const QImage pixels = qt::bitmapImage(bitmap);
    EXPECT_EQ(pixels.pixel(1, 1) | 0xFF000000u, qRgb(0, 0, 255));
    // The open half shows the button face.
    EXPECT_EQ(pixels.pixel(6, 1) | 0xFF000000u, rgbOf(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(LoadBitmap(library, "MISSING"), nullptr);

    HICON icon = LoadIcon(library, "PICTURE");
    ASSERT_NE(icon, nullptr);
    Canvas c(20, 20);
    DrawIcon(c.dc, 2, 2, icon);
    // The transparent right half leaves the canvas untouched, so the ink is 4 pixels wide, not 8.
    // A bitmap fills that half with the button face instead.
    EXPECT_EQ(inkBox(c.image()), QRect(2, 2, 4, 6));
    DestroyIcon(icon);
    DeleteObject(bitmap);
    FreeLibrary(library);
}

TEST(Resources, PngBitmapsKeepTheirColoursOverTheButtonFace) {
    ensureTestApplication();
    // The format needs an alpha channel, because the columns from 4 on must stay transparent in
    // the encoded file.
    QImage drawn(8, 6, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            drawn.setPixel(x, y, qRgba(200, 30, 10, 255));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(drawn.save(&buffer, "PNG"));
    ResourceSet set;
    set.images.push_back(picture(ImageKind::Bitmap, "PICTURE", ImageFormat::Png, encoded));
    // Half of the encoded bytes gives a picture that begins properly and then breaks off. Loading
    // it must return null, not a partly decoded bitmap.
    set.images.push_back(
        picture(ImageKind::Bitmap, "DAMAGED", ImageFormat::Png, encoded.first(encoded.size() / 2)));
    HINSTANCE library = openResources(set);
    HBITMAP bitmap = LoadBitmap(library, "PICTURE");
    ASSERT_NE(bitmap, nullptr);
    const QImage pixels = qt::bitmapImage(bitmap);
    EXPECT_EQ(pixels.size(), QSize(8, 6));
    EXPECT_EQ(pixels.pixel(1, 1) | 0xFF000000u, qRgb(200, 30, 10));
    EXPECT_EQ(pixels.pixel(6, 1) | 0xFF000000u, rgbOf(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(LoadBitmap(library, "DAMAGED"), nullptr);
    DeleteObject(bitmap);
    FreeLibrary(library);
}

} // namespace
