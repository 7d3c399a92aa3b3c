#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/reports/report_items.h"
#include "main/reports/report_scroll.h"

namespace {

TEST(ReportItemsTest, AnItemThatDoesNotFitEndsTheBuild) {
    // Each of these items counts 48 bytes (3 + 45, rounded to 48).
    ReportItems items;
    ASSERT_TRUE(items.reserve(48 * 3 + 10));
    EXPECT_NE(items.addText("one", 0, 0), nullptr);
    EXPECT_NE(items.addText("two", 0, 1), nullptr);
    EXPECT_NE(items.addText("six", 0, 2), nullptr);
    EXPECT_EQ(items.used(), 48u * 3);
    // 144 + 45 passes the capacity of 154: dropped, and so is everything after it.
    EXPECT_EQ(items.addText("", 0, 3), nullptr);
    EXPECT_TRUE(items.full());
    EXPECT_EQ(items.addText("x", 0, 4), nullptr);
    EXPECT_EQ(items.items().size(), 3u);
    EXPECT_EQ(items.maxRow(), 2);
}

TEST(ReportItemsTest, NothingIsAddedWithoutAReservationAndClearStartsAgain) {
    ReportItems items;
    EXPECT_EQ(items.addText("lost", 0, 0), nullptr);
    ASSERT_TRUE(items.reserve());
    items.addText("right", 47, 3, kRight);
    items.addText("left", 50, 1);
    EXPECT_EQ(items.maxColumn(), 54);
    EXPECT_EQ(items.maxRow(), 3);
    items.select(0);
    items.clear();
    EXPECT_EQ(items.maxColumn(), 0);
    EXPECT_EQ(items.used(), 0u);
    EXPECT_EQ(items.selected(), -1);
    EXPECT_EQ(items.addText("lost", 0, 0), nullptr);
}

TEST(ReportItemsTest, ClipboardJoinsARowByTabsAndBreaksOncePerRowStepped) {
    ReportItems items;
    items.reserve();
    items.addText("Title", 10, 0);
    items.addText("a", 0, 1);
    items.addText("b", 20, 1, kRight);
    items.addText("@1", 0, 4);
    items.addText("Checking", 4, 4);
    EXPECT_EQ(clipboardText(items), "Title\r\na\tb\r\n\r\n\r\n\tChecking");
}

TEST(ReportItemsTest, TextGridCutsOnTheLeftAndEndsRightAlignedItemsInTheirColumn) {
    ReportItems items;
    items.reserve();
    items.addText("Heading", -3, 0);
    items.addText("12.00", 9, 1, kRight);
    items.addText("@2", 0, 2);
    items.addText("Visa", 4, 2);
    EXPECT_EQ(reportText(items), "ding\n     12.00\n    Visa\n");
}

TEST(ReportItemsTest, ATallerItemMovesEveryLaterRowDown) {
    ReportItems items;
    items.reserve();
    items.addText("Heading", 0, 0);
    items.addText("beside", 20, 0);
    items.addText("second", 0, 1);
    items.addText("third", 0, 2);
    items.items()[0].lineSpan = 2;
    items.layOut();
    EXPECT_EQ(items.items()[1].effectiveRow(), 0);
    EXPECT_EQ(items.items()[2].effectiveRow(), 2);
    EXPECT_EQ(items.items()[3].effectiveRow(), 3);
    EXPECT_EQ(items.maxRow(), 3);
    items.items()[0].lineSpan = 1;
    items.layOut();
    EXPECT_EQ(items.items()[3].effectiveRow(), 2);
}

TEST(ReportItemsTest, HitTestAndSelection) {
    ReportItems items;
    items.reserve();
    items.addText("Groceries", 0, 3);
    items.addText("100.85", 60, 3, kRight);
    items.addText("Rent", 0, 4);
    EXPECT_EQ(items.hitTest(5, 3), 0);
    EXPECT_EQ(items.hitTest(56, 3), 1);
    EXPECT_EQ(items.hitTest(30, 3), -1);
    EXPECT_EQ(items.hitTest(2, 4), 2);
    EXPECT_EQ(items.hitTest(2, 9), -1);
    EXPECT_TRUE(items.select(1));
    EXPECT_TRUE(items.items()[1].chosen);
    EXPECT_FALSE(items.select(1));
    EXPECT_TRUE(items.select(-1));
    EXPECT_FALSE(items.items()[1].chosen);
}

TEST(ReportItemsTest, IconWidthFollowsTheLineHeightAndColumnWidth) {
    ReportItem icon;
    icon.text = "@1";
    EXPECT_EQ(ReportItems::extentColumns(icon, {16, 8, 32, 32}), 3);
    EXPECT_EQ(ReportItems::extentColumns(icon, {20, 7, 32, 32}), 3);
    EXPECT_EQ(ReportItems::extentColumns(icon, {32, 7, 32, 32}), 5);
    ReportItem text;
    text.text = "Checking";
    EXPECT_EQ(ReportItems::extentColumns(text, {16, 8, 32, 32}), 8);
}

TEST(ReportItemsTest, AmountsBeyondThirtyTwoBitsKeepTheirDigits) {
    EXPECT_EQ(amountText(-123456), "-1234.56");
    EXPECT_EQ(amountText(std::int64_t{5000000000}), "50000000.00");
    EXPECT_EQ(amountText(-std::int64_t{5000000001}), "-50000000.01");
}

// A group of rows 0..n-1, then the underline and the total kept with the last row, as the
// transaction report lays them out; then a blank row and the next group's heading.
ReportItems groupWithTotal(int rows) {
    ReportItems items;
    items.reserve();
    for (int r = 0; r < rows; ++r)
        items.addText("row", 0, r);
    keepWithPrevious(items.addText("______", 40, rows, kRight));
    keepWithPrevious(items.addText("Total", 0, rows + 1, kBold));
    items.addText("next", 0, rows + 3);
    return items;
}

TEST(ReportItemsTest, APrintedPageKeepsAGroupsTotalWithItsLastRow) {
    struct Case {
        int rows;
        int linesPerPage;
        std::vector<int> starts;
    };
    const Case cases[] = {
        // The page would end between the last row and the underline: the last row moves on.
        {10, 10, {0, 9}},
        // ... between the underline and the total: the last row and the underline move on.
        {9, 10, {0, 8}},
        // The total's group ends the page exactly: nothing moves.
        {8, 10, {0, 10}},
        // A blank row at the break, and a row that is not kept after it: nothing moves.
        {7, 9, {0, 9}},
        // Pages of nothing but kept rows still end where they are full.
        {0, 1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.linesPerPage << " lines");
        EXPECT_EQ(groupWithTotal(c.rows).pageStarts(c.linesPerPage), c.starts);
    }
}

TEST(ReportScrollTest, FortyRowsInAWindowOfTwenty) {
    ReportScroll s;
    s.maxRow = 40;
    s.visibleRows = 20;
    EXPECT_EQ(s.verticalRange(), 20);
    EXPECT_TRUE(s.bottom());
    EXPECT_EQ(s.vScroll, 21); // rows 21..40
    EXPECT_FALSE(s.lineDown());
    EXPECT_TRUE(s.pageUp());
    EXPECT_EQ(s.vScroll, 1);
    EXPECT_TRUE(s.pageUp());
    EXPECT_EQ(s.vScroll, 0);
    EXPECT_TRUE(s.pageDown()); // 0 + 40 > 40 is false
    EXPECT_EQ(s.vScroll, 20);
    EXPECT_TRUE(s.pageDown());
    EXPECT_EQ(s.vScroll, 21);
    // The range pulls a position beyond the scroll bar back.
    EXPECT_EQ(s.verticalRange(), 20);
    EXPECT_EQ(s.vScroll, 20);
    EXPECT_TRUE(s.lineDown());
    EXPECT_EQ(s.vScroll, 21);
    EXPECT_TRUE(s.top());
    EXPECT_FALSE(s.lineUp());
}

TEST(ReportScrollTest, AReportThatFitsDoesNotScroll) {
    ReportScroll s;
    s.maxRow = 5;
    s.visibleRows = 20;
    s.maxColumn = 61;
    s.visibleColumns = 100;
    EXPECT_EQ(s.verticalRange(), 0);
    EXPECT_EQ(s.horizontalRange(), 0);
    EXPECT_FALSE(s.bottom());
    EXPECT_FALSE(s.pageDown());
    EXPECT_FALSE(s.rightmost());
    EXPECT_FALSE(s.columnRight());
    EXPECT_EQ(s.vScroll, 0);
    EXPECT_EQ(s.hScroll, 0);
}

TEST(ReportScrollTest, ColumnsStepAndPage) {
    ReportScroll s;
    s.maxColumn = 61;
    s.visibleColumns = 20;
    EXPECT_EQ(s.horizontalRange(), 41);
    EXPECT_TRUE(s.pageRight());
    EXPECT_EQ(s.hScroll, 20);
    EXPECT_TRUE(s.pageRight()); // 20 + 40 > 61 is false
    EXPECT_EQ(s.hScroll, 40);
    EXPECT_TRUE(s.pageRight());
    EXPECT_EQ(s.hScroll, 42);
    EXPECT_FALSE(s.columnRight());
    EXPECT_TRUE(s.leftmost());
    EXPECT_TRUE(s.columnRight());
    EXPECT_EQ(s.hScroll, 1);
}

} // namespace
