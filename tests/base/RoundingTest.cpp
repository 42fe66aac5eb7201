#include "base/UNumericFault.h"
#include "base/URounding.h"

#include <gtest/gtest.h>
#include <limits>

using namespace qor;

TEST(Rounding, HalvesGoToEven) {
    const struct {
        double in;
        double out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {1e15 + 0.5, 1e15}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, ToInt32RangeFault) {
    EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
    EXPECT_EQ(RoundToInt32(-2147483648.5), -2147483648);
    EXPECT_THROW(RoundToInt32(2147483647.5), TNumericFault);
    EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), TNumericFault);
    EXPECT_EQ(TruncToInt32(-3.9), -3);
    EXPECT_THROW(TruncToInt32(3e9), TNumericFault);
}
