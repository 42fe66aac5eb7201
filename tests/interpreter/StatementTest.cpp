// Statements: declarations, assignments to variables and attributes, loops, conditions, "für".
#include "InterpreterFixture.h"
#include "base/URunOptions.h"

namespace qor::test {
namespace {

// The program runs the counted, head-tested and foot-tested loops and both branches of a
// condition. a climbs to 3 and falls back to 0; b goes to 2, then 5, then 10 in the first
// condition, and the "sonst" of the second makes it 11.
TEST(Statements, LeaveNoValueOrRecordOnTheStackOnceClosed) {
    TProgramRun run("a, b: Integer\n"
                    "wiederhole 3 mal\n  a := a + 1\n*wiederhole\n"
                    "wiederhole solange b < 2\n  b := b + 1\n*wiederhole\n"
                    "wiederhole\n  b := b + 1\n*wiederhole bis b > 4\n"
                    "solange a > 0 tue\n  a := a - 1\n*solange\n"
                    "wenn a = 0 dann\n  b := 10\nsonst\n  b := 20\n*wenn\n"
                    "wenn a = 1 dann\n  b := 30\nsonst\n  b := b + 1\n*wenn");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("a"), "0");
    EXPECT_EQ(run.Value("b"), "11");
    // Right values alone would not show a leftover, so the stack and the loop depth are checked on
    // their own: each block has to take off what its head put there.
    EXPECT_EQ(run.Interpreter().Stack().Top(), 0);
    EXPECT_EQ(run.Interpreter().LoopDepth(), 0);
}

TEST(Statements, ManyPassesOfALoopNeedNoMoreStack) {
    TProgramRun run("n: Integer\nwiederhole 100000 mal\n  n := n + 1\n*wiederhole");
    // Run() returns the number of steps: the declaration and the loop head, then the body and
    // "*wiederhole" for each of the 100000 passes.
    EXPECT_EQ(run.Run(), 2 + 2 * 100000);
    EXPECT_EQ(run.Value("n"), "100000");
    EXPECT_EQ(run.Interpreter().Stack().Top(), 0);
}

// Places in messages count from 0, so "Z.1 Sp.4" is the second line, just behind the colon. The
// name alone is no error yet; the colon makes it a declaration.
TEST(Statements, DeclarationInsideAHeadTestedLoopFailsOnTheFirstPass) {
    TProgramRun run("solange wahr tue\n  x: Integer\n*solange");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "Laufzeitfehler: (Z.1 Sp.4)    Variablendeklaration ist nur außerhalb von "
                               "Wiederholung (wiederhole/solange) zulässig.");
}

// With 0 passes the outer loop is skipped as text, and an inner "*wiederhole" must not be taken
// for its end. The inner conditions are all "wahr", so an inner loop entered by mistake would not
// end by itself.
TEST(Statements, SkippingCountsNestedHeadAndFootTestsByTheirKeywords) {
    TProgramRun run("a: Integer\n"
                    "wiederhole 0 mal\n"
                    "  wiederhole solange wahr\n  *wiederhole\n"
                    "  wiederhole\n  *wiederhole solange wahr\n"
                    "  solange wahr tue\n  *solange\n"
                    "*wiederhole\n"
                    "a := 1");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("a"), "1");
}

// g.rot changes after the assignment: f keeps the 5 it was given while g goes on to 6, which
// shared state could not give.
TEST(Statements, ObjectAssignmentCopiesStateAndKeepsTheObjects) {
    TProgramRun run("f, g: Farbe\ng.rot := 5\nf := g\ng.rot := 6");
    run.Run();
    const TObjekt* f = run.Interpreter().VarSpace().Lookup("f")->AsObject();
    const TObjekt* g = run.Interpreter().VarSpace().Lookup("g")->AsObject();
    EXPECT_NE(f, g);
    EXPECT_EQ(f->FindAttribute("rot")->Value.AsInteger(), 5);
    EXPECT_EQ(g->FindAttribute("rot")->Value.AsInteger(), 6);
}

// Both ways to reach an attribute are covered, the dotted name and the bare name in a block: 300
// becomes 255 and -5 becomes 0.
TEST(Statements, AttributeAssignmentTellsTheObject) {
    // The colour clamps its components when told of the change.
    TProgramRun run("f: Farbe\nf.rot := 300\nfür f\n  blau := 0 - 5\n*für");
    run.Run();
    const TObjekt* f = run.Interpreter().VarSpace().Lookup("f")->AsObject();
    EXPECT_EQ(f->FindAttribute("rot")->Value.AsInteger(), 255);
    EXPECT_EQ(f->FindAttribute("blau")->Value.AsInteger(), 0);
}

