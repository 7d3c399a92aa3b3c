#include "classlib/values/color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorValue, MakesTheWindowsColourValue) {
    static_assert(Color(255, 128, 0).MakeColorRef() == 33023);
    static_assert(Color().MakeColorRef() == 0);
    EXPECT_EQ(Color(1, 2, 3).MakeColorRef(), 0x030201u);
}

} // namespace
