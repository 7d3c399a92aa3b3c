/*
 * Checks that a colour packs into a Windows colour value with red in the lowest byte, and that the
 * solid brush made from it carries the same value.
 */
#include "classlib/values/color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorValue, MakesTheWindowsColourValue) {
    // 255 + 128 * 256 = 33023.
    static_assert(Color(255, 128, 0).MakeColorRef() == 33023);
    static_assert(Color().MakeColorRef() == 0);
    EXPECT_EQ(Color(1, 2, 3).MakeColorRef(), 0x030201u);
}

} // namespace

namespace {

TEST(ColorValue, MakesASolidBrushOfItsColour) {
    winsys::HBRUSH brush = Color(255, 128, 0).MakeBrush();
    ASSERT_NE(brush, nullptr);
    winsys::LOGBRUSH lb;
    ASSERT_EQ(winsys::GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, winsys::BS_SOLID);
    EXPECT_EQ(lb.lbColor, 33023u);
    EXPECT_TRUE(winsys::DeleteObject(brush));
}

} // namespace
