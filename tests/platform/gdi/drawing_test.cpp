/*
 * Checks shapes, regions and the lifetime of drawing objects on a white memory canvas. Shape tests
 * select a pen or brush, draw, and probe pixels just inside and just outside the expected edge,
 * because right and bottom edges are exclusive. Object tests follow handles through selection,
 * deletion and save and restore. They rest on one rule: an object selected into a context cannot
 * be deleted, so the former object goes back first.
 */
#include <gtest/gtest.h>

#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

// GetStockObject returns a general handle, so it is cast to the kind asked for. The result belongs
// to the system and callers need not delete it.
HBRUSH stockBrush(int which) {
    return static_cast<HBRUSH>(GetStockObject(which));
}
HPEN stockPen(int which) {
    return static_cast<HPEN>(GetStockObject(which));
}

TEST(Drawing, RectangleOutlinesWithThePenFillsWithTheBrushAndLeavesOutRightAndBottom) {
    Canvas c(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH oldBrush = SelectObject(c.dc, red);
    // The outline runs along columns 2 and 11 and rows 3 and 9, and the brush fills what lies
    // between.
    Rectangle(c.dc, 2, 3, 12, 10);
    EXPECT_EQ(c.at(2, 3), kBlack);  // top-left corner on the outline
    EXPECT_EQ(c.at(11, 9), kBlack); // last column and row of the outline
    EXPECT_EQ(c.at(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(12, 5), kWhite); // right edge excluded
    EXPECT_EQ(c.at(5, 10), kWhite); // bottom edge excluded
    EXPECT_EQ(c.at(1, 3), kWhite);

    // Without an outline the fill stops one pixel short on the right and at the bottom.
    SelectObject(c.dc, stockPen(NULL_PEN));
    Rectangle(c.dc, 14, 0, 18, 4);
    // With edges at 18 and 4, the fill covers columns 14 to 16 and rows 0 to 2. Column 17 and row
    // 3, where an outline would have been, stay white.
    EXPECT_EQ(c.at(14, 0), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(16, 2), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(17, 2), kWhite);
    EXPECT_EQ(c.at(16, 3), kWhite);
    // The delete below succeeds only because the red brush has left the context here.
    SelectObject(c.dc, oldBrush);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(Drawing, FillRectCoversTheRectangleWithoutItsRightAndBottomEdge) {
    Canvas c(10, 10);
    RECT r{1, 2, 4, 6};
    FillRect(c.dc, &r, stockBrush(BLACK_BRUSH));
    // Edges 1, 2, 4, 6 cover columns 1 to 3 and rows 2 to 5. A QRect built from two points
    // includes both of them.
    EXPECT_EQ(inkBox(c.image()), QRect(QPoint(1, 2), QPoint(3, 5)));
}

TEST(Drawing, LinesLeaveOutTheirLastPixel) {
    Canvas c(20, 20);
    MoveToEx(c.dc, 2, 5, nullptr);
    // This line paints columns 2 to 9 and moves the current position to (10, 5). The next line
    // starts by painting that pixel, so joined lines show no gap.
    LineTo(c.dc, 10, 5);
    LineTo(c.dc, 10, 12);
    EXPECT_EQ(c.at(2, 5), kBlack);
    EXPECT_EQ(c.at(9, 5), kBlack);
    EXPECT_EQ(c.at(10, 5), kBlack); // start of the second line
    EXPECT_EQ(c.at(10, 11), kBlack);
    EXPECT_EQ(c.at(10, 12), kWhite);
    POINT where;
    // MoveToEx hands back the position it replaces: the end point given to the last LineTo, even
    // though its pixel was not painted.
    MoveToEx(c.dc, 0, 0, &where);
    EXPECT_EQ(where.x, 10);
    EXPECT_EQ(where.y, 12);
}

TEST(Drawing, HatchGapsTakeTheBackgroundOnlyWhenOpaque) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(16, 16);
        RECT r{0, 0, 16, 16};
        // A black ground lies under the hatch, so gaps left unpainted can be told from gaps filled
        // with the blue background colour.
        FillRect(c.dc, &r, stockBrush(BLACK_BRUSH));
        HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(255, 0, 0));
        SetBkMode(c.dc, mode);
        SetBkColor(c.dc, RGB(0, 0, 255));
        FillRect(c.dc, &r, hatch);
        int red = 0, blue = 0, black = 0;
        const QImage image = c.image();
        for (int y = 0; y < 16; ++y) {
            // One column is enough, since a horizontal hatch has the same colour all along a row.
            const QRgb p = image.pixel(4, y) | 0xFF000000u;
            red += p == qRgb(255, 0, 0);
            blue += p == qRgb(0, 0, 255);
            black += p == kBlack;
        }
        EXPECT_GT(red, 0) << mode;
        // Opaque mode must show blue and no black; transparent mode must show black and no blue.
        EXPECT_EQ(blue > 0, mode == OPAQUE) << mode;
        EXPECT_EQ(black > 0, mode == TRANSPARENT) << mode;
        DeleteObject(hatch);
    }
}

