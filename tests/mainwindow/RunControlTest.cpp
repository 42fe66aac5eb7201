// The run control driven by explicit ticks: modes, budgets, marks, breakpoints, errors, closing.
#include "mainwindow/URunControl.h"

#include "../support/FakeRunEditor.h"

#include "base/UCriticalSections.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "runtime/UVariablen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace qor::test {
namespace {

// GoogleTest calls SetUp once before the first test and TearDown after the last, so one fake
// platform serves the whole run and anything kept in it carries over between tests.
class FakePlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallPlatform(std::make_unique<testing::TFakePlatform>()); }
    void TearDown() override { InstallPlatform(nullptr); }
};

// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FakePlatformEnvironment);

// Wires a run control to a fake editor and an error list. The hooks capture this, so a rig must
// stay where it was built and not be copied.
struct TRig {
    explicit TRig(const std::string& program) : editor(program), control(editor, errors, Hooks()) {}

    TRunControl::THooks Hooks() {
        TRunControl::THooks hooks;
        // Lets a test act in the middle of a tick. The check is needed because calling an empty
        // std::function throws.
        hooks.ProcessPendingInput = [this] {
            if (duringInput) duringInput();
        };
        hooks.RefreshVariables = [this] { ++refreshes; };
        hooks.ClickVariablen = [this] { control.SetVariablesShown(!control.VariablesShown()); };
        return hooks;
    }

    std::string Var(const std::string& name) {
        const TVariant* value = control.Interpreter()->VarSpace().Lookup(name);
        return value ? value->DisplayText() : "<none>";
    }

    // Flips the flag in the model first and then tells the control. Lines count from 0, and a
    // second call on the same line clears the breakpoint again.
    void ToggleBreakpoint(int line) {
        TZeilenInformation& info = editor.model.LineInfo(line);
        info.Breakpoint = !info.Breakpoint;
        control.BreakpointsChanged();
    }

    // The order of these members matters: control is built from editor and errors, so both must be
    // declared before it, and they are destroyed after it.
    TFakeEditor editor;
    TFehlerVerwaltung errors;
    TRunControl control;
    std::function<void()> duringInput;
    int refreshes = 0;
};

// Writes lines the way scripts do: {1, 3} becomes "1,3" and no lines become "-".
std::string Joined(const std::vector<int>& lines) {
    if (lines.empty()) return "-";
    std::string text;
    for (int line : lines)
        text += (text.empty() ? "" : ",") + std::to_string(line);
    return text;
}

// A scenario is a line of words: commands (prepare, start, pause, stop, step, tick, tick*N, edit,
// speed:P, bp:L) and checks (mark:L, red:L with "-" for none, steps:N, running:0/1, errors:N,
// var:NAME=TEXT, pausebutton:0/1, runmode:0/1).
void Play(TRig& rig, const std::string& script) {
    std::istringstream words(script);
    // Words are split at white space, so no argument may contain a blank.
    for (std::string word; words >> word;) {
        // Names the current word in a failure message, since the source line alone does not tell
        // which step of the script failed.
        SCOPED_TRACE("at \"" + word + "\"");
        // Splits at the first colon: "var:x=1" gives the command "var" and the argument "x=1".
        // Without a colon the whole word is the command, as in "tick*3".
        const std::size_t colon = word.find(':');
        const std::string command = word.substr(0, colon);
        const std::string arg = colon == std::string::npos ? "" : word.substr(colon + 1);
        TRunControl& c = rig.control;
        // Checks use EXPECT, so a failed one lets the rest of the script run on. An unknown word
        // ends the script through FAIL, which returns from Play but not from the calling test.
        if (command == "prepare")
            c.BStartenClick();
        else if (command == "start")
            c.StartExecute();
        else if (command == "pause")
            c.PauseExecute();
        else if (command == "stop")
            c.StopExecute();
        else if (command == "step")
            c.SchrittExecute();
        else if (command == "edit")
            c.BBearbeitenClick();
        else if (command == "tick")
            c.TimerTimer();
        else if (command.starts_with("tick*"))
            for (int i = std::stoi(command.substr(5)); i > 0; --i)
                c.TimerTimer();
        else if (command == "speed")
            c.TBSpeedChange(std::stoi(arg));
        else if (command == "bp")
            rig.ToggleBreakpoint(std::stoi(arg));
        else if (command == "mark")
            EXPECT_EQ(Joined(rig.editor.LinesColored(kRunLineColor)), arg);
        else if (command == "red")
            EXPECT_EQ(Joined(rig.editor.LinesColored(kRunErrorColor)), arg);
        else if (command == "steps")
            EXPECT_EQ(c.ExecutedSteps(), std::stoll(arg));
        else if (command == "running")
            EXPECT_EQ(c.Running(), arg == "1");
        else if (command == "pausebutton")
            EXPECT_EQ(c.PauseButtonShown(), arg == "1");
        else if (command == "runmode")
            EXPECT_EQ(c.RunMode(), arg == "1");
        else if (command == "errors")
            EXPECT_EQ(rig.errors.Items().size(), std::stoul(arg));
        else if (command == "var") {
            const std::size_t eq = arg.find('=');
            EXPECT_EQ(rig.Var(arg.substr(0, eq)), arg.substr(eq + 1));
        } else
            FAIL() << "unknown word " << word;
    }
}

