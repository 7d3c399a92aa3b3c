/*
 * Checks the geometry, colours and hit testing of pie charts by drawing them into memory bitmaps.
 * DrawnPie draws once in its constructor; its helpers then turn an angle and a fraction of the
 * radius into a device point and read either the painted colour or the category found there.
 * Asking for both at the same point shows that the picture and the recorded segments agree. Other
 * tests look at the segment records directly, or at single pixels where the canvas or the title
 * moves the circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "classlib/charts/pie_chart.h"
#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A pie of the given amounts drawn on a white memory context.
class DrawnPie {
public:
    DrawnPie(const std::vector<std::int64_t>& amounts, const char* title = "", int width = kWidth,
             int height = kHeight)
        : chart(title, static_cast<int>(amounts.size()), nullptr), canvas(width, height) {
        // The amounts must all be set before the drawing below, because that drawing records the
        // segments the helpers read.
        for (std::size_t k = 0; k < amounts.size(); ++k)
            chart.SetAmount(static_cast<int>(k), amounts[k]);
        std::uint16_t status = 1;
        chart.WriteToDC(canvas.dc, status, SIZE{width, height});
    }

    // The category under the device point at `degrees` counter-clockwise from three o'clock,
    // `fraction` of the radius out; -1 for none.
    int categoryAt(double degrees, double fraction) {
        const POINT p = pointAt(degrees, fraction);
        int category = -1;
        int group = -1;
        if (!chart.FindGraphCat(p, category, group, canvas.dc))
            return -1;
        // A pie has a single series, so a hit is expected to report group 0.
        EXPECT_EQ(group, 0);
        return category;
    }
    QRgb colourAt(double degrees, double fraction) {
        const POINT p = pointAt(degrees, fraction);
        return canvas.at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The radius in device pixels.
    double deviceRadius() const {
        // Without segments there is no radius to read; 50 pixels still gives categoryAt a point to
        // probe on an empty chart.
        if (chart.Segments().empty())
            return 50;
        const auto& seg = dynamic_cast<const PieSeg&>(chart.Segments()[0]);
        // Radius() is a percentage of the shorter distance from the centre to an edge. On the
        // default canvas the centre is (200, 150), so a radius of 80 means 80 * 150 / 100 = 120
        // pixels.
        const int half = std::min(seg.Centre().x, seg.Centre().y);
        return seg.Radius() * half / 100.0;
    }

    PieChart chart;
    Canvas canvas;

private:
    // Uses the centre of the default canvas, so a pie drawn at another size has to be read through
    // canvas.at instead. The sine is subtracted because device y grows downwards: 90 degrees at 60
    // pixels gives (200, 90).
    POINT pointAt(double degrees, double fraction) const {
        const double r = deviceRadius() * fraction;
        const double a = degrees * M_PI / 180.0;
        return POINT{static_cast<LONG>(std::lround(kWidth / 2 + r * std::cos(a))),
                     static_cast<LONG>(std::lround(kHeight / 2 - r * std::sin(a)))};
    }
};

TEST(PieChartTest, OneCategoryIsTheWholeCircle) {
    DrawnPie pie({7});
    ASSERT_EQ(pie.chart.Segments().size(), 1u);
    // A sole category takes the full turn, so both its edges fall on the same ray. The points
    // below go round the circle to show that it is neither empty nor cut.
    EXPECT_DOUBLE_EQ(dynamic_cast<const PieSeg&>(pie.chart.Segments()[0]).EndAngle(),
                     PieChart::kFullTurn);
    for (double degrees : {10.0, 45.0, 135.0, 200.0, 300.0, 350.0}) {
        EXPECT_EQ(pie.categoryAt(degrees, 0.5), 0) << degrees;
        EXPECT_EQ(pie.colourAt(degrees, 0.5), qRgb(255, 0, 0)) << degrees;
    }
}

TEST(PieChartTest, SegmentsRunCounterClockwiseFromThreeOClock) {
    struct Case {
        std::vector<std::int64_t> amounts;
        std::vector<std::pair<double, int>> expected; // degrees, category
    };
    // Angles follow from the shares: {1, 1, 2} puts the borders at 90 and 180 degrees. In {1, -5,
    // 3} the negative amount does not reduce the total, which stays 4, so category 0 ends at 90
    // and category 2 fills the rest.
    const std::vector<Case> cases = {
        {{1, 1}, {{10, 0}, {90, 0}, {170, 0}, {190, 1}, {270, 1}, {350, 1}}},
        {{1, 1, 2}, {{45, 0}, {135, 1}, {225, 2}, {315, 2}}},
        // A category of 0 between others has no segment and covers nothing.
        {{1, 0, 1}, {{90, 0}, {270, 2}}},
        // A negative one neither.
        {{1, -5, 3}, {{45, 0}, {180, 2}}},
    };
    for (const Case& c : cases) {
        DrawnPie pie(c.amounts);
        for (const auto& [degrees, category] : c.expected) {
            EXPECT_EQ(pie.categoryAt(degrees, 0.6), category) << degrees;
            // The colour belongs to the category number, not to the position among the segments:
            // after a skipped category 1 the second segment still has colour 2.
            EXPECT_EQ(pie.colourAt(degrees, 0.6), rgbOf(BrushChart::DefaultColor(category)))
                << degrees;
        }
    }
}

TEST(PieChartTest, ARecordEndsAtItsAngleAndItsRadius) {
    DrawnPie pie({1, 1});
    const auto& first = dynamic_cast<const PieSeg&>(pie.chart.Segments()[0]);
    const int r = first.Radius();
    // Through the record itself, in logical units of the pie's mapping.
    auto inside = [&](const PieSeg& seg, int lx, int ly) {
        POINT p{lx, ly};
        SaveDC(pie.canvas.dc);
        // The pie's mapping is needed only to convert the point. It is undone before the call
        // because TestInSeg takes a device point and the context in its ordinary state.
        SetPieMapping(pie.canvas.dc, seg.Centre());
        LPtoDP(pie.canvas.dc, &p, 1);
        RestoreDC(pie.canvas.dc, -1);
        return seg.TestInSeg(p, pie.canvas.dc);
    };
    EXPECT_TRUE(inside(first, 0, r)) << "exactly at the radius";
    EXPECT_FALSE(inside(first, 0, r + 2)) << "beyond it";
    // A border belongs to the segment that ends there: the first one covers 0 to 180 degrees with
    // both ends included.
    EXPECT_TRUE(inside(first, r / 2, 0)) << "angle 0 belongs to the first segment";
    EXPECT_TRUE(inside(first, -r / 2, 0)) << "its end angle belongs to it";
    int category = -1;
    int group = -1;
    // Five pixels below the centre is 270 degrees, inside the second half.
    POINT below{kWidth / 2, kHeight / 2 + 5};
    ASSERT_TRUE(pie.chart.FindGraphCat(below, category, group, pie.canvas.dc));
    EXPECT_EQ(category, 1);
}

TEST(PieChartTest, TheRadiusFillsTheSmallerSideBelowTheTitle) {
    {
        // Wider than high: from the title band to the bottom band.
        DrawnPie pie({1}, "Wide", kWidth, kHeight);
        const int band = pie.chart.GetTitleBand();
        // The title band is kept free at the bottom too, so the circle stays centred. With a band
        // of 20 the radius is 130 and the circle runs from y = 20 to 280: y = 23 is red and y =
        // 283 white. One unit of Radius() is 1.5 pixels here, which the tolerance of 2 covers.
        EXPECT_NEAR(pie.deviceRadius(), kHeight / 2 - band, 2.0);
        EXPECT_EQ(pie.canvas.at(kWidth / 2, band + 3), qRgb(255, 0, 0));
        EXPECT_EQ(pie.canvas.at(kWidth / 2, kHeight - band + 3), kWhite);
    }
    {
        // Higher than wide: from the left edge to the right edge.
        DrawnPie pie({1}, "", 200, 400);
        const auto& seg = dynamic_cast<const PieSeg&>(pie.chart.Segments()[0]);
        // Half the width is 100 pixels, so the circle spans x from 0 to 200 and y from 100 to 300;
        // the point at y = 90 is just above it.
        EXPECT_EQ(seg.Radius(), 100);
        EXPECT_EQ(pie.canvas.at(3, 200), qRgb(255, 0, 0));
        EXPECT_EQ(pie.canvas.at(100, 200 - 110), kWhite);
    }
}

TEST(PieChartTest, NothingToShareDrawsNothing) {
    for (const std::vector<std::int64_t>& amounts :
         {std::vector<std::int64_t>{}, {0, 0}, {-3, 0}}) {
        DrawnPie pie(amounts);
        EXPECT_TRUE(pie.chart.Segments().empty());
        EXPECT_EQ(inkBox(pie.canvas.image()), QRect()) << "no title, no pie";
        EXPECT_EQ(pie.categoryAt(0, 0.1), -1);
    }
}

TEST(PieChartTest, LargeAmountsNeitherWrapNorOverflow) {
    // 3000000000 does not fit a signed 32-bit integer. The shares are three quarters and one
    // quarter, so the border lies at 270 degrees, between the two angles probed below.
    DrawnPie pie({3'000'000'000LL, 1'000'000'000LL});
    ASSERT_EQ(pie.chart.Segments().size(), 2u);
    EXPECT_NEAR(dynamic_cast<const PieSeg&>(pie.chart.Segments()[0]).EndAngle(),
                PieChart::kFullTurn * 0.75, 1e-9);
    EXPECT_EQ(pie.categoryAt(200, 0.5), 0);
    EXPECT_EQ(pie.categoryAt(300, 0.5), 1);
}

TEST(PieChartTest, ATinySliceDoesNotPaintOverTheOthers) {
    // The last slice is too small to move its end point: the pie must stay red.
    DrawnPie pie({100000, 1});
    // One part in 100001 is about 0.0036 degrees, so both ends of the slice round to the same
    // point. GDI draws a pie with equal end points as a full ellipse, which would cover the red
    // one.
    EXPECT_EQ(pie.colourAt(90, 0.5), qRgb(255, 0, 0));
    EXPECT_EQ(pie.colourAt(270, 0.5), qRgb(255, 0, 0));
}

} // namespace
