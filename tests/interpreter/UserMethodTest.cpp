// User methods: pre-scan, binding of parameters, scopes, recursion and return.
#include "InterpreterFixture.h"

namespace qor::test {
namespace {

// The call stands before the definition, so the method must be known before its line is reached. n
// falls from 10000 to 1, one call for each value, and this depth has to stay within the bound on
// pending calls.
TEST(UserMethods, DeepRecursionLivesOnTheRunsStackNotOnTheMachines) {
    TProgramRun run("tiefe: Integer\n"
                    "r(10000)\n"
                    "methode r(n: Integer)\n"
                    "  tiefe := tiefe + 1\n"
                    "  wenn n > 1 dann\n    r(n - 1)\n  *wenn\n"
                    "ende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("tiefe"), "10000");
    // Each "ende" must remove its frame and its record, even when the calls return from 10000
    // levels.
    EXPECT_EQ(run.Interpreter().VarSpace().FrameCount(), 0);
    EXPECT_EQ(run.Interpreter().Stack().Top(), 0);
}

TEST(UserMethods, LocalsAndValueParametersGoAtEnde) {
    TProgramRun run("m(1)\nm(2)\nmethode m(p: Integer)\n  lf: Farbe\n  lf.rot := p\nende");
    // Counted before the first statement runs. Names left behind would add p and lf with each of
    // the two calls.
    const std::int32_t before = run.Interpreter().VarSpace().VariableCount();
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Interpreter().VarSpace().VariableCount(), before);
    EXPECT_EQ(run.Value("lf"), "<none>");
}

// The first parameter hides the global a once it is bound. The second argument must still read the
// global: 7 * 10 + 1 = 71, where the parameter would have given 11.
TEST(UserMethods, ArgumentsSeeTheCallersNamesNotTheParametersBoundSoFar) {
    TProgramRun run(
        "a, r: Integer\na := 7\nm(1, a)\nmethode m(a: Integer; b: Integer)\n  r := b * 10 + a\nende");
    run.Run();
    EXPECT_EQ(run.Value("r"), "71");
}

// Names are looked up through the frames of the calls still pending, not by where a method is
// written: innen finds the l of aussen.
TEST(UserMethods, ABodySeesTheLocalsOfItsCaller) {
    TProgramRun run("x: Integer\naussen()\n"
                    "methode aussen()\n  l: Integer\n  l := 4\n  innen()\nende\n"
                    "methode innen()\n  x := l\nende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("x"), "4");
}

// x writes through to a, y is a copy that leaves b at 0, and g is the very object f.
TEST(UserMethods, VariableParametersShareValueParametersCopy) {
    TProgramRun run("a, b: Integer\nf: Farbe\nm(a, b, f)\n"
                    "methode m(var x: Integer; y: Integer; var g: Farbe)\n"
                    "  x := 5\n  y := 6\n  g.rot := 7\nende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("a"), "5");
    EXPECT_EQ(run.Value("b"), "0");
    EXPECT_EQ(run.Interpreter().VarSpace().Lookup("f")->AsObject()->FindAttribute("rot")->Value.AsInteger(),
              7);
}

// Both arguments are Integers: the 3 arrives as the text '3', and the 4 as a Real, so that r is 4
// / 8.
TEST(UserMethods, ValueParametersConvertLikeAssignments) {
    TProgramRun run(
        "s: String\nr: Real\nm(3, 4)\nmethode m(t: String; x: Real)\n  s := t\n  r := x / 8\nende");
    run.Run();
    EXPECT_EQ(run.Value("s"), "'3'");
    EXPECT_EQ(run.Value("r"), "0.5");
}

TEST(UserMethods, ANameOfAMethodCannotBeDeclaredAgain) {
    TProgramRun run("m: Integer\nmethode m\nende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(),
              "Laufzeitfehler: (Z.0 Sp.1)    Eine Variable/ein Objekt mit dem Namen m gibt es schon.");
}

// The definitions are read in order and the second replaces the first, although the call stands
// before both.
TEST(UserMethods, OfTwoMethodsWithOneNameTheLaterIsCalled) {
    TProgramRun run("x: Integer\nm()\nmethode m()\n  x := 1\nende\nmethode m()\n  x := 2\nende");
    run.Run();
    EXPECT_EQ(run.Value("x"), "2");
}

// The name ends the header, so "x := 3" on the same line is already the first statement of the
// body.
TEST(UserMethods, WithoutParenthesesTheBodyStartsAfterTheName) {
    TProgramRun run("x: Integer\nzeichneHaus()\nmethode zeichneHaus x := 3\nende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("x"), "3");
}

} // namespace
} // namespace qor::test