// Name becomes part of the GoogleTest name, so it must be unique and made of letters, digits or
// underscores.
struct TScenario {
    const char* Name;
    const char* Program;
    const char* Script;
};

const char* const kCounting = "x: Integer\nx := 1\nx := 2\nx := 3\nx := 4";

const TScenario kScenarios[] = {
    {"PrepareMarksTheFirstStatementAndRunsNothing", "// Kommentar\n\nx: Integer\nx := 5",
     "prepare runmode:1 mark:2 steps:0 tick tick steps:0 mark:2 running:0 pausebutton:0"},
    {"SpeedOneRunsOneStatementPerTickAndMarksTheNext", kCounting,
     "prepare speed:1 start pausebutton:1 tick steps:1 mark:1 tick steps:2 mark:2 var:x=1"},
    {"SlowSpeedCountsLoopHeadsAsStatements", "x: Integer\nwiederhole 3 mal\n  x := x + 1\n*wiederhole",
     "prepare speed:14 start tick tick mark:2 steps:2 tick mark:3 var:x=1"},
    {"TopSpeedSpendsTenNameStatementsPerTick", "x: Integer\nwiederhole immer\n  x := x + 1\n*wiederhole",
     "prepare start tick var:x=9 mark:- tick var:x=19 running:1"},
    {"EndlessEmptyLoopReturnsAfterOneHundredStatements", "wiederhole immer\n*wiederhole",
     "prepare start tick steps:100 running:1 tick steps:200"},
    {"EndOfProgramMarksTheLastLineAndStaysInRunMode", kCounting,
     "prepare start tick running:0 mark:4 var:x=4 runmode:1 pausebutton:1 step steps:5"},
    {"PauseMarksTheNextStatement", kCounting,
     "prepare speed:1 start tick tick pause running:0 mark:2 pausebutton:0 tick steps:2"},
    {"BreakpointPausesInFrontOfItsLineAndStepRunsIt", kCounting,
     "bp:2 prepare start tick running:0 mark:2 var:x=1 pausebutton:0 step var:x=2 mark:3 start tick "
     "running:0 var:x=4"},
    {"BreakpointSetDuringTheRunStopsThere", kCounting,
     "prepare speed:1 start tick mark:1 bp:3 tick tick tick running:0 mark:3 var:x=2 steps:3"},
    {"BreakpointClearedDuringTheRunNoLongerStops", kCounting,
     "bp:2 prepare bp:2 start tick running:0 var:x=4"},
    {"RunTimeErrorTurnsItsLineRedAndStopRewinds", "x: Integer\nx := 1\nx := 1 / 0\nx := 2",
     "prepare start tick running:0 red:2 mark:- errors:1 var:x=1 steps:3 step steps:3 stop red:- mark:0 errors:0 "
     "steps:0 var:x=<none>"},
    {"StepAfterAnErrorDoesNothing", "x: Integer\nx := 1 / 0\nx := 2",
     "prepare step step red:1 steps:2 step steps:2 errors:1"},
    {"MovingTheSpeedFromTenToTwentyRemovesTheMark", kCounting,
     "prepare speed:10 start tick mark:1 speed:20 mark:- speed:10 tick mark:2"},
    {"StopRewindsToTheFirstStatement", kCounting,
     "prepare speed:1 start tick tick stop running:0 mark:0 steps:0 pausebutton:0 tick steps:0"},
    {"CommandsDoNothingInEditMode", kCounting,
     "start step pause stop tick steps:0 running:0 runmode:0 mark:-"},
    {"EditModeEndsTheRun", kCounting, "prepare start tick edit runmode:0 running:0 mark:- errors:0 tick"},
};

class RunScenario : public ::testing::TestWithParam<TScenario> {};

