// "Schritt zurück": a run rebuilt to one step before equals, in everything the pupil sees, a fresh run
// that went that far.
#include "../support/FakeRunEditor.h"
#include "base/UCriticalSections.h"
#include "classes/UFenster.h"
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "drawing/testing/UFakePlatform.h"
#include "interpreter/UVariablenText.h"
#include "mainwindow/URunControl.h"
#include "runtime/UVariablen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qor::test {
namespace {

testing::TFakePlatform* gPlatform = nullptr;

class FakePlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        auto platform = std::make_unique<testing::TFakePlatform>();
        gPlatform = platform.get();
        InstallPlatform(std::move(platform));
    }
    void TearDown() override {
        InstallPlatform(nullptr);
        gPlatform = nullptr;
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FakePlatformEnvironment);

// A run with the variables view shown: every refresh keeps the view's texts, red marks included.
struct TRun {
    // With defaultWindow, figures not drawn in a window of the program's go to the default window,
    // as the syntax check asks for in such a program.
    TRun(const std::string& program, std::uint32_t seed, bool defaultWindow = false)
        : editor(program), control(editor, errors, Hooks()) {
        editor.needsDefaultWindow = defaultWindow;
        SetRandomSeed(seed);
        control.SetVariablesShown(true);
        control.BStartenClick();
    }

    TRunControl::THooks Hooks() {
        TRunControl::THooks hooks;
        hooks.RefreshVariables = [this] {
            TLock step(StepLock());
            view = VariablesViewTexts(control.Interpreter()->VarSpace());
        };
        return hooks;
    }

    void Forward(int count) {
        for (int i = 0; i < count; ++i)
            control.SchrittExecute();
    }

    // Everything the pupil sees: the marked and red lines, the view with its red marks, the error
    // list and each drawing window's picture (its vector picture, as "Kopieren" makes it).
    std::string Observed() {
        std::string text = "line " + std::to_string(control.CurrentLine()) + " colours";
        for (int i = 0; i < editor.model.Count(); ++i)
            if (const TZeilenInformation* info = editor.model.ExistingLineInfo(i);
                info && info->LineColor != NoLineColor)
                text += " " + std::to_string(i) + ":" + std::to_string(info->LineColor);
        text += "\nview";
        for (const std::string& entry : view) {
            text += " |";
            for (char c : entry)
                text += c == StyleRedOn    ? std::string("<red>")
                        : c == StyleRedOff ? std::string("</red>")
                                           : std::string(1, c);
        }
        text += "\nerrors";
        for (const TFehler& record : errors.Items())
            text += " " + std::to_string(record.Kind) + "@" + std::to_string(record.Line) + ":" +
                    std::to_string(record.Column) + " " + record.Message;
        for (TFenster* window : control.Interpreter()->Windows()) {
            text += "\nwindow";
            if (TFZeichnen* form = window->Form()) {
                form->Surface().CopyToClipboard();
                text += "\n" + gPlatform->Clipboard.back().Data;
            }
        }
        return text;
    }

    TFakeEditor editor;
    TFehlerVerwaltung errors;
    TRunControl control;
    std::vector<std::string> view;
};

constexpr std::uint32_t kSeed = 4711;

struct TProgram {
    const char* Name;
    const char* Text;
    bool DefaultWindow = false; // the figures need one
};

const TProgram kLoopAndZufall{
    "loop with zufall", "x, y: Integer\nwiederhole 6 mal\n  y := zufall(1, 1000)\n  x := x + y\n*wiederhole"};
const TProgram kRecursion{"user method with recursion",
                          "n: Integer\nn := 1\nfak(5)\nn := n + 1\nmethode fak(k: Integer)\n"
                          "  wenn k > 1 dann\n    n := n * k\n    fak(k - 1)\n  *wenn\nende"};
const TProgram kWindows{"figures in two windows",
                        "w: Fenster\nv: Fenster\nr: Rechteck\nk: Kreis\nw.zeichne(r)\nv.zeichne(k)\n"
                        "wiederhole 3 mal\n  r.verschieben(5, 5)\n  k.verschieben(3, 0)\n*wiederhole"};
const TProgram kTurtle{
    "turtle with sensors",
    "r: Rechteck\nt: Turtle\na: Boolean\nv: Boolean\nt.stiftAuf()\nt.setzeXY(0 - 10, 0)\n"
    "t.kurs := 180\na := t.aufPunkt()\nv := t.vorPunkt()\nt.stiftAb()\nt.vor(zufall(10, 90))\n"
    "a := t.aufPunkt()"};
const TProgram kError{"run-time error", "x: Integer\nr: Real\nx := 0\nr := 1.5 / (x * 1.0)\nx := 2"};

