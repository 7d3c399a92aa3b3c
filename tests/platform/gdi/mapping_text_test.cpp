/*
 * Checks the conversion between logical and device units, font metrics, and the placement of text.
 * Mapping tests set a mode and extents, then convert points in both directions. Text tests select
 * a font, draw or measure, and compare the box around the ink with the expected place, allowing a
 * few pixels because glyphs do not fill their cells. Metrics and extents come back in logical
 * units, so the mapping mode in force affects both input and results.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

// LPtoDP converts the point in place; working on a local copy lets the tests compare one
// coordinate at a time.
POINT toDevice(HDC dc, int x, int y) {
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

POINT toLogical(HDC dc, int x, int y) {
    POINT p{x, y};
    DPtoLP(dc, &p, 1);
    return p;
}

TEST(Mapping, AnisotropicStretchesEachAxisOnItsOwn) {
    // The sample cheque: 600 x 275 logical units in a control of 300 x 110 pixels.
    Canvas c(300, 110);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 600, 275, nullptr);
    SetViewportExtEx(c.dc, 300, 110, nullptr);
    // x is scaled by 300 / 600 and y by 110 / 275, so (350, 55) becomes (175, 22). Going back, y =
    // 55 gives 55 x 275 / 110 = 137.5.
    EXPECT_EQ(toDevice(c.dc, 600, 275).x, 300);
    EXPECT_EQ(toDevice(c.dc, 600, 275).y, 110);
    EXPECT_EQ(toDevice(c.dc, 350, 55).x, 175);
    EXPECT_EQ(toDevice(c.dc, 350, 55).y, 22);
    EXPECT_EQ(toLogical(c.dc, 150, 55).x, 300);
    EXPECT_EQ(toLogical(c.dc, 150, 55).y, 138); // 137.5 rounded
}

TEST(Mapping, IsotropicShrinksTheLongerViewportSide) {
    // The pie chart in a target of 400 x 200: centre (200, 100), y up.
    Canvas c(400, 200);
    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 200, -100, nullptr);
    SetViewportOrgEx(c.dc, 200, 100, nullptr);
    SIZE v;
    // The window is square, so the smaller viewport side, 100, sets one pixel per unit for both
    // axes. The width shrinks from 200 to 100, and the negative height keeps its sign.
    GetViewportExtEx(c.dc, &v);
    EXPECT_EQ(v.cx, 100);
    EXPECT_EQ(v.cy, -100);
    // The radius step of the pie: device (cx, band 20) is logical y 80.
    EXPECT_EQ(toLogical(c.dc, 200, 20).y, 80);
    // The origin does not move when the viewport shrinks: device x 200 is still logical 0, and
    // logical 80 is 200 + 80 = 280.
    EXPECT_EQ(toLogical(c.dc, 200, 20).x, 0);
    EXPECT_EQ(toDevice(c.dc, 80, 0).x, 280);
}

TEST(Mapping, FixedModesFollowTheDeviceResolutionWithYUp) {
    Canvas c(10, 10);
    const int dpi = GetDeviceCaps(c.dc, LOGPIXELSX);
    SetMapMode(c.dc, MM_LOENGLISH);
    // One unit is a hundredth of an inch, so 100 units make one inch of pixels. With y pointing
    // up, -100 lies below the origin and gives a positive device y.
    EXPECT_EQ(toDevice(c.dc, 100, -100).x, dpi);
    EXPECT_EQ(toDevice(c.dc, 100, -100).y, GetDeviceCaps(c.dc, LOGPIXELSY));
    SetMapMode(c.dc, MM_LOMETRIC);
    // One unit is a tenth of a millimetre, and 254 of them are 25.4 mm, one inch.
    EXPECT_EQ(toDevice(c.dc, 254, 0).x, dpi);
    // Extents are fixed in these modes.
    EXPECT_TRUE(SetWindowExtEx(c.dc, 1, 1, nullptr));
    EXPECT_EQ(toDevice(c.dc, 254, 0).x, dpi);
}

TEST(Mapping, ZeroExtentsAreRefused) {
    Canvas c(10, 10);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    // A zero extent would leave the scale undefined, so the call fails even when the other extent
    // is valid. The earlier one-to-one scale stays, and 3 still maps to 3.
    EXPECT_FALSE(SetWindowExtEx(c.dc, 0, 5, nullptr));
    EXPECT_FALSE(SetViewportExtEx(c.dc, 5, 0, nullptr));
    EXPECT_EQ(toDevice(c.dc, 3, 4).x, 3);
}

// The caller owns the font and must take it out of its context before deleting it.
HFONT fontOfHeight(int height, const char* face = "DejaVu Sans") {
    LOGFONT lf;
    lf.lfHeight = static_cast<std::int16_t>(height);
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, face);
    return CreateFontIndirect(&lf);
}

TEST(TextMetrics, NegativeHeightsAreCharacterHeightsPositiveOnesCellHeights) {
    Canvas c(10, 10);
    HFONT character = fontOfHeight(-20);
    HFONT cell = fontOfHeight(20);
    TEXTMETRIC tm;
    HFONT old = SelectObject(c.dc, character);
    GetTextMetrics(c.dc, &tm);
    // Cell height less internal leading is the character height, which a negative request fixes at
    // 20. The positive request below fixes the whole cell, tmHeight, instead.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_LT(tm.tmMaxCharWidth, 3 * 20); // the widest 8-bit character, not the face's widest
    SelectObject(c.dc, cell);
    GetTextMetrics(c.dc, &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    SelectObject(c.dc, old);
    DeleteObject(character);
    DeleteObject(cell);
}

TEST(TextMetrics, MetricsAndExtentsComeInLogicalUnits) {
    Canvas c(10, 10);
    SetMapMode(c.dc, MM_LOENGLISH);
    HFONT inch = fontOfHeight(-100); // one inch high characters
    SelectObject(c.dc, inch);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    // A hundred units are one inch in this mode, whatever the screen's resolution. The tolerance
    // covers rounding to whole pixels and back.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 100, 2);
    SIZE one, three;
    GetTextExtentPoint(c.dc, "X", 1, &one);
    GetTextExtentPoint(c.dc, "XXX", 3, &three);
    // Three equal letters should be three times as wide as one, give or take rounding.
    EXPECT_NEAR(three.cx, 3 * one.cx, 2);
    EXPECT_NEAR(one.cy, tm.tmHeight, 1);
    // The same font in pixels: 100 of them, since heights are always logical units.
    SetMapMode(c.dc, MM_TEXT);
    TEXTMETRIC pixels;
    GetTextMetrics(c.dc, &pixels);
    EXPECT_NEAR(pixels.tmHeight - pixels.tmInternalLeading, 100, 2);
    // A stock font takes the place of the test's font so that the delete can succeed.
    SelectObject(c.dc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(inch);
}

TEST(TextMetrics, TheDefaultHeightIsAReadableSize) {
    Canvas c(10, 10);
    HFONT zero = fontOfHeight(0, "");
    SelectObject(c.dc, zero);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    // Height 0 leaves the size to the platform, so the test accepts a range and not one number.
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 24);
    SelectObject(c.dc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(zero);
}

TEST(TextOut, BaselineAlignmentInAnUpwardMappingKeepsTextUpright) {
    // The cheque's way: MM_LOENGLISH, TA_BASELINE, y = -top.
    Canvas c(200, 120);
    SetMapMode(c.dc, MM_LOENGLISH);
    SetTextAlign(c.dc, TA_LEFT | TA_BASELINE);
    SetBkMode(c.dc, TRANSPARENT);
    HFONT font = fontOfHeight(-30);
    SelectObject(c.dc, font);
    // With y pointing up, -80 is 0.8 inch below the top edge. At 96 dots per inch the baseline is
    // row 80 x 96 / 100 = 76 after the division drops the fraction.
    TextOut(c.dc, 20, -80, "HH", 2);
    const QRect ink = inkBox(c.image());
    const int dpi = GetDeviceCaps(c.dc, LOGPIXELSY);
    const int baseline = 80 * dpi / 100;
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.bottom(), baseline); // capitals sit on the baseline
    EXPECT_GE(ink.bottom(), baseline - 2);
    EXPECT_LT(ink.top(), baseline - 10); // and rise above it, not below
    EXPECT_NEAR(ink.left(), 20 * dpi / 100, 3);
    SelectObject(c.dc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(font);
}

TEST(TextOut, AlignmentPlacesTheTextAgainstTheReferencePoint) {
    struct Case {
        UINT align;
        int expectLeft;  // -1: not checked
        int expectRight; // -1: not checked
    };
    const Case cases[] = {{TA_LEFT | TA_TOP, 100, -1}, {TA_RIGHT | TA_TOP, -1, 100}};
    for (const Case& k : cases) {
        Canvas c(200, 40);
        HFONT font = fontOfHeight(-16);
        SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, k.align);
        TextOut(c.dc, 100, 5, "HIH", 3);
        const QRect ink = inkBox(c.image());
        if (k.expectLeft >= 0) {
            EXPECT_NEAR(ink.left(), k.expectLeft, 3) << k.align;
        }
        if (k.expectRight >= 0) {
            // The reference point bounds the text on the right, so the last ink column is expected
            // at 99. The tolerance allows for the blank margin beside a glyph.
            EXPECT_NEAR(ink.right(), k.expectRight - 1, 3) << k.align;
        }
        EXPECT_GE(ink.top(), 5) << k.align;
        SelectObject(c.dc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
        DeleteObject(font);
    }
    // Centred text straddles the point.
    Canvas c(200, 40);
    SetTextAlign(c.dc, TA_CENTER | TA_TOP);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 100, 5, "HHHH", 4);
    const QRect ink = inkBox(c.image());
    // No font is selected here, so the context's default font is used; the midpoint of the ink
    // does not depend on its size.
    EXPECT_NEAR((ink.left() + ink.right()) / 2, 100, 3);
}

TEST(TextOut, AnOpaqueBackgroundFillsTheTextCell) {
    Canvas c(100, 30);
    SetBkColor(c.dc, RGB(0, 255, 0));
    // No background mode is set before this call, so it also shows that a new context starts out
    // opaque.
    TextOut(c.dc, 10, 5, "a", 1);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    // The cell's top left corner is background, though no glyph reaches it.
    EXPECT_EQ(c.at(10, 5), qRgb(0, 255, 0));
    // The cell starts at row 5 and is tmHeight rows high, so this row lies just beyond it.
    EXPECT_EQ(c.at(10, 5 + tm.tmHeight + 1), kWhite);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 60, 5, "a", 1);
    EXPECT_EQ(c.at(60, 5), kWhite);
}

TEST(DrawText, CalcRectMeasuresAndFormatsCentre) {
    Canvas c(200, 60);
    SetBkMode(c.dc, TRANSPARENT);
    RECT calc{0, 0, 0, 0};
    // The empty rectangle is widened to fit the text, and -1 means the text ends at its zero.
    // Since top is 0, the bottom must equal the returned height.
    const int height = DrawText(c.dc, "Hello", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    SIZE extent;
    GetTextExtentPoint(c.dc, "Hello", 5, &extent);
    EXPECT_EQ(calc.right, extent.cx);
    EXPECT_EQ(calc.bottom, height);
    EXPECT_TRUE(inkBox(c.image()).isEmpty()); // measuring draws nothing

    RECT box{0, 0, 200, 60};
    DrawText(c.dc, "HHHH", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const QRect ink = inkBox(c.image());
    EXPECT_NEAR((ink.left() + ink.right()) / 2, 100, 3);
    // The vertical tolerance is wider because centring uses the whole cell, which includes room
    // for descenders that capital letters leave blank.
    EXPECT_NEAR((ink.top() + ink.bottom()) / 2, 30, 4);
}

TEST(DrawText, WordBreakWrapsLinesAndPrefixesUnderline) {
    Canvas c(200, 100);
    RECT narrow{0, 0, 60, 0};
    const int oneLine = DrawText(c.dc, "word", -1, &narrow, DT_CALCRECT);
    RECT wrap{0, 0, 60, 0};
    // The right edge of 60 is the limit at which lines break. Four words must need at least three
    // lines, measured against the height of a single one.
    const int wrapped =
        DrawText(c.dc, "word word word word", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(wrapped, 3 * oneLine);
    RECT amp{0, 0, 0, 0};
    RECT plain{0, 0, 0, 0};
    DrawText(c.dc, "&Save", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.dc, "Save", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    // The ampersand marks the underlined letter and takes no space itself, so both texts are
    // equally wide.
    EXPECT_EQ(amp.right, plain.right);
}

} // namespace