TEST_P(RunScenario, Plays) {
    TRig rig(GetParam().Program);
    Play(rig, GetParam().Script);
}

INSTANTIATE_TEST_SUITE_P(RunControl, RunScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SpeedTable, PositionsGiveIntervalBudgetAndMarking) {
    struct TRow {
        int Position, Interval, Budget;
        bool Marked;
    };
    // The interval follows 2000 / position at the slow end, marking ends between 14 and 15, and
    // the budget grows from 22 on, reaching 10 at 30. Positions outside the range are clamped: 0
    // acts like 1 and 31 like 30.
    const TRow rows[] = {{1, 2000, 1, true},   {2, 1000, 1, true}, {11, 100, 1, true}, {14, 30, 1, true},
                         {15, 20, 1, false},   {16, 10, 1, false}, {17, 5, 1, false},  {21, 1, 1, false},
                         {22, 1, 2, false},    {30, 1, 10, false}, {0, 2000, 1, true}, {31, 1, 10, false}};
    for (const TRow& row : rows) {
        const TSpeed speed = SpeedOf(row.Position);
        EXPECT_EQ(speed.IntervalMs, row.Interval) << row.Position;
        EXPECT_EQ(speed.StatementsPerTick, row.Budget) << row.Position;
        EXPECT_EQ(speed.MarkEachStatement, row.Marked) << row.Position;
    }
}

// No TBSpeedChange is called here, so this pins the values a new control has before the speed is
// ever moved.
TEST(RunControl, StartValuesEqualTheTopSpeed) {
    TRig rig(kCounting);
    const TSpeed top = SpeedOf(MaxSpeed);
    EXPECT_EQ(rig.control.TimerInterval(), top.IntervalMs);
    EXPECT_EQ(rig.control.StatementsPerTick(), top.StatementsPerTick);
    EXPECT_FALSE(rig.control.MarkEachStatement());
    EXPECT_FALSE(rig.control.OneStatementPerTick());
}

TEST(RunControl, EnteringAndLeavingRunModeSwitchTheEditor) {
    TRig rig(kCounting);
    // An entry left from before the run, to show that entering run mode empties the list.
    rig.errors.Add(std::make_unique<TFehler>(1, "alt", KindTipp, 1));
    rig.control.BStartenClick();
    EXPECT_FALSE(rig.editor.model.Editable());
    EXPECT_TRUE(rig.errors.Empty());
    rig.control.BBearbeitenClick();
    EXPECT_TRUE(rig.editor.model.Editable());
    // Counted since the rig was built, so entering run mode must not have asked for a check; only
    // leaving it does.
    EXPECT_EQ(rig.editor.checkRequests, 1);
    EXPECT_EQ(rig.control.Scanner(), nullptr);
    EXPECT_EQ(rig.control.Interpreter(), nullptr);
}

TEST(RunControl, RunTimeErrorIsListedWithItsPlace) {
    TRig rig("x: Integer\nx := 1 / 0");
    Play(rig, "prepare start tick");
    const std::vector<TErrorListLine> lines = rig.errors.Lines();
    // ASSERT, because the lines below index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Record.Kind, KindLaufzeitfehler);
    EXPECT_EQ(lines[0].Record.Line, 1);
    // Line numbers in the text count from 0 as in the record, so the second program line reads
    // "Z.1". The comparison stops before the column, which is left open.
    EXPECT_TRUE(lines[0].Text.starts_with("Laufzeitfehler: (Z.1 Sp.")) << lines[0].Text;
}

// Unlike entering run mode, stop removes only the run-time error and leaves entries of other
// kinds, here a hint added while the run stood at its error.
TEST(RunControl, StopKeepsTheSyntaxHints) {
    TRig rig("x: Integer\nx := 1 / 0");
    Play(rig, "prepare start tick");
    rig.errors.Add(std::make_unique<TFehler>(0, "Hinweis", KindTipp, 1));
    rig.control.StopExecute();
    ASSERT_EQ(rig.errors.Items().size(), 1u);
    EXPECT_EQ(rig.errors.Items()[0].Kind, KindTipp);
}

TEST(RunControl, PreScanErrorIsListedAtOnceAndStartShowsItWithoutRunning) {
    TRig rig("x: Integer\nx := 1\nmethode\nende");
    Play(rig, "prepare errors:1 steps:0 start tick steps:0 running:0");
    // The expected line is read from the error entry, so the test ties the red line to the entry
    // without fixing which line the pre-scan blames.
    EXPECT_EQ(Joined(rig.editor.LinesColored(kRunErrorColor)), std::to_string(rig.errors.Items()[0].Line));
    // Stop rebuilds the run, whose pre-scan finds the error again; it stays listed.
    Play(rig, "stop errors:1 red:-");
}

