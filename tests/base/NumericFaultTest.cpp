/*
 * Checks that the Checked functions return the plain result where it fits and otherwise raise a
 * numeric fault of the right kind, which FaultOf hands back for comparison. The integer cases sit
 * at the ends of the 32-bit range. The last test fixes the German message bytes.
 */
#include "../support/FaultOf.h"
#include "base/UCp1252.h"
#include "base/UNumericFault.h"

#include <gtest/gtest.h>
#include <limits>

using namespace qor;

using test::FaultOf;

TEST(NumericFault, IntegerArithmetic) {
    EXPECT_EQ(CheckedAdd(2147483646, 1), 2147483647);
    EXPECT_EQ(FaultOf([] { CheckedAdd(2147483647, 1); }), TFaultKind::IntegerOverflow);
    // The smallest integer is written as a difference because 2147483648 does not fit an int
    // literal.
    EXPECT_EQ(FaultOf([] { CheckedSub(-2147483647 - 1, 1); }), TFaultKind::IntegerOverflow);
    // The product is 2 to the power of 32, whose low 32 bits are all 0, so a wrapped result would
    // look like a valid 0.
    EXPECT_EQ(FaultOf([] { CheckedMul(65536, 65536); }), TFaultKind::IntegerOverflow);
    EXPECT_EQ(FaultOf([] { CheckedNeg(-2147483647 - 1); }), TFaultKind::IntegerOverflow);
    // Division cuts towards zero: -3.5 becomes -3, not -4.
    EXPECT_EQ(CheckedDiv(-7, 2), -3);
    EXPECT_EQ(FaultOf([] { CheckedDiv(1, 0); }), TFaultKind::DivisionByZero);
    // The quotient would be 2147483648, one more than the largest integer.
    EXPECT_EQ(FaultOf([] { CheckedDiv(-2147483647 - 1, -1); }), TFaultKind::IntegerOverflow);
}

TEST(NumericFault, RealArithmetic) {
    EXPECT_EQ(CheckedRealDiv(1.0, 4.0), 0.25);
    EXPECT_EQ(FaultOf([] { CheckedRealDiv(1.0, 0.0); }), TFaultKind::DivisionByZero);
    EXPECT_EQ(FaultOf([] { CheckedReal(std::numeric_limits<double>::infinity()); }),
              TFaultKind::FloatOverflow);
    EXPECT_EQ(FaultOf([] { CheckedReal(std::numeric_limits<double>::quiet_NaN()); }),
              TFaultKind::InvalidFloat);
}

TEST(NumericFault, MessagesAreCp1252) {
    // The literal is split after \xFC because the following "b" would count as another hex digit.
    EXPECT_EQ(FaultMessage(TFaultKind::IntegerOverflow), "Ganzzahl\xFC"
                                                         "berlauf");
    EXPECT_EQ(FaultMessage(TFaultKind::InvalidFloat), "Ung\xFC"
                                                      "ltige Gleitkommaoperation");
    EXPECT_EQ(FaultMessage(TFaultKind::RangeError), "Bereichs\xFC"
                                                    "berschreitung");
}
