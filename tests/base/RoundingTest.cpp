/*
 * Tests rounding to whole numbers, where a half goes to the even neighbour, and the conversions to
 * 32-bit integers, which throw when the result does not fit. RoundHalfEven is first checked
 * against fixed values and then serves as the yardstick for RoundToInt32.
 */
#include "base/UNumericFault.h"
#include "base/URounding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <vector>

using namespace qor;

TEST(Rounding, HalvesGoToEven) {
    // 0.5 and 2.5 go down, 1.5 and 3.5 go up. At 1e15 a double can still hold the half exactly, so
    // that case is a true tie.
    const struct {
        double in;
        double out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {1e15 + 0.5, 1e15}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, ToInt32RangeFault) {
    // The range applies to the rounded value: 2147483647.4 still fits, while 2147483647.5 goes to
    // the even 2147483648 and throws. At the lower end -2147483648.5 goes to the even -2147483648
    // and fits.
    EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
    EXPECT_EQ(RoundToInt32(-2147483648.5), -2147483648);
    EXPECT_THROW(RoundToInt32(2147483647.5), TNumericFault);
    EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), TNumericFault);
    EXPECT_EQ(TruncToInt32(-3.9), -3);
    EXPECT_THROW(TruncToInt32(3e9), TNumericFault);
}

// RoundToInt32 rounds the values that fit without a library call; it must agree with RoundHalfEven
// everywhere, the halves, the neighbours of halves and the ends of the range included.
TEST(Rounding, ToInt32AgreesWithHalfEven) {
    // 0.49999999999999994 is the double just below 0.5; adding 0.5 and cutting off would wrongly
    // give 1. The last value is the largest double with a fraction, far outside the range.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.49999999999999994,
                                  -0.49999999999999994,
                                  1e-300,
                                  -1e-300,
                                  2147483646.5,
                                  2147483647.49999,
                                  -2147483647.5,
                                  -2147483648.49999,
                                  4503599627370495.5};
    // For each quarter step from -5 to 5.75 the doubles directly below and above are taken too, so
    // a tie is told apart from its nearest neighbours.
    for (double whole = -5; whole <= 5; ++whole)
        for (double part : {0.0, 0.25, 0.5, 0.75})
            for (double v :
                 {whole + part, std::nextafter(whole + part, -1e9), std::nextafter(whole + part, 1e9)})
                values.push_back(v);
    for (double base : {1e6, 123456789.0, 2e9})
        for (double v : {base + 0.5, base + 1.5, -base - 0.5, -base - 1.5})
            values.push_back(v);
    for (double v : values) {
        const double expected = RoundHalfEven(v);
        // Decided on the rounded value, so -2147483648.49999 still counts as fitting.
        if (expected < -2147483648.0 || expected > 2147483647.0) {
            EXPECT_THROW(RoundToInt32(v), TNumericFault) << v;
            continue;
        }
        // 17 digits are enough to tell neighbouring doubles apart in the failure message.
        EXPECT_EQ(RoundToInt32(v), static_cast<std::int32_t>(expected)) << std::setprecision(17) << v;
    }
}