// Edit mode hides the view but remembers that it was open, and the next prepare opens it again
// from that memory.
TEST(RunControl, VariablesViewFollowsTheModes) {
    TRig rig(kCounting);
    rig.control.BStartenClick();
    rig.control.SetVariablesShown(true);
    rig.control.SchrittExecute();
    EXPECT_GT(rig.refreshes, 0);
    rig.control.BBearbeitenClick();
    EXPECT_FALSE(rig.control.VariablesShown());
    EXPECT_TRUE(rig.control.VariablesWereShown());
    rig.control.BStartenClick();
    EXPECT_TRUE(rig.control.VariablesShown());
}

// A timer tick can still arrive after closing has begun. By then the interpreter is gone, so the
// tick must return before using it, and the step count reads 0.
TEST(RunControl, TickAfterTheWindowBeganClosingDoesNothing) {
    TRig rig("wiederhole immer\n*wiederhole");
    Play(rig, "prepare start");
    rig.control.BeginClosing();
    rig.control.TimerTimer();
    EXPECT_EQ(rig.control.ExecutedSteps(), 0);
    EXPECT_EQ(rig.control.Interpreter(), nullptr);
}

// Here the interpreter vanishes while TimerTimer is still on the call stack. The tick must notice
// this after its input processing, and still reset InTick on the way out.
TEST(RunControl, ClosingDuringTheTicksInputEndsTheTickSafely) {
    TRig rig("wiederhole immer\n*wiederhole");
    Play(rig, "prepare start");
    rig.duringInput = [&] { rig.control.BeginClosing(); };
    rig.control.TimerTimer();
    EXPECT_FALSE(rig.control.InTick());
    EXPECT_EQ(rig.control.Interpreter(), nullptr);
}

TEST(RunControl, CommandsDuringTheTicksInputTakeEffectBeforeItsStatements) {
    // Pause, stop and edit leave 0 steps because the tick processes input before it runs
    // statements. For "tick" the empty loop gives the 100 of one tick; a nested tick that also ran
    // would make it 200.
    const struct {
        const char* Command;
        std::int64_t Steps;
    } cases[] = {{"pause", 0}, {"stop", 0}, {"edit", 0}, {"tick", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        TRig rig("wiederhole immer\n*wiederhole");
        Play(rig, "prepare start");
        // A tick inside the input processing of a tick does nothing; only the outer one runs.
        rig.duringInput = [&] { Play(rig, c.Command); };
        rig.control.TimerTimer();
        EXPECT_FALSE(rig.control.InTick());
        EXPECT_EQ(rig.control.ExecutedSteps(), c.Steps);
    }
}

TEST(RunControl, RebuildReachesTheStateOfAFreshRun) {
    const char* program = "x, y: Integer\nwiederhole 6 mal\n  y := zufall(1, 1000)\n  x := x + y\n*wiederhole";
    TRig rig(program);
    // Seeded before prepare, since the run records its starting seed there. The steps then draw
    // random numbers, yet RunSeed must still report 1234.
    SetRandomSeed(1234);
    Play(rig, "prepare step step step step step step step steps:7");
    const std::uint32_t seed = rig.control.RunSeed();
    EXPECT_EQ(seed, 1234u);
    // Builds the expected state with a separate rig run for 5 steps from the same seed, written as
    // x/y@line. The generator is shared by both rigs, so this run moves it too.
    const std::string xAfter5 = [&] {
        TRig fresh(program);
        SetRandomSeed(seed);
        Play(fresh, "prepare step step step step step");
        return fresh.Var("x") + "/" + fresh.Var("y") + "@" + std::to_string(fresh.control.CurrentLine());
    }();
    SetRandomSeed(999); // the generator moved on meanwhile
    // Goes back from step 7 to step 5. The rebuild has to restore the seed itself: with the
    // generator left at 999 the loop would draw other values for y, and x would differ as well.
    rig.control.RebuildAt(5, seed);
    EXPECT_EQ(rig.control.ExecutedSteps(), 5);
    EXPECT_EQ(rig.Var("x") + "/" + rig.Var("y") + "@" + std::to_string(rig.control.CurrentLine()), xAfter5);
    // The mark in the editor must follow the rebuilt position, not stay where step 7 left it.
    EXPECT_EQ(Joined(rig.editor.LinesColored(kRunLineColor)), std::to_string(rig.control.CurrentLine()));
}

} // namespace
} // namespace qor::test
