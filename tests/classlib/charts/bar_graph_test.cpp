/*
 * Tests the bar chart by drawing it into memory canvases and comparing pixels, recorded bar
 * rectangles and getters. Constructing a Drawn performs the drawing, after which barsOf or
 * Segments gives the bars it recorded. Margins, bands and pitches are read from the chart after a
 * drawing and expected positions are built from them, so few coordinates are fixed. Where a test
 * needs a known scale, it sets scaleMaximum before the drawing, which would otherwise choose one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "classlib/charts/bar_graph.h"
#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

// A chart drawn on a white memory context of the given size.
struct Drawn {
    // The canvas is a member and so exists before the body draws on it; it stays alive for the
    // pixel checks. The status must be nonzero, since a cleared one stops the drawing.
    Drawn(Graph& chart, int width, int height) : canvas(width, height) {
        std::uint16_t status = 1;
        chart.WriteToDC(canvas.dc, status, SIZE{width, height});
    }
    Canvas canvas;
};

// Holds copies, so the values stay usable after another drawing replaces the chart's segments.
struct Bar {
    RECT rect;
    int category;
    int group;
    const RECT& Rect() const { return rect; }
    int Category() const { return category; }
    int Group() const { return group; }
};

std::vector<Bar> barsOf(const BarGraph& chart) {
    std::vector<Bar> bars;
    for (const auto& segment : chart.Segments()) {
        // The cast to a reference throws if a segment is of another type, which fails the test
        // instead of skipping the segment.
        const auto& bar = dynamic_cast<const BarRect&>(*segment);
        bars.push_back({bar.Rect(), bar.Category(), bar.Group()});
    }
    return bars;
}

TEST(AxisChartTest, AutomaticScaleIsTheSmallestStepThatHoldsTheLargestAmount) {
    struct Case {
        std::int64_t largest;
        std::int64_t scale;
    };
    // An amount equal to a scale still fits it, while one more moves on: 10 gives 10 and 11 gives
    // 50. The last case lies beyond 32 bits, so it also checks that the calculation stays in 64.
    for (const Case& c :
         {Case{0, 10}, Case{10, 10}, Case{11, 50}, Case{50, 50}, Case{51, 100}, Case{501, 1000},
          Case{5001, 10000}, Case{3'000'000'000LL, 5'000'000'000LL}})
        EXPECT_EQ(AxisChart::AutomaticScale(c.largest), c.scale) << c.largest;
}

TEST(AxisChartTest, NegativeAmountsNeverRaiseTheScale) {
    // The constructor takes categories before groups, but SetAmount takes the group first: this
    // chart has one category in two groups.
    BarGraph chart("", 1, 2, nullptr);
    chart.SetAmount(0, 0, -5000);
    chart.SetAmount(1, 0, 12);
    EXPECT_EQ(chart.GetLargestAmount(), 12);
    Drawn drawn(chart, 300, 200);
    EXPECT_EQ(chart.scaleMaximum, 50) << "chosen at the first drawing and kept";
    chart.SetAmount(1, 0, 70000);
    Drawn again(chart, 300, 200);
    EXPECT_EQ(chart.scaleMaximum, 50);
}

TEST(AxisChartTest, TickTablesStopAfterTheirIntervals) {
    struct Case {
        std::int64_t maximum;
        int intervals;
        std::vector<std::int64_t> values;
    };
    // The step is the maximum divided by the intervals in whole numbers: 100 over 3 steps by 33
    // and ends at 1, not 0. A table has one value more than its intervals.
    const std::vector<Case> cases = {
        {100, 5, {100, 80, 60, 40, 20, 0}},
        {100, 3, {100, 67, 34, 1}},
        {1000, 4, {1000, 750, 500, 250, 0}},
        // A scale smaller than its intervals steps by 0: the count ends the loop.
        {3, 5, {3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        BarGraph chart("", 1, 1, nullptr);
        chart.scaleMaximum = c.maximum;
        chart.tickIntervals = c.intervals;
        Drawn drawn(chart, 400, 300);
        std::vector<std::int64_t> values;
        // The height must match the drawn one, because the tick positions are compared with that
        // canvas.
        const auto ticks = chart.Ticks(300);
        for (const auto& tick : ticks)
            values.push_back(tick.value);
        EXPECT_EQ(values, c.values) << c.maximum << "/" << c.intervals;
        EXPECT_EQ(ticks.front().y, chart.GetTitleBand());
        // Each tick is drawn from the axis two pixels to the left.
        EXPECT_EQ(drawn.canvas.at(chart.GetAxisMargin() - 2, ticks.back().y), kBlack);
    }
}

TEST(BarGraphTest, BarsOfAGroupFillHalfThePitchAroundItsCentre) {
    // Two categories, two groups: with the margin m the pitch is (width - 2m) / 2.
    BarGraph chart("", 2, 2, nullptr);
    chart.scaleMaximum = 100;
    chart.SetAmount(0, 0, 50);
    chart.SetAmount(0, 1, 100);
    chart.SetAmount(1, 0, 25);
    chart.SetAmount(1, 1, 150);
    const int height = 300;
    // Drawn only to learn the axis margin, from which the next width is built. (2m + 200 - 2m) / 2
    // gives a pitch of 100; the assertion on the pitch confirms that the margin stayed the same at
    // the new width.
    Drawn probe(chart, 400, height);
    const int margin = chart.GetAxisMargin();
    const int width = 2 * margin + 200; // a pitch of 100
    Drawn drawn(chart, width, height);
    ASSERT_EQ(chart.GetGroupPitch(), 100);
    const int band = chart.GetTitleBand();
    EXPECT_EQ(band, height / 10) << "an empty title leaves a tenth of the height";
    const std::vector<Bar> bars = barsOf(chart);
    ASSERT_EQ(bars.size(), 4u);
    const int centre = chart.GetFirstGroupCentre();
    EXPECT_EQ(centre, margin + 50);
    // Half the pitch of 100 is 50 pixels, shared by two categories: each bar is 25 wide, and the
    // two meet at the group's centre. Bars are recorded group by group, so indexes 0 and 1 belong
    // to group 0 and index 3 is category 1 of group 1.
    EXPECT_EQ(bars[0].Rect().left, centre - 25);
    EXPECT_EQ(bars[0].Rect().right, centre);
    EXPECT_EQ(bars[1].Rect().left, centre);
    EXPECT_EQ(bars[1].Rect().right, centre + 25);
    EXPECT_EQ(bars[0].Rect().bottom, height - band);
    EXPECT_EQ(bars[0].Rect().top, chart.ValueY(50, height));
    EXPECT_EQ(bars[1].Rect().top, band) << "the full scale reaches the top of the plot";
    EXPECT_EQ(bars[3].Rect().top, band) << "above the scale is cut at the top";
    EXPECT_EQ(bars[3].Group(), 1);
    EXPECT_EQ(bars[3].Category(), 1);
    // Solid red and green inside the bars.
    EXPECT_EQ(drawn.canvas.at(centre - 12, height - band - 5), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.canvas.at(centre + 12, height - band - 5), qRgb(0, 255, 0));
}

TEST(BarGraphTest, AmountsOfZeroOrLessDrawAndRecordNothing) {
    BarGraph chart("Spending", 3, 1, nullptr);
    chart.SetAmount(0, 0, 0);
    chart.SetAmount(0, 1, -40);
    chart.SetAmount(0, 2, 8);
    Drawn drawn(chart, 300, 200);
    const std::vector<Bar> bars = barsOf(chart);
    ASSERT_EQ(bars.size(), 1u);
    // The only record belongs to category 2, so an index into the segments can't stand for a
    // category.
    EXPECT_EQ(bars[0].Category(), 2);
}

TEST(BarGraphTest, AChartWithoutCategoriesDrawsItsAxesOnly) {
    BarGraph chart("", 0, 3, nullptr);
    Drawn drawn(chart, 300, 200);
    EXPECT_TRUE(chart.Segments().empty());
    // Sampled halfway along each axis, away from the corner where they meet.
    EXPECT_EQ(drawn.canvas.at(chart.GetAxisMargin(), 100), kBlack) << "the value axis";
    EXPECT_EQ(drawn.canvas.at(150, 200 - chart.GetTitleBand()), kBlack) << "the baseline";
}

TEST(BarGraphTest, ReferenceLinesOnlyWithinTheScale) {
    BarGraph chart("", 3, 1, nullptr);
    chart.scaleMaximum = 100;
    chart.SetCatRef(0, 0);   // none
    chart.SetCatRef(1, 60);  // green line
    chart.SetCatRef(2, 101); // above the scale
    const int height = 300;
    Drawn drawn(chart, 400, height);
    const int x = 400 - chart.GetAxisMargin() - 3; // right of the bars
    // No amounts are set, so there are no bars and only a reference line can colour this column.
    // Testing each row also catches a line wrongly drawn for 0 or 101. The range stops short of
    // the baseline, which is black.
    for (int y = chart.GetTitleBand() + 1; y < height - chart.GetTitleBand() - 1; ++y) {
        const QRgb pixel = drawn.canvas.at(x, y);
        if (y == chart.ValueY(60, height))
            EXPECT_EQ(pixel, qRgb(0, 255, 0)) << y;
        else
            EXPECT_EQ(pixel, kWhite) << y;
    }
}

TEST(BarGraphTest, DefaultBrushesCycleColoursThenHatches) {
    // 57 categories make index 56 the last one. Indexes 0 to 7 are solid, 8 starts the hatches
    // with the first colour again, and 56 is back at solid red.
    BarGraph chart("", 57, 1, nullptr);
    LOGBRUSH brush;
    chart.GetRectBrush(0, brush);
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, RGB(255, 0, 0));
    chart.GetRectBrush(7, brush);
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
    chart.GetRectBrush(8, brush);
    EXPECT_EQ(brush.lbStyle, BS_HATCHED);
    EXPECT_EQ(brush.lbHatch, HS_HORIZONTAL);
    EXPECT_EQ(brush.lbColor, RGB(255, 0, 0));
    chart.GetRectBrush(19, brush);
    EXPECT_EQ(brush.lbHatch, HS_BDIAGONAL);
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 255));
    chart.GetRectBrush(56, brush);
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, RGB(255, 0, 0));

    chart.SetRectBrush(0, LOGBRUSH{BS_HATCHED, RGB(0, 0, 255), HS_CROSS});
    chart.GetRectBrush(0, brush);
    EXPECT_EQ(brush.lbStyle, BS_HATCHED);
    EXPECT_EQ(brush.lbHatch, HS_CROSS);
    // The hatch value passed here means nothing for a solid brush, so only style and colour are
    // checked afterwards.
    chart.SetRectBrush(0, LOGBRUSH{BS_SOLID, RGB(0, 255, 0), HS_CROSS});
    chart.GetRectBrush(0, brush);
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, RGB(0, 255, 0));
}

TEST(BarGraphTest, AHatchedBarShowsItsColourAndTheBackground) {
    // Nine categories are needed for index 8, the first with a hatched default brush: red
    // horizontal lines.
    BarGraph chart("", 9, 1, nullptr);
    chart.scaleMaximum = 10;
    chart.SetAmount(0, 8, 10);
    Drawn drawn(chart, 600, 400);
    ASSERT_EQ(chart.Segments().size(), 1u);
    const RECT bar = dynamic_cast<const BarRect&>(chart.Segments()[0]).Rect();
    int red = 0;
    int white = 0;
    // Scans down the middle of the bar, because a row could lie wholly on a hatch line or between
    // two. Two rows at each end are left out to avoid the bar's edges.
    for (LONG y = bar.top + 2; y < bar.bottom - 2; ++y) {
        const QRgb pixel =
            drawn.canvas.at(static_cast<int>(bar.left + bar.right) / 2, static_cast<int>(y));
        red += pixel == qRgb(255, 0, 0);
        white += pixel == kWhite;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
}

TEST(BarGraphTest, HitTestsTakeLeftAndTopEdgesOnly) {
    BarGraph chart("Trends", 2, 2, nullptr);
    chart.scaleMaximum = 100;
    chart.SetAmount(0, 0, 40);
    chart.SetAmount(0, 1, 90);
    chart.SetAmount(1, 1, 20);
    Drawn drawn(chart, 500, 300);
    const std::vector<Bar> bars = barsOf(chart);
    ASSERT_EQ(bars.size(), 3u);
    const RECT r = bars[0].Rect();
    struct Case {
        POINT point;
        bool hit;
        int category;
        int group;
    };
    // A bar owns its left and top edges but not its right and bottom ones. The point at r.right
    // therefore belongs to category 1, whose amount of 90 makes it the taller bar. Group 1 has an
    // amount only for category 1, so bars[2] is that one.
    const std::vector<Case> cases = {
        {{r.left, r.top}, true, 0, 0},
        {{r.right - 1, r.bottom - 1}, true, 0, 0},
        {{r.right, r.bottom - 1}, true, 1, 0}, // the right edge is the next bar's left
        {{r.left - 1, r.bottom - 1}, false, 0, 0},
        {{r.left, r.bottom}, false, 0, 0},
        {{r.left, r.top - 1}, false, 0, 0},
        {{bars[2].Rect().left, bars[2].Rect().top}, true, 1, 1},
        {{250, 2}, false, 0, 0},                     // the title
        {{chart.GetAxisMargin(), 150}, false, 0, 0}, // the axis
    };
    for (const Case& c : cases) {
        int category = -1;
        int group = -1;
        EXPECT_EQ(chart.FindGraphCat(c.point, category, group, drawn.canvas.dc), c.hit)
            << c.point.x << "," << c.point.y;
        // On a miss the outputs are not checked, so the test sets no rule for their values.
        if (c.hit) {
            EXPECT_EQ(category, c.category);
            EXPECT_EQ(group, c.group);
        }
    }
}

TEST(BarGraphTest, HitTestsFollowTheLatestLayout) {
    BarGraph chart("", 1, 1, nullptr);
    chart.SetAmount(0, 0, 10);
    int category = 0;
    int group = 0;
    Canvas none(10, 10);
    EXPECT_FALSE(chart.FindGraphCat(POINT{5, 5}, category, group, none.dc)) << "nothing drawn";
    Drawn small(chart, 200, 100);
    const RECT before = dynamic_cast<const BarRect&>(chart.Segments()[0]).Rect();
    Drawn large(chart, 800, 600);
    // The second drawing replaces the records of the first; a count of 2 would mean stale
    // rectangles could still be hit.
    ASSERT_EQ(chart.Segments().size(), 1u);
    const RECT after = dynamic_cast<const BarRect&>(chart.Segments()[0]).Rect();
    EXPECT_GT(after.right - after.left, before.right - before.left);
    // The last pixel inside the new rectangle, since right and bottom are exclusive.
    EXPECT_TRUE(chart.FindGraphCat(POINT{after.right - 1, after.bottom - 1}, category, group,
                                   large.canvas.dc));
}

TEST(BarGraphTest, CrowdedMonthLabelsAreLeftOutRatherThanOverlapped) {
    // Twelve wide labels under a narrow chart: only some fit, and no two written ones touch.
    BarGraph chart("", 1, 12, nullptr);
    for (int g = 0; g < 12; ++g)
        chart.SetXLabel(g, "September 2026");
    Drawn drawn(chart, 300, 200);
    const QImage image = drawn.canvas.image();
    // Starts three pixels below the baseline, so that the axis itself doesn't count as ink.
    const int top = 200 - chart.GetTitleBand() + 3;
    // Columns with ink in the label row, grouped into runs separated by blank columns.
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        // Forcing the alpha bits on makes the comparison depend on colour alone, whatever alpha
        // the image holds.
        for (int y = top; y < image.height(); ++y)
            ink = ink || (image.pixel(x, y) | 0xFF000000u) != kWhite;
        if (ink && !inRun)
            ++runs;
        inRun = ink;
    }
    EXPECT_GE(runs, 1);
    // Each label holds two words, so a written one gives at least two runs when its blank shows.
    // Twelve labels side by side would then give 24 or more.
    EXPECT_LT(runs, 12 * 2) << "not every label was written";
}

TEST(BarGraphTest, PrintingLeavesTheWindowsHitRecordsAlone) {
    BarGraph chart("Print", 1, 1, nullptr);
    chart.SetAmount(0, 0, 10);
    Drawn window(chart, 200, 150);
    const RECT before = dynamic_cast<const BarRect&>(chart.Segments()[0]).Rect();
    // Given a size unlike the window's, so a layout recorded during printing would show up as
    // changed coordinates.
    Canvas page(800, 1000);
    std::uint16_t status = 1;
    chart.Print(page.dc, status);
    ASSERT_EQ(chart.Segments().size(), 1u);
    const RECT after = dynamic_cast<const BarRect&>(chart.Segments()[0]).Rect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_NE(inkBox(page.image()), QRect()) << "the page was drawn";
}

TEST(BarGraphTest, AClearedStatusStopsTheDrawing) {
    BarGraph chart("", 1, 1, nullptr);
    chart.SetAmount(0, 0, 10);
    Canvas canvas(200, 150);
    // The same chart with a nonzero status would record one bar, so an empty list shows that the
    // status was obeyed.
    std::uint16_t status = 0;
    chart.WriteToDC(canvas.dc, status, SIZE{200, 150});
    EXPECT_TRUE(chart.Segments().empty());
}

TEST(GraphTest, TextsAreCutToTheirFields) {
    BarGraph chart(std::string(60, 't').c_str(), 1, 1, nullptr);
    // The title is cut to 39 characters both in the constructor and in SetTitle; category names
    // and axis labels are cut to 29.
    EXPECT_EQ(std::string(chart.GetTitle()).size(), 39u);
    chart.SetTitle(std::string(45, 'u').c_str());
    EXPECT_EQ(std::string(chart.GetTitle()), std::string(39, 'u'));
    chart.SetCatName(0, std::string(40, 'n').c_str());
    EXPECT_EQ(std::string(chart.GetCatName(0)), std::string(29, 'n'));
    chart.SetXLabel(0, std::string(31, 'l').c_str());
    EXPECT_EQ(chart.GetXLabel(0), std::string(29, 'l'));
    BarGraph unlabelled("", 1, 3, nullptr);
    // A group without a label of its own reports its index as text.
    EXPECT_EQ(unlabelled.GetXLabel(2), "2");
}

TEST(GraphTest, FontsAreMadeOnFirstUseAndKeptUntilChanged) {
    BarGraph chart("Fonts", 1, 1, nullptr);
    // No font exists before the first drawing.
    EXPECT_EQ(chart.GetFont(Graph::kTitleFont), nullptr);
    EXPECT_EQ(chart.GetFont(3), nullptr);
    Drawn drawn(chart, 200, 150);
    HFONT title = chart.GetFont(Graph::kTitleFont);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(chart.GetFontPointSize(Graph::kTitleFont), 0);
    Drawn again(chart, 200, 150);
    // The same handle after a second drawing shows that the font is reused, not made again each
    // time.
    EXPECT_EQ(chart.GetFont(Graph::kTitleFont), title);
    LOGFONT font = chart.GetFontDescription(Graph::kAxisFont);
    font.lfHeight = 40;
    chart.SetFont(Graph::kAxisFont, font, 0);
    // SetFont stores the new description and drops the made font, so the handle is null again
    // although the description already reads back.
    EXPECT_EQ(chart.GetFont(Graph::kAxisFont), nullptr);
    EXPECT_EQ(chart.GetFontDescription(Graph::kAxisFont).lfHeight, 40);
    // There is nothing to compare afterwards; the call only has to return with an index outside
    // the fonts.
    chart.SetFont(5, font, 0); // ignored
}

} // namespace
