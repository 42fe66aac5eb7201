/*
 * Checks the limits that keep a window within reach. ClampToScreen pulls written bounds into the
 * primary screen, whereas the edge tests only answer whether a position is allowed and measure
 * against the whole desktop.
 */
#include "drawing/UScreenMetrics.h"

#include <gtest/gtest.h>

using namespace qor;

struct ClampCase {
    TWindowBounds written;
    TWindowBounds kept;
};

class ClampToScreenTable : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampToScreenTable, KeepsTheWindowReachable) {
    EXPECT_EQ(ClampToScreen(GetParam().written, SingleScreen(1920, 1080)), GetParam().kept);
}

// Left and top end 10 short of the screen, so 1911 becomes 1920 - 10 = 1910. Sizes run from 10 to
// the full extent: 5 becomes 10, 1921 becomes 1920. The extreme integers must reach the same
// limits without overflowing.
INSTANTIATE_TEST_SUITE_P(Table, ClampToScreenTable,
                         ::testing::Values(ClampCase{{100, 200, 447, 384}, {100, 200, 447, 384}},
                                           ClampCase{{-1, -1, 5, 9}, {0, 0, 10, 10}},
                                           ClampCase{{1910, 1070, 1920, 1080}, {1910, 1070, 1920, 1080}},
                                           ClampCase{{1911, 1071, 1921, 1081}, {1910, 1070, 1920, 1080}},
                                           ClampCase{{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
                                                     {0, 1070, 1920, 10}}));

TEST(ClampToScreen, TheLimitsAreThoseOfThePrimaryScreen) {
    TScreenMetrics two = SingleScreen(800, 600);
    two.Desktop = {0, 0, 3000, 2000}; // a second monitor does not widen the limits
    EXPECT_EQ(ClampToScreen({2000, 1000, 2000, 1000}, two), (TWindowBounds{790, 590, 800, 600}));
}

TEST(DesktopEdges, AllowZeroToExtentMinusTen) {
    TScreenMetrics m = SingleScreen(800, 600);
    m.Desktop = {0, 0, 3000, 2000};
    // Both ends are allowed: 0 and 3000 - 10 = 2990, though the primary screen is only 800 wide.
    EXPECT_TRUE(LeftEdgeOnDesktop(0, m));
    EXPECT_TRUE(LeftEdgeOnDesktop(2990, m));
    EXPECT_FALSE(LeftEdgeOnDesktop(2991, m));
    EXPECT_FALSE(LeftEdgeOnDesktop(-1, m));
    EXPECT_TRUE(TopEdgeOnDesktop(1990, m));
    EXPECT_FALSE(TopEdgeOnDesktop(1991, m));
    EXPECT_FALSE(TopEdgeOnDesktop(-1, m));
}
