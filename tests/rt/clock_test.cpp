/*
 * Checks that one advance moves both readings of a virtual clock equally, and that a time splits
 * into date fields.
 */
#include <gtest/gtest.h>

#include "rt/clock.h"

TEST(VirtualClock, AdvancesMonotonicAndWallTogether) {
    rt::VirtualClock c(0);
    c.advance(1000.0 / 24);
    EXPECT_DOUBLE_EQ(c.nowMs(), 1000.0 / 24);
    EXPECT_DOUBLE_EQ(c.wallMs(), 1000.0 / 24);
    auto t = c.local(86400.0 * 1000 * 365);  // 1971-01-01 UTC
    EXPECT_EQ(t.year, 1971);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
}
