// Programs that used to overflow the C++ stack or grow without end: brackets and calls nested past the
// bound, endless recursion of a user method; and blocks nested far deeper, which the interpreter runs
// by jumps and must keep running.

#include "../support/Repeated.h"
#include "../support/StackUse.h"
#include "InterpreterFixture.h"
#include "base/UNesting.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace qor;
using namespace qor::test;

namespace {

// A program whose last line nests its brackets `depth` deep along one of the recursive paths of
// expression evaluation.
struct TNestingPath {
    const char* Name;
    const char* Declarations;
    std::string (*Line)(int depth);
    std::string OutcomeAtLimit; // the end of a run nested exactly as deep as allowed
    std::string ErrorPastLimit; // one level deeper: the place of the bracket that is too deep
};

std::string Parentheses(int depth) {
    return "x := " + Repeated("(", depth) + "1" + Repeated(")", depth);
}
std::string FunctionCalls(int depth) {
    return "x := " + Repeated("abs(", depth) + "1" + Repeated(")", depth);
}
// Each argument of a user method is itself a call of it, so the innermost call runs first.
std::string UserCalls(int depth) {
    return Repeated("m(", depth) + "1" + Repeated(")", depth);
}

const TNestingPath kPaths[] = {
    {"parentheses", "x: Real\n", &Parentheses, "", "Laufzeitfehler: (Z.1 Sp.1006)    Zu tiefe Schachtelung"},
    {"function calls", "x: Real\n", &FunctionCalls, "",
     "Laufzeitfehler: (Z.1 Sp.4009)    Zu tiefe Schachtelung"},
    // The innermost call jumps into the body, and its caller then finds no result: the error that
    // ends the run at the bound is that one, not the nesting.
    {"user calls, value parameters", "methode m(a: Integer)\nende\n", &UserCalls,
     "Laufzeitfehler: (Z.0 Sp.22)    Die Methode m gibt nichts zurück.",
     "Laufzeitfehler: (Z.2 Sp.2002)    Zu tiefe Schachtelung"},
    {"user calls, variable parameters", "methode m(var a: Integer)\nende\n", &UserCalls,
     "Laufzeitfehler: (Z.2 Sp.2001)    Bezeichner erwartet.",
     "Laufzeitfehler: (Z.2 Sp.2002)    Zu tiefe Schachtelung"},
};

std::string RunToEnd(const std::string& program) {
    TProgramRun run(program);
    run.Run();
    EXPECT_TRUE(run.Done());
    return run.ErrorLine();
}

} // namespace

TEST(NestingLimit, BracketsUpToTheBoundRunAndOneMoreIsRefusedWhereItOpens) {
    for (const TNestingPath& path : kPaths) {
        const std::string atLimit = path.Declarations + path.Line(kMaxNestingDepth);
        EXPECT_EQ(RunToEnd(atLimit), path.OutcomeAtLimit) << path.Name;
        const std::string pastLimit = path.Declarations + path.Line(kMaxNestingDepth + 1);
        EXPECT_EQ(RunToEnd(pastLimit), path.ErrorPastLimit) << path.Name;
    }
}

TEST(NestingLimit, ValueOfTheDeepestParenthesesIsKept) {
    TProgramRun run("x: Integer\n" + Parentheses(kMaxNestingDepth) + " + 1");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("x"), "2");
}

// The desktop program and "qor run" evaluate on the main thread's default stack of 8 MiB. The bound
// must fit there with room to spare, in the sanitizer build too, whose frames are bigger.
TEST(NestingLimit, DeepestPathsFitInHalfTheMainThreadStack) {
    constexpr std::size_t kMainThreadStack = std::size_t{8} << 20;
    for (const TNestingPath& path : kPaths) {
        const std::string program = path.Declarations + path.Line(kMaxNestingDepth);
        std::string outcome;
        const std::size_t used = MeasureStackUse([&] { outcome = RunToEnd(program); }, kMainThreadStack);
        EXPECT_EQ(outcome, path.OutcomeAtLimit) << path.Name;
        EXPECT_LT(used, kMainThreadStack / 2) << path.Name;
        std::printf("%s: %zu KiB of stack for %d levels\n", path.Name, used >> 10, kMaxNestingDepth);
    }
}

TEST(NestingLimit, FiftyThousandNestedConditionsRun) {
    constexpr int kDepth = 50000;
    struct TCase {
        const char* Condition;
        const char* Value;
    };
    // True conditions are entered one by one; a false one skips all the blocks inside it.
    for (const TCase& c : {TCase{"x < 5", "1"}, TCase{"x > 5", "0"}}) {
        const std::string program = "x: Integer\n" +
                                    Repeated("wenn " + std::string(c.Condition) + " dann\n", kDepth) +
                                    "x := x + 1\n" + Repeated("*wenn\n", kDepth);
        TProgramRun run(program);
        run.Run();
        EXPECT_TRUE(run.Done());
        EXPECT_EQ(run.ErrorLine(), "") << c.Condition;
        EXPECT_EQ(run.Value("x"), c.Value) << c.Condition;
    }
}

TEST(PendingCallLimit, EndlessRecursionStopsAtTheCallPastTheBound) {
    TProgramRun run("n: Integer\n"
                    "methode r()\n"
                    "  n := n + 1\n"
                    "  r()\n"
                    "ende\n"
                    "r()\n");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "Laufzeitfehler: (Z.3 Sp.3)    Zu viele geschachtelte Methodenaufrufe");
    // The call from the main program and the calls of the bodies that ran: all still pending.
    EXPECT_EQ(run.Value("n"), std::to_string(kMaxPendingCalls));
}

TEST(PendingCallLimit, RecursionAsDeepAsTheBoundReturnsThroughEveryEnde) {
    // Twice, so that the second chain of calls starts from none pending again.
    TProgramRun run("n, zurueck: Integer\n"
                    "methode r()\n"
                    "  n := n + 1\n"
                    "  wenn n < " +
                    std::to_string(kMaxPendingCalls) +
                    " dann\n"
                    "    r()\n"
                    "  *wenn\n"
                    "  zurueck := zurueck + 1\n"
                    "ende\n"
                    "r()\n"
                    "n := 0\n"
                    "r()\n");
    run.Run();
    EXPECT_TRUE(run.Done());
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("zurueck"), std::to_string(2 * kMaxPendingCalls));
}