struct TCase {
    const TProgram* Program;
    int Forward; // Schritt presses
    int Back;    // then "Schritt zurück" presses
    int Again;   // then Schritt presses again
};

TEST(StepBack, StateEqualsAFreshRunThatWentAsFar) {
    const TCase cases[] = {
        {&kLoopAndZufall, 9, 1, 0}, {&kLoopAndZufall, 9, 4, 0}, {&kLoopAndZufall, 9, 3, 2},
        {&kLoopAndZufall, 1, 1, 0}, {&kRecursion, 14, 1, 0},    {&kRecursion, 14, 5, 0},
        {&kRecursion, 20, 2, 1},    {&kWindows, 10, 1, 0},      {&kWindows, 10, 6, 3},
        {&kTurtle, 12, 1, 0},       {&kTurtle, 12, 4, 2},       {&kError, 4, 1, 0},
        {&kError, 4, 2, 1},         {&kError, 4, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Program->Name) + ": " + std::to_string(c.Forward) + " forward, " +
                     std::to_string(c.Back) + " back, " + std::to_string(c.Again) + " forward");
        TRun run(c.Program->Text, kSeed);
        run.Forward(c.Forward);
        ASSERT_EQ(run.control.ExecutedSteps(), c.Forward) << "the program is shorter than the case";
        SetRandomSeed(99); // the generator moved on meanwhile
        for (int i = 0; i < c.Back; ++i)
            run.control.SchrittZurueckExecute();
        run.Forward(c.Again);
        const std::int64_t expected = c.Forward - c.Back + c.Again;
        EXPECT_EQ(run.control.ExecutedSteps(), expected);
        TRun fresh(c.Program->Text, kSeed);
        fresh.Forward(static_cast<int>(expected));
        EXPECT_EQ(run.Observed(), fresh.Observed());
    }
}

// Painting on demand, as the desktop program paints: every refresh probes the sensors, and a rebuild
// takes the readings its run recorded.
class TPaintingOnDemand {
public:
    TPaintingOnDemand() : before_(PaintOnDemandInstalled()) { InstallPaintOnDemand(true); }
    ~TPaintingOnDemand() { InstallPaintOnDemand(before_); }
    TPaintingOnDemand(const TPaintingOnDemand&) = delete;
    TPaintingOnDemand& operator=(const TPaintingOnDemand&) = delete;

private:
    bool before_;
};

// In a small window ("höhe" in the program's code page), which keeps the test fast. The turtle stands in the
// filled rectangle at first; the rectangle, twice as fast, passes over it and leaves it behind, so both
// sensors read something, then nothing, each at its own step.
const TProgram kSensorsEveryStep{
    "turtle reading its sensors every step while a rectangle crosses it",
    "w: Fenster\nw.breite := 100\nw.h\xF6he := 60\nt: Turtle\nr: Rechteck\na: Boolean\nv: Boolean\nn: "
    "Integer\nm: Integer\n"
    "w.zeichne(r)\nw.zeichne(t)\nr.links := 0 - 4\n"
    "r.rechts := 6\nr.oben := 20\nr.unten := 0 - 20\nwiederhole 30 mal\n  t.vor(1)\n  a := t.aufPunkt()\n"
    "  v := t.vorPunkt()\n  wenn a dann\n    n := n + 1\n  *wenn\n  wenn v dann\n    m := m + 1\n  *wenn\n"
    "  r.verschieben(2, 0)\n*wiederhole"};

const TProgram kTurtleInTheDefaultWindow{"turtle with sensors in the default window", kTurtle.Text, true};

TEST(StepBack, ReplayedSensorReadingsEqualAFreshRunThatWentAsFar) {
    TPaintingOnDemand onDemand;
    {
        // The fixture shows the fault only if the readings change within the steps the cases take.
        TRun fresh(kSensorsEveryStep.Text, kSeed);
        fresh.Forward(60);
        ASSERT_EQ(fresh.control.ExecutedSteps(), 60);
        for (const char* count : {"n", "m"}) {
            const std::string hits = fresh.control.Interpreter()->VarSpace().Lookup(count)->DisplayText();
            EXPECT_NE(hits, "0") << count;
            EXPECT_LT(std::stoi(hits), 6) << count << ": the rectangle should have passed by now";
        }
    }
    const TCase cases[] = {
        {&kSensorsEveryStep, 60, 1, 0},         {&kSensorsEveryStep, 60, 20, 0},
        {&kSensorsEveryStep, 60, 3, 2},         {&kSensorsEveryStep, 60, 25, 15},
        {&kTurtleInTheDefaultWindow, 12, 4, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Program->Name) + ": " + std::to_string(c.Forward) + " forward, " +
                     std::to_string(c.Back) + " back, " + std::to_string(c.Again) + " forward");
        TRun run(c.Program->Text, kSeed, c.Program->DefaultWindow);
        run.Forward(c.Forward);
        ASSERT_EQ(run.control.ExecutedSteps(), c.Forward);
        SetRandomSeed(99);
        for (int i = 0; i < c.Back; ++i)
            run.control.SchrittZurueckExecute();
        EXPECT_GT(run.control.ProbeRecord().Taken(), 0) << "the rebuilds took no recorded reading";
        run.Forward(c.Again);
        const std::int64_t expected = c.Forward - c.Back + c.Again;
        TRun fresh(c.Program->Text, kSeed, c.Program->DefaultWindow);
        fresh.Forward(static_cast<int>(expected));
        EXPECT_EQ(run.Observed(), fresh.Observed());
    }
}