TEST(Drawing, PieGoesCounterClockwiseInAnUpwardMapping) {
    // The pie chart's set-up: origin at the centre, y up, 100 x 100 logical units.
    Canvas c(200, 200);
    // The window extents are set before the viewport extents, because the isotropic mode fits the
    // viewport to the window. The result is device x = 100 + x and device y = 100 - y.
    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 100, -100, nullptr);
    SetViewportOrgEx(c.dc, 100, 100, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH old = SelectObject(c.dc, red);
    // The arc runs counter-clockwise from the ray through (80, 0) to the ray through (-80, 0),
    // which is the upper half. The second call swaps the rays and gets the lower half.
    Pie(c.dc, -80, 80, 80, -80, 80, 0, -80, 0);
    SelectObject(c.dc, blue);
    Pie(c.dc, -80, 80, 80, -80, -80, 0, 80, 0);
    EXPECT_EQ(c.at(100, 50), qRgb(255, 0, 0)); // above the centre: the first half
    EXPECT_EQ(c.at(100, 150), qRgb(0, 0, 255));
    // This is logical (0, 90), beyond the radius of 80.
    EXPECT_EQ(c.at(100, 10), kWhite); // outside the circle
    SelectObject(c.dc, old);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST(Drawing, PieWithCoincidingRaysIsTheWholeEllipse) {
    Canvas c(60, 60);
    SelectObject(c.dc, stockBrush(BLACK_BRUSH));
    // Both rays pass through (50, 30), the right end of an ellipse centred on (30, 30). The probes
    // above, below and left of the centre rule out an empty or partial slice.
    Pie(c.dc, 10, 10, 50, 50, 50, 30, 50, 30);
    EXPECT_EQ(c.at(30, 15), kBlack);
    EXPECT_EQ(c.at(30, 45), kBlack);
    EXPECT_EQ(c.at(15, 30), kBlack);
    EXPECT_EQ(c.at(5, 5), kWhite);
}

TEST(Drawing, PolygonFillsItsInside) {
    Canvas c(30, 30);
    SelectObject(c.dc, stockBrush(GRAY_BRUSH));
    const POINT triangle[] = {{2, 2}, {27, 2}, {2, 27}};
    EXPECT_TRUE(Polygon(c.dc, triangle, 3));
    // The sloping side lies where x + y = 29, so (6, 6) is inside and (25, 25) is outside. The
    // polygon is closed from the last point to the first by itself.
    EXPECT_EQ(c.at(6, 6), qRgb(128, 128, 128));
    EXPECT_EQ(c.at(25, 25), kWhite);
}

TEST(Regions, FillRgnFillsTheProgressBarColumnsItCovers) {
    Canvas c(20, 10);
    HRGN region = CreateRectRgn(1, 1, 8, 9);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_TRUE(FillRgn(c.dc, region, blue));
    // Region edges are exclusive too: 1 to 8 covers columns 1 to 7, and 1 to 9 covers rows 1 to 8.
    EXPECT_EQ(inkBox(c.image()), QRect(QPoint(1, 1), QPoint(7, 8)));
    DeleteObject(region);
    DeleteObject(blue);
}

TEST(Regions, PointsOnTheRightAndBottomEdgeAreOutside) {
    HRGN rect = CreateRectRgn(10, 20, 30, 40);
    EXPECT_TRUE(PtInRegion(rect, 10, 20));
    EXPECT_TRUE(PtInRegion(rect, 29, 39));
    EXPECT_FALSE(PtInRegion(rect, 30, 25));
    EXPECT_FALSE(PtInRegion(rect, 15, 40));
    // The inside is where |x| + |y| stays below 10. (-5, 2) gives 7 and is in; (8, 8) gives 16 and
    // is out, although the bounding box contains it.
    const POINT diamond[] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    HRGN poly = CreatePolygonRgn(diamond, 4, ALTERNATE);
    EXPECT_TRUE(PtInRegion(poly, 0, 0));
    EXPECT_TRUE(PtInRegion(poly, -5, 2));
    EXPECT_FALSE(PtInRegion(poly, 8, 8));
    EXPECT_TRUE(DeleteObject(rect));
    EXPECT_TRUE(DeleteObject(poly));
    EXPECT_FALSE(PtInRegion(rect, 15, 25)); // a deleted region is refused, not read
    // Two points enclose no area, so no region is made.
    EXPECT_EQ(CreatePolygonRgn(diamond, 2, ALTERNATE), nullptr);
}

TEST(Objects, SelectedObjectsCannotBeDeletedAndDeadHandlesAreRefused) {
    Canvas c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HPEN old = SelectObject(c.dc, pen);
    EXPECT_EQ(old, stockPen(BLACK_PEN));
    // The pen is still selected, so the delete is refused and the handle stays usable. It works
    // once the old pen is back, and a second delete of the dead handle fails.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(c.dc, old), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
    // Stock objects survive a delete.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(SelectObject(c.dc, stockBrush(WHITE_BRUSH)), nullptr);
}

TEST(Objects, ABitmapLivesInOneMemoryContextAtATime) {
    Canvas c(4, 4);
    HDC other = CreateCompatibleDC(c.dc);
    // The canvas already holds this bitmap in its own context. The failed selection must leave it
    // there, which the refused delete below confirms.
    EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(c.bitmap));
    DeleteDC(other);
}

