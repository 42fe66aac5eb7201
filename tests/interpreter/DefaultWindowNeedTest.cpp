// A run needs a default window when the program declares a figure and no window.
#include "InterpreterFixture.h"
#include "interpreter/UDefaultWindowNeed.h"

namespace qor::test {
namespace {

// Asks DefaultWindowNeeded about short program texts and compares its answer with the one in the
// row; no interpreter is built. ProgramLines first converts the text to code page 1252 and splits
// it at the line breaks.
struct TNeedCase {
    const char* Program;
    bool Needed;
};

class DefaultWindowNeed : public ::testing::TestWithParam<TNeedCase> {};

TEST_P(DefaultWindowNeed, FollowsTheDeclarations) {
    EXPECT_EQ(DefaultWindowNeeded(ProgramLines(GetParam().Program)), GetParam().Needed) << GetParam().Program;
}

// Neither the order of the declarations nor letter case matters, and a figure local to a method
// counts. In the last row the window is merely a parameter, so the figure k still needs the
// default window.
INSTANTIATE_TEST_SUITE_P(Programs, DefaultWindowNeed,
                         ::testing::Values(TNeedCase{"k: Kreis", true}, TNeedCase{"a, b: rechteck", true},
                                           TNeedCase{"g: Figur", true},
                                           TNeedCase{"k: Kreis\nw: Fenster", false},
                                           TNeedCase{"w: FENSTER\nk: Kreis", false},
                                           TNeedCase{"f: Farbe\nx: Integer", false}, TNeedCase{"", false},
                                           TNeedCase{"methode m\n  k: Kreis\nende", true},
                                           // A parameter declares nothing.
                                           TNeedCase{"methode m(var k: Kreis; var q: Quadrat)\nende", false},
                                           TNeedCase{"methode m(var w: Fenster)\nende\nk: Kreis", true}));

} // namespace
} // namespace qor::test
