// The run's window objects: the default window, declared windows, the refresh after name statements
// and the closing at the end of the run.
#include "InterpreterFixture.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "interpreter/UVariablenText.h"

namespace qor::test {
namespace {

// The cast is unchecked, so the fake platform has to be the installed one. Its list of forms
// outlives a single run, which is why the tests compare with a count taken before.
testing::TFakePlatform& Fake() {
    return static_cast<testing::TFakePlatform&>(Platform());
}

int Repaints(const TFenster& window) {
    return static_cast<testing::TFakePaintBox&>(window.Form()->PaintBox()).RepaintCount;
}

// The inner scope destroys the run before the last check, which expects the window's form to be
// gone. The one text in the view is that of x.
TEST(Windows, TheDefaultWindowIsPartOfTheRunButNotOfTheView) {
    const std::size_t before = Fake().Forms.size();
    {
        TProgramRun run("x: Integer", true);
        ASSERT_NE(run.Interpreter().DefaultWindow(), nullptr);
        EXPECT_EQ(run.Interpreter().Windows().size(), 1u);
        EXPECT_EQ(Fake().Forms.size(), before + 1);
        run.Run();
        EXPECT_EQ(VariablesViewTexts(run.Interpreter().VarSpace()).size(), 1u);
    }
    EXPECT_EQ(Fake().Forms.size(), before);
}

// The colour f is no figure and adds nothing, so two figures remain after two steps. The surface
// belongs to the default window, which lives as long as the run, so the reference holds for all
// the steps.
TEST(Windows, TheDefaultWindowTakesEveryDeclaredFigure) {
    TProgramRun run("r, s: Rechteck\nf: Farbe\nm()\nmethode m()\n  q: Quadrat\nende", true);
    const TDrawCanvas& surface = run.Interpreter().DefaultWindow()->Form()->Surface();
    run.Step();
    run.Step();
    EXPECT_EQ(surface.Figures().size(), 2u);
    run.Step(); // the call
    run.Step(); // the local square
    EXPECT_EQ(surface.Figures().size(), 3u);
    run.Step(); // "ende": the square goes, and with it its place in the window
    EXPECT_EQ(surface.Figures().size(), 2u);
}

TEST(Windows, ADeclaredWindowTakesFiguresOnlyWhenAsked) {
    TProgramRun run("w: Fenster\nr: Rechteck\nw.zeichne(r)");
    run.Step();
    run.Step();
    // Without a default window the declared one is the first in the list.
    const TFenster& window = *run.Interpreter().Windows()[0];
    EXPECT_TRUE(window.Form()->Surface().Figures().empty());
    run.Step();
    EXPECT_EQ(window.Form()->Surface().Figures().size(), 1u);
}

// The second argument of TProgramRun is left out here, and then no window is created.
TEST(Windows, NoDefaultWindowUnlessTheProgramNeedsOne) {
    TProgramRun run("x: Integer");
    EXPECT_EQ(run.Interpreter().DefaultWindow(), nullptr);
    EXPECT_TRUE(run.Interpreter().Windows().empty());
}

TEST(Windows, RepaintAfterNameStatementsOnly) {
    TProgramRun run("w: Fenster\nwiederhole 1 mal\n  w.gitteraus()\n*wiederhole");
    run.Step();
    ASSERT_EQ(run.Interpreter().Windows().size(), 1u);
    const TFenster& window = *run.Interpreter().Windows()[0];
    // The declaration begins with a name itself and may already have repainted, so the count is
    // taken after it. Only the growth matters, not how many repaints one statement causes.
    const int afterDeclaration = Repaints(window);
    run.Step(); // the loop head
    EXPECT_EQ(Repaints(window), afterDeclaration);
    run.Step(); // the call
    EXPECT_GT(Repaints(window), afterDeclaration);
}

TEST(Windows, AWindowLocalToAMethodLeavesTheRunAtEnde) {
    const std::size_t before = Fake().Forms.size();
    // There is no inner scope here: the run is still alive at the final checks, so the form must
    // have been closed by "ende" and not by the teardown.
    TProgramRun run("x: Integer\nm()\nx := 1\nmethode m()\n  w: Fenster\nende");
    run.Run();
    EXPECT_EQ(run.ErrorLine(), "");
    EXPECT_TRUE(run.Interpreter().Windows().empty());
    EXPECT_EQ(Fake().Forms.size(), before);
}

// Two declared windows and the default one make three. They stay open when the program has
// finished, and only the end of the run object closes them.
TEST(Windows, EndingTheRunClosesEveryWindow) {
    const std::size_t before = Fake().Forms.size();
    {
        TProgramRun run("a, b: Fenster", true);
        run.Run();
        EXPECT_EQ(run.Interpreter().Windows().size(), 3u);
        EXPECT_EQ(Fake().Forms.size(), before + 3);
    }
    EXPECT_EQ(Fake().Forms.size(), before);
}

} // namespace
} // namespace qor::test