TEST(Objects, GetObjectDescribesFontsBrushesAndBitmaps) {
    LOGFONT lf;
    lf.lfHeight = -17;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    std::strcpy(lf.lfFaceName, "DejaVu Serif");
    HFONT font = CreateFontIndirect(&lf);
    LOGFONT back;
    EXPECT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
    // The structure is compared byte for byte, so fields not set above must come back unchanged as
    // well.
    EXPECT_EQ(std::memcmp(&lf, &back, sizeof lf), 0);

    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(9, 8, 7));
    LOGBRUSH lb;
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, HS_DIAGCROSS);
    EXPECT_EQ(lb.lbColor, RGB(9, 8, 7));

    Canvas c(7, 5);
    BITMAP bm;
    GetObject(c.bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    DeleteObject(font);
    DeleteObject(hatch);
    // GetObject returns the number of bytes written, so a deleted font yields 0.
    EXPECT_EQ(GetObject(font, sizeof back, &back), 0);
}

TEST(Objects, RestoreDCPutsBackColoursMappingAndObjects) {
    Canvas c(4, 4);
    const int saved = SaveDC(c.dc);
    SetTextColor(c.dc, RGB(1, 1, 1));
    SetMapMode(c.dc, MM_LOENGLISH);
    HBRUSH brush = CreateSolidBrush(RGB(5, 5, 5));
    SelectObject(c.dc, brush);
    // Restoring also brings back the earlier brush, which frees the new one for deletion.
    EXPECT_TRUE(RestoreDC(c.dc, saved));
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_TRUE(DeleteObject(brush)); // no longer selected
    // -1 asks for the most recent save, and the restore above has used up the only one.
    EXPECT_FALSE(RestoreDC(c.dc, -1));
}

} // namespace
