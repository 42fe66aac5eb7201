// Steps: one statement each, what they report, and breakpoint marks.
#include "InterpreterFixture.h"
#include "frontend/UTextModel.h"

namespace qor::test {
namespace {

// After m() the step goes to "ende" in the body, then back to the main program, where the
// definition itself is passed over in one step. That gives the last two false entries.
TEST(Steps, ReportWhetherTheStatementBeganWithAName) {
    TProgramRun run("x: Integer\nwiederhole 1 mal\n  x := 1\n*wiederhole\nm()\nmethode m()\nende");
    const bool expected[] = {true, false, true, false, true, false, false};
    for (bool ranName : expected) {
        // A program that ends early stops the test here instead of being stepped past its end.
        ASSERT_FALSE(run.Done());
        EXPECT_EQ(run.Step().RanName, ranName);
    }
    EXPECT_TRUE(run.Done());
}

// A run in one go takes the same steps as one by one and ends in the same state: the end, an error
// of the plain path, a fault of a method called after its arguments were read, the step limit.
TEST(Steps, InOneGoEndAsOneByOne) {
    struct TCase {
        const char* program;
        long limit;
    };
    // The first two cases share a program: 10'000 steps let it finish, while 77 run out inside the
    // nested calls of the fourth pass. In the third, i reaches 2147483647 in the seventh pass and
    // overflows in the eighth.
    const TCase cases[] = {
        {"n: Integer\nwiederhole 30 mal\n  z(3, n)\n*wiederhole\nmethode z(t: Integer; var s: Integer)\n"
         "  s := s + 1\n  wenn t > 0 dann\n    z(t - 1, s)\n  *wenn\nende",
         10'000},
        {"n: Integer\nwiederhole 30 mal\n  z(3, n)\n*wiederhole\nmethode z(t: Integer; var s: Integer)\n"
         "  s := s + 1\n  wenn t > 0 dann\n    z(t - 1, s)\n  *wenn\nende",
         77},
        {"i: Integer\ni := 2147483640\nwiederhole 10 mal\n  i := i + 1\n*wiederhole\ni := 0", 10'000},
        {"t: Turtle\nk: Integer\nwiederhole 3 mal\n  k := k + 1\n  t.vor(k * 10)\n*wiederhole\n"
         "t.linienstärke := 70000\nt.vor(k)\nk := 0",
         10'000},
        {"k: Integer\nr: Rechteck\nwiederhole 4 mal\n  r.verschieben(1, 1)\n  k := k + r.links\n*wiederhole",
         10'000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.program);
        // Each way gets a run of its own, since a run cannot be rewound. The steps taken one by
        // one give the expected values for the batch.
        TProgramRun single(c.program);
        TProgramRun batch(c.program);
        const long steps = single.Run(c.limit);
        EXPECT_EQ(batch.Interpreter().ExecuteStatements(c.limit), steps);
        EXPECT_EQ(batch.ErrorLine(), single.ErrorLine());
        EXPECT_EQ(batch.Scanner().GetPosition(), single.Scanner().GetPosition());
        EXPECT_EQ(batch.Errors.Items().size(), single.Errors.Items().size());
        // No program declares all three names. A missing one gives the same placeholder text in
        // both runs, so the comparison still holds.
        for (const char* name : {"n", "i", "k"})
            EXPECT_EQ(batch.Value(name), single.Value(name)) << name;
    }
}

TEST(Steps, LeaveTheScannerAtTheNextStatement) {
    TProgramRun run("x: Integer\nwenn x = 0 dann\n  x := 1\n*wenn\nx := 2");
    const int lines[] = {1, 2, 3, 4, 4};
    for (int line : lines) {
        run.Step();
        EXPECT_EQ(run.Line(), line);
    }
    EXPECT_TRUE(run.Done());
}

// A failed statement leaves the scanner where any failed statement does: behind the blanks after the
// place of the error, here the start of the next line. A numeric fault is no exception.
TEST(Steps, AfterAnErrorLeaveTheScannerBehindTheBlanksOfTheFailedStatement) {
    struct TCase {
        const char* statement;
        const char* error;
    };
    // x is 1 here, so the first sum is one too large for an Integer. "null" is an ordinary
    // variable that still has its initial value 0.
    const TCase cases[] = {
        {"x := 2147483647 + x", "Ganzzahlüberlauf"},
        {"x := x / null", "Division durch Null"},
        {"x := x - 'a'", "Strings können nicht mit \"-\" verknüpft werden."},
        {"x := 'a'", "Typ Integer erwartet"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.statement);
        TProgramRun run(std::string("x, null: Integer\nx := 1\n") + c.statement + "\nx := 2");
        run.Run();
        EXPECT_NE(run.ErrorLine().find(c.error), std::string::npos) << run.ErrorLine();
        EXPECT_EQ(run.Line(), 3);
    }
}

// Each test starts with the declaration already executed and the scanner in front of "x := 1", the
// marked statement.
class Breakpoint : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* line : {"x: Integer", "x := 1", "x := 2"})
            model_.Add(line);
        // The mark is set in the text model first; MarkBreakpoints() then brings it to the
        // scanner, which must have loaded the program by that time.
        model_.LineInfo(1).Breakpoint = true;
        scanner_.LoadProgram(model_);
        scanner_.MarkBreakpoints();
        interpreter_ = std::make_unique<TInterpreter>(scanner_, false);
        scanner_.SkipBlanks();
        interpreter_->ExecuteStatement(TStepMode::Timer);
    }
    std::string X() const { return interpreter_->VarSpace().Lookup("x")->DisplayText(); }

    // Members are destroyed in reverse order, so the interpreter goes before the scanner it was
    // built on. Keep it last.
    TTextModel model_;
    TScanner scanner_;
    std::unique_ptr<TInterpreter> interpreter_;
};

TEST_F(Breakpoint, EndsATimerStepInFrontOfTheMarkedStatement) {
    const TStepResult stopped = interpreter_->ExecuteStatement(TStepMode::Timer);
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_FALSE(stopped.RanName);
    EXPECT_EQ(X(), "0");
    EXPECT_EQ(scanner_.GetLineCol().first, 1);
    const TStepResult next = interpreter_->ExecuteStatement(TStepMode::Timer);
    EXPECT_FALSE(next.Stopped);
    EXPECT_EQ(X(), "1");
}

// The same mark that stops a timer step has no effect here: one call runs the statement and
// reports its name.
TEST_F(Breakpoint, IsPassedOverByASingleStep) {
    const TStepResult step = interpreter_->ExecuteStatement(TStepMode::SingleStep);
    EXPECT_FALSE(step.Stopped);
    EXPECT_TRUE(step.RanName);
    EXPECT_EQ(X(), "1");
}

// The mark moves from "x := 1" to "x := 2" after the run has begun. The first step therefore runs
// through, and the second stops in front of the new mark.
TEST_F(Breakpoint, MarksChangedDuringTheRunTakeEffect) {
    model_.LineInfo(1).Breakpoint = false;
    model_.LineInfo(2).Breakpoint = true;
    scanner_.MarkBreakpoints();
    EXPECT_FALSE(interpreter_->ExecuteStatement(TStepMode::Timer).Stopped);
    EXPECT_TRUE(interpreter_->ExecuteStatement(TStepMode::Timer).Stopped);
}

} // namespace
} // namespace qor::test
