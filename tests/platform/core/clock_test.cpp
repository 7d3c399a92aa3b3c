/*
 * Checks that ISO dates are parsed strictly, with the weekday worked out, and that today's date
 * can be replaced. `VARNOLT_TODAY` does so for the system clock, the scripted prompt table for
 * `currentTime`.
 */
#include "platform/core/clock.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/scripted_prompts.h"

namespace {

using winsys::LocalTime;

TEST(Clock, ParsesIsoDates) {
    // Weekdays count from Sunday as 0, so Thursday, March 16, 1995 gives 4. 1900 was no leap year,
    // and months need two digits.
    struct Case {
        const char* text;
        bool ok;
        int year, month, day, dayOfWeek;
    } cases[] = {
        {"1995-03-16", true, 1995, 3, 16, 4},  {"2000-02-29", true, 2000, 2, 29, 2},
        {"2026-12-16", true, 2026, 12, 16, 3}, {"1900-02-29", false, 0, 0, 0, 0},
        {"2025-13-01", false, 0, 0, 0, 0},     {"2025-1-01", false, 0, 0, 0, 0},
        {"2025-01-01x", false, 0, 0, 0, 0},    {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        LocalTime t;
        ASSERT_EQ(winsys::parseIsoDate(c.text, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t.year, c.year);
            EXPECT_EQ(t.month, c.month);
            EXPECT_EQ(t.day, c.day);
            EXPECT_EQ(t.dayOfWeek, c.dayOfWeek) << c.text;
        }
    }
}

TEST(Clock, TodayCanBeMovedFromTheEnvironment) {
    setenv("VARNOLT_TODAY", "1995-03-16", 1);
    LocalTime t = winsys::systemLocalTime();
    // Cleared before the checks, so that a failure cannot leave the date set for later tests.
    unsetenv("VARNOLT_TODAY");
    EXPECT_EQ(t.year, 1995);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 16);
    EXPECT_EQ(t.dayOfWeek, 4);
}

TEST(Clock, TestsSetTheDateThroughThePromptTable) {
    winsys::ScopedScriptedPrompts scripted;
    scripted->setToday(1996, 2, 29);
    LocalTime t = winsys::currentTime();
    EXPECT_EQ(t.year, 1996);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
}

} // namespace