// b is set to "wahr" first, so that the final "falsch" proves that the 5 was stored and not merely
// ignored.
TEST(Statements, ABooleanDestinationTakesAnyValue) {
    TProgramRun run("b: Boolean\nb := wahr\nb := 5");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_EQ(run.Value("b"), "falsch");
}

// The rule is a setting outside the fixture and the interpreter, so TearDown switches it off
// again; otherwise it would stay on for the tests that run afterwards in the same process.
class AttributeRule : public ::testing::Test {
protected:
    void SetUp() override { SetKeineZuweisungZuAttributen(true); }
    void TearDown() override { SetKeineZuweisungZuAttributen(false); }
};

// Setters pass both with a dot and inside a block. Both refused assignments report column 6, the
// place of ":=", because "f.rot" and the indented "rot" end at the same column.
TEST_F(AttributeRule, ForbidsAssignmentsButNotSetters) {
    TProgramRun allowed("f: Farbe\nf.rotSetzen(10)\nfür f\n  grünSetzen(20)\n*für");
    allowed.Run();
    EXPECT_EQ(allowed.ErrorLine(), "");
    TProgramRun direct("f: Farbe\nf.rot := 10");
    direct.Run();
    EXPECT_EQ(direct.ErrorLine(),
              "Laufzeitfehler: (Z.1 Sp.6)    Einem Attribut kann kein Wert zugewiesen werden!");
    TProgramRun inBlock("f: Farbe\nfür f\n  rot := 10\n*für");
    inBlock.Run();
    EXPECT_EQ(inBlock.ErrorLine(),
              "Laufzeitfehler: (Z.2 Sp.6)    Einem Attribut kann kein Wert zugewiesen werden!");
}

// rot counts from 0 to 2 across the passes of the inner loop. The body of m runs while the block
// is still open, so its bare "blau" also means the attribute of f.
TEST(FuerBlock, NamesTheObjectFirstAndSurvivesLoopsAndCalls) {
    // "rot" is also a colour constant: inside the block the attribute wins.
    TProgramRun run("f: Farbe\n"
                    "für f\n"
                    "  wiederhole 2 mal\n    rot := rot + 1\n  *wiederhole\n"
                    "  m()\n"
                    "*für\n"
                    "methode m()\n  blau := 5\nende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    const TObjekt* f = run.Interpreter().VarSpace().Lookup("f")->AsObject();
    EXPECT_EQ(f->FindAttribute("rot")->Value.AsInteger(), 2);
    EXPECT_EQ(f->FindAttribute("blau")->Value.AsInteger(), 5);
    EXPECT_EQ(run.Interpreter().WithObject(), nullptr);
}

// The block outlives the method that opened it; its object need not. Every later use of the object
// fails at that name, whatever way the object ended; a block on the caller's object goes on.
TEST(FuerBlock, OnAnObjectThatEndedFailsAtTheFirstUse) {
    const std::string gone =
        "Das Objekt des Für-Blocks gibt es nicht mehr (es war lokal in einer beendeten Methode).";
    struct TCase {
        const char* program;
        std::string error;
    };
    // The methods have no "*für", so the block stays open after "ende". A name is tried on the
    // block's object first, which is why the first case already fails behind x, the target of the
    // assignment, and the second at the name of a method.
    const TCase cases[] = {
        {"x: Integer\nmethode m\n  k: farbe\n  für k\nende\nm()\nx := rot\n*für",
         "Laufzeitfehler: (Z.6 Sp.1)    " + gone},
        // An attribute's colour ends with its figure.
        {"methode m\n  r: Rechteck\n  für r.randfarbe\nende\nm()\n  m()\n*für",
         "Laufzeitfehler: (Z.5 Sp.3)    " + gone},
        // A name in an expression.
        {"methode m\n  k: farbe\n  für k\nende\nm()\nwenn 1 = rot dann\n*wenn\n*für",
         "Laufzeitfehler: (Z.5 Sp.9)    " + gone},
        // Not used before its end: nothing to report.
        {"methode m\n  k: farbe\n  für k\nende\nm()\n*für", ""},
        {"f: Farbe\nmethode m(var k: Farbe)\n  für k\nende\nm(f)\nrot := 7\n*für", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.program);
        TProgramRun run(c.program);
        run.Run();
        EXPECT_EQ(run.ErrorLine(), c.error);
        // In the failed runs "*für" was not reached, and still no pointer to the ended object may
        // be handed out.
        EXPECT_EQ(run.Interpreter().WithObject(), nullptr);
    }
}

} // namespace
} // namespace qor::test