TEST(StepBack, ARebuildPastTheRecordedReadingsProbesAndRecordsThem) {
    TPaintingOnDemand onDemand;
    TRun run(kSensorsEveryStep.Text, kSeed);
    run.Forward(40);
    const std::size_t recorded = run.control.ProbeRecord().RecordedRefreshes();
    run.control.RebuildAt(120, run.control.RunSeed());
    EXPECT_GT(run.control.ProbeRecord().RecordedRefreshes(), recorded);
    TRun fresh(kSensorsEveryStep.Text, kSeed);
    fresh.Forward(120);
    EXPECT_EQ(run.Observed(), fresh.Observed());
    // Going back within them again takes what the rebuild recorded.
    const std::int64_t taken = run.control.ProbeRecord().Taken();
    run.control.SchrittZurueckExecute();
    EXPECT_GT(run.control.ProbeRecord().Taken(), taken);
}

TEST(StepBack, TheRecordedReadingsBelongToOneRun) {
    TPaintingOnDemand onDemand;
    const struct {
        const char* What;
        void (*End)(TRunControl&);
    } ends[] = {
        {"Stop", [](TRunControl& control) { control.StopExecute(); }},
        {"Programm bearbeiten", [](TRunControl& control) { control.BBearbeitenClick(); }},
        {"a rebuild with another generator state",
         [](TRunControl& control) { control.RebuildAt(control.ExecutedSteps() - 1, control.RunSeed() + 1); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.What);
        TRun run(kSensorsEveryStep.Text, kSeed);
        run.Forward(60);
        run.control.SchrittZurueckExecute();
        ASSERT_GT(run.control.ProbeRecord().Taken(), 0) << "kept across a step back";
        end.End(run.control);
        if (!run.control.RunMode()) run.control.BStartenClick();
        run.Forward(5);
        // What is recorded now is what a fresh run records (the program draws no "zufall"): nothing
        // of the old run is left.
        TRun fresh(kSensorsEveryStep.Text, kSeed);
        fresh.Forward(static_cast<int>(run.control.ExecutedSteps()));
        EXPECT_EQ(run.control.ProbeRecord().Taken(), 0);
        EXPECT_EQ(run.control.ProbeRecord().RecordedRefreshes(),
                  fresh.control.ProbeRecord().RecordedRefreshes());
    }
}

TEST(StepBack, RedValuesAreThoseTheLastReplayedStepChanged) {
    TRun run("x, y: Integer\nx := 1\ny := 2\nx := 3", kSeed);
    run.Forward(4);
    run.control.SchrittZurueckExecute(); // back to after "y := 2"
    ASSERT_EQ(run.view.size(), 2u);
    EXPECT_EQ(WithoutStyleBytes(run.view[0]), "x = 1");
    EXPECT_EQ(run.view[0].find(StyleRedOn), std::string::npos);
    EXPECT_NE(run.view[1].find(StyleRedOn), std::string::npos);
}

TEST(StepBack, AfterTicksGoesBackOneExecutedStatement) {
    const char* program = "x: Integer\nwiederhole 30 mal\n  x := x + 1\n*wiederhole\nx := 0 - x";
    TRun run(program, kSeed);
    run.control.StartExecute();
    run.control.TimerTimer();
    run.control.TimerTimer();
    EXPECT_FALSE(run.control.CanStepBack()) << "running";
    run.control.PauseExecute();
    const std::int64_t executed = run.control.ExecutedSteps();
    ASSERT_GT(executed, 1);
    ASSERT_TRUE(run.control.CanStepBack());
    run.control.SchrittZurueckExecute();
    EXPECT_FALSE(run.control.Running());
    TRun fresh(program, kSeed);
    fresh.Forward(static_cast<int>(executed - 1));
    EXPECT_EQ(run.Observed(), fresh.Observed());
    // Start continues from there to the end, as the fresh run does.
    run.control.StartExecute();
    fresh.control.StartExecute();
    for (int i = 0; i < 20; ++i) {
        run.control.TimerTimer();
        fresh.control.TimerTimer();
    }
    EXPECT_TRUE(run.control.Scanner()->AtEnd());
    EXPECT_EQ(run.control.Interpreter()->VarSpace().Lookup("x")->DisplayText(), "-30");
    EXPECT_EQ(run.control.ExecutedSteps(), fresh.control.ExecutedSteps());
}

TEST(StepBack, EnabledOnlyInRunModeWhenNotRunningAndAfterAStep) {
    TRun run("x: Integer\nwiederhole immer\n  x := x + 1\n*wiederhole", kSeed);
    EXPECT_FALSE(run.control.CanStepBack()) << "no step yet";
    run.Forward(1);
    EXPECT_TRUE(run.control.CanStepBack());
    run.control.SchrittZurueckExecute();
    EXPECT_EQ(run.control.ExecutedSteps(), 0);
    EXPECT_FALSE(run.control.CanStepBack());
    run.control.SchrittZurueckExecute(); // nothing to go back to
    EXPECT_EQ(run.control.ExecutedSteps(), 0);
    run.Forward(2);
    run.control.StopExecute();
    EXPECT_FALSE(run.control.CanStepBack()) << "Stop rewinds";
    run.Forward(1);
    run.control.BBearbeitenClick();
    EXPECT_FALSE(run.control.CanStepBack()) << "edit mode";
    run.control.SchrittZurueckExecute();
    EXPECT_EQ(run.control.Interpreter(), nullptr);
}

TEST(StepBack, BreakpointsAreTakenAsTheyAreNow) {
    const char* program = "x: Integer\nx := 1\nx := 2\nx := 3\nx := 4";
    TRun run(program, kSeed);
    run.Forward(4);
    // A breakpoint set on a line the replay passes does not hold it up...
    run.editor.model.LineInfo(2).Breakpoint = true;
    run.control.BreakpointsChanged();
    run.control.SchrittZurueckExecute();
    EXPECT_EQ(run.control.ExecutedSteps(), 3);
    EXPECT_EQ(run.control.Interpreter()->VarSpace().Lookup("x")->DisplayText(), "2");
    // ...and Start from in front of it and before it behaves as in a fresh run with that breakpoint.
    for (int back : {1, 1}) {
        for (int i = 0; i < back; ++i)
            run.control.SchrittZurueckExecute();
        const std::int64_t at = run.control.ExecutedSteps();
        TRun fresh(program, kSeed);
        fresh.editor.model.LineInfo(2).Breakpoint = true;
        fresh.control.BreakpointsChanged();
        fresh.Forward(static_cast<int>(at));
        for (TRun* r : {&run, &fresh}) {
            r->control.StartExecute();
            r->control.TimerTimer();
        }
        EXPECT_EQ(run.control.ExecutedSteps(), fresh.control.ExecutedSteps()) << at;
        EXPECT_EQ(run.control.Running(), fresh.control.Running()) << at;
        EXPECT_EQ(run.Observed(), fresh.Observed()) << at;
        run.control.PauseExecute();
        run.control.RebuildAt(at, run.control.RunSeed());
    }
}

TEST(StepBack, DrawingWindowsKeepTheirPlacesAndAClosedOneStaysClosed) {
    TRun run("w: Fenster\nv: Fenster\nr: Rechteck\nw.zeichne(r)\nr.verschieben(5, 5)\nr.verschieben(5, 5)",
             kSeed);
    run.Forward(6);
    const std::vector<TFenster*>& before = run.control.Interpreter()->Windows();
    ASSERT_EQ(before.size(), 2u);
    before[0]->Form()->Form().SetBounds(100, 200, 300, 250);
    before[1]->Form()->Close(); // by hand
    run.control.SchrittZurueckExecute();
    const std::vector<TFenster*>& after = run.control.Interpreter()->Windows();
    ASSERT_EQ(after.size(), 2u);
    const TZeichenfensterForm& first = after[0]->Form()->Form();
    EXPECT_EQ(first.Left(), 100);
    EXPECT_EQ(first.Top(), 200);
    EXPECT_EQ(first.Width(), 300);
    EXPECT_EQ(first.Height(), 250);
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(after[1]->Form()->Form().Visible());
    // Back to before the second window was opened, then forward again: it opens as usual.
    for (int i = 0; i < 4; ++i)
        run.control.SchrittZurueckExecute();
    ASSERT_EQ(run.control.Interpreter()->Windows().size(), 1u);
    run.Forward(1);
    ASSERT_EQ(run.control.Interpreter()->Windows().size(), 2u);
    EXPECT_TRUE(run.control.Interpreter()->Windows()[1]->Form()->Form().Visible());
}

} // namespace
} // namespace qor::test
