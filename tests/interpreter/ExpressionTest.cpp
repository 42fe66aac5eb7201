// Expressions: operators, their operand kinds, precedence and the conversions of destinations.
#include "InterpreterFixture.h"
#include "base/UCriticalSections.h"

#include <thread>

namespace qor::test {
namespace {

// Checks expressions through whole programs: a row becomes a declaration of x and an assignment to
// it, and the result is read back as the variables view shows it. A second table holds
// calculations that must stop the run with a given message. Two single tests cover the objects
// lock after such a stop and a chained comparison.
struct TExpressionCase {
    const char* Type;
    const char* Expression;
    const char* Shown; // the variables view's text of the result
};

class ExpressionValue : public ::testing::TestWithParam<TExpressionCase> {};

TEST_P(ExpressionValue, AssignsTheExpectedValue) {
    const auto& c = GetParam();
    TProgramRun run(std::string("x: ") + c.Type + "\nx := " + c.Expression);
    run.Run();
    // Checked as well as the value, since a failed assignment would otherwise show up merely as an
    // unexpected content of x.
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("x"), c.Shown);
}

// Dividing two integers cuts towards zero, so -7/2 is -3 and not -4. Rounding takes a half to the
// even neighbour: round(2.5) is 2 and trunc(-3.7) is -3, together -1, where rounding up would give
// 0.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionValue,
    ::testing::Values(
        TExpressionCase{"Integer", "7/2", "3"}, TExpressionCase{"Real", "7.0/2", "3.5"},
        TExpressionCase{"Integer", "-7/2", "-3"}, TExpressionCase{"Integer", "7/(0-2)", "-3"},
        TExpressionCase{"Real", "1 + 2.5", "3.5"}, TExpressionCase{"Integer", "2 + 3 * 4", "14"},
        TExpressionCase{"Integer", "(2 + 3) * 4", "20"}, TExpressionCase{"Integer", "10 - 2 - 3", "5"},
        // The prefix minus binds to the primary: (-2) * 3.
        TExpressionCase{"Integer", "-2 * 3", "-6"}, TExpressionCase{"Real", "-(1.5)", "-1.5"},
        TExpressionCase{"Boolean", "1 < 2.5", "wahr"}, TExpressionCase{"Boolean", "2.5 > 2", "wahr"},
        TExpressionCase{"Boolean", "3 = 3.0", "wahr"}, TExpressionCase{"Boolean", "3 <> 3", "falsch"},
        TExpressionCase{"Boolean", "2 <= 2", "wahr"}, TExpressionCase{"Boolean", "2 >= 3", "falsch"},
        TExpressionCase{"Boolean", "wahr und 1 < 2", "wahr"},
        TExpressionCase{"Boolean", "nicht wahr oder wahr", "wahr"},
        // "und" and "oder" bind equally, from left to right.
        TExpressionCase{"Boolean", "wahr oder wahr und falsch", "falsch"},
        TExpressionCase{"String", "'a' + 1", "'a1'"}, TExpressionCase{"String", "1 + 'a'", "'1a'"},
        TExpressionCase{"String", "'x' + 2.5", "'x2.5'"}, TExpressionCase{"String", "wahr", "'true'"},
        TExpressionCase{"String", "1 > 2", "'false'"}, TExpressionCase{"String", "12", "'12'"},
        TExpressionCase{"Real", "4", "4"}, TExpressionCase{"Real", "sqrt(16) + 1", "5"},
        TExpressionCase{"Integer", "round(2.5) + trunc(0-3.7)", "-1"},
        TExpressionCase{"Real", "abs(0-2.5)", "2.5"}));

struct TFaultCase {
    const char* Program;
    const char* Message;
};

class NumericFault : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(NumericFault, EndsTheRunWithItsMessage) {
    TProgramRun run(GetParam().Program);
    run.Run();
    ASSERT_TRUE(run.Interpreter().HasError());
    EXPECT_EQ(Cp1252ToUtf8(run.Interpreter().Error()->Message), GetParam().Message);
}

// The lowest Integer is built as -2147483647 - 1; dividing it by -1 or negating it would give
// 2147483648, one above the highest. 65536 * 65536 is 2 to the power of 32, which would wrap to 0
// if the overflow went unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Faults, NumericFault,
    ::testing::Values(TFaultCase{"x: Integer\nx := 2147483647 + 1", "Ganzzahlüberlauf"},
                      TFaultCase{"x: Integer\nx := -2147483647 - 2", "Ganzzahlüberlauf"},
                      TFaultCase{"x: Integer\nx := 65536 * 65536", "Ganzzahlüberlauf"},
                      TFaultCase{"x, y: Integer\ny := -2147483647 - 1\nx := y / (0-1)", "Ganzzahlüberlauf"},
                      TFaultCase{"x, y: Integer\ny := -2147483647 - 1\nx := -y", "Ganzzahlüberlauf"},
                      TFaultCase{"x: Integer\nx := 1 / 0", "Division durch Null"},
                      TFaultCase{"r: Real\nr := 1.0 / 0", "Division durch Null"},
                      TFaultCase{"r: Real\nr := 1e300 * 1e300", "Gleitkommaüberlauf"},
                      TFaultCase{"r: Real\nr := sqrt(0-1)", "Ungültige Gleitkommaoperation"},
                      TFaultCase{"x: Integer\nx := round(1e10)", "Bereichsüberschreitung"},
                      // Both operands of "und" are evaluated: there is no short-circuit.
                      TFaultCase{"b: Boolean\nb := falsch und 1 / 0 = 1", "Division durch Null"}));

TEST(NumericFaultStep, LeavesObjectsLockFreeForOtherThreads) {
    TProgramRun run("x: Integer\nx := 1 / 0");
    run.Run();
    ASSERT_TRUE(run.Interpreter().HasError());
    bool locked = false;
    std::thread other([&] {
        // Tried on a second thread, because a try by the thread that may still hold the lock would
        // not show whether others can get it.
        locked = ObjectsLock().try_lock();
        if (locked) ObjectsLock().unlock();
    });
    // The join also makes the write to the flag visible here, so a plain bool is enough.
    other.join();
    EXPECT_TRUE(locked);
}

// The assignment of 1 < 2 is complete before the rest is read as a new statement, so b keeps wahr
// despite the error. The place is the second "<" itself, column 12.
TEST(Comparison, TakesOnlyOneOperatorAndLeavesTheSecondToTheCaller) {
    TProgramRun run("b: Boolean\nb := 1 < 2 < 3");
    run.Run();
    EXPECT_EQ(run.Value("b"), "wahr");
    EXPECT_EQ(run.ErrorLine(), "Laufzeitfehler: (Z.1 Sp.12)    Erwarte Variablendeklaration oder Anweisung.");
}

} // namespace
} // namespace qor::test
