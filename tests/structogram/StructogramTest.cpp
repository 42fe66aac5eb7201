/*
 * Checks how source lines become a tree of boxes and what remains of it when the source has a
 * fault. Both parametrised tests call BuildStructogram and turn its diagrams into short strings
 * with Dump, so a whole tree is compared in one step and a difference can be read in the output.
 * Good programs must give all expected diagrams and no error; faulty ones must give the tree up to
 * the fault with place and message.
 */
#include "base/UCp1252.h"
#include "structogram/UStructogram.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qor {
namespace {

// One line per box, indented by nesting: kind letter, text, "@" line; "|" separates the branches.
void Dump(const std::vector<TStructBox>& boxes, std::string& out) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TStructBox& box = boxes[i];
        if (i > 0) out += "; ";
        static constexpr const char* Letters[] = {"S", "C", "W", "H", "F", "P"};
        // The letters are picked by the number of the kind, so their order must follow
        // TStructKind. A new kind needs its letter at the same place, or the index picks a wrong
        // letter or runs past the end.
        out += Letters[static_cast<int>(box.Kind)];
        out += "(" + box.Text + ")@" + std::to_string(box.Line);
        // Statements and calls have no inner boxes and get no braces. An empty loop still gets
        // "{}", which keeps the two apart.
        if (box.Kind == TStructKind::Statement || box.Kind == TStructKind::Call) continue;
        out += "{";
        Dump(box.First, out);
        // The bar is written even without a sonst branch, so an empty second branch shows as "|}".
        if (box.Kind == TStructKind::Choice) {
            out += "|";
            Dump(box.Second, out);
        }
        out += "}";
    }
}

// Puts title and line before the body. The main program is titled Hauptprogramm and an empty body
// leaves nothing after the colon.
std::string Dump(const TStructDiagram& diagram) {
    std::string out = diagram.Title + "@" + std::to_string(diagram.Line) + ": ";
    Dump(diagram.Body, out);
    return out;
}

// Source lines and the expected dump of each diagram, the main program first and then the methods
// in the order of their declaration.
struct TCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Diagrams;
};

class StructogramBlocks : public testing::TestWithParam<TCase> {};

TEST_P(StructogramBlocks, GivesTheTree) {
    const TStructogram result = BuildStructogram(GetParam().Lines);
    // The message behind << is read only when the check fails, which means that an error is there
    // to be read.
    EXPECT_FALSE(result.Error) << result.Error->Message;
    std::vector<std::string> dumps;
    for (const TStructDiagram& diagram : result.Diagrams)
        dumps.push_back(Dump(diagram));
    // Comparing the whole list also finds a diagram too many, one missing or a wrong order.
    EXPECT_EQ(dumps, GetParam().Diagrams);
}

// Lines count from 0. Several statements may share a line without a separator, and each gets its
// own box: "x := 3  y:=x*(2+1)" gives two, with the spacing inside them kept. C is given only to
// calls of methods the program declares, whatever their case, so HAUS(1) is a call of haus. A call
// on an object, such as r.zeichne(), stays a plain statement S.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructogramBlocks,
    testing::Values(
        TCase{"Sequence",
              {"x, y: Integer", "x := 3  y:=x*(2+1)", "r: Rechteck r.links := 4 r.zeichne()"},
              {"Hauptprogramm@0: S(x, y: Integer)@0; S(x := 3)@1; S(y:=x*(2+1))@1; S(r: Rechteck)@2; "
               "S(r.links := 4)@2; S(r.zeichne())@2"}},
        TCase{"ChoiceWithAndWithoutElse",
              {"wenn x > 3 dann", "  x := 1", "sonst", "  x := 2", "  y := 0", "*wenn",
               "wenn nicht b dann b := wahr *wenn"},
              {"Hauptprogramm@0: W(x > 3)@0{S(x := 1)@1|S(x := 2)@3; S(y := 0)@4}; "
               "W(nicht b)@6{S(b := wahr)@6|}"}},
        TCase{"HeadLoops",
              {"solange x < 3 tue x := x + 1 *solange", "wiederhole 3 mal", "  y := 2", "*wiederhole",
               "wiederhole (n-1) mal *wiederhole", "wiederhole immer t.vor(1) *wiederhole",
               "wiederhole solange a und b", "a := falsch", "*wiederhole"},
              {"Hauptprogramm@0: H(solange x < 3)@0{S(x := x + 1)@0}; H(wiederhole 3 mal)@1{S(y := 2)@2}; "
               "H(wiederhole (n-1) mal)@4{}; H(wiederhole immer)@5{S(t.vor(1))@5}; "
               "H(wiederhole solange a und b)@6{S(a := falsch)@7}"}},
        // A bare name as count is no counted loop: the interpreter reads it as a foot-tested loop.
        TCase{"FootLoops",
              {"wiederhole", "  x := x + 1", "*wiederhole bis x >= 10",
               "wiederhole y := 1 *wiederhole solange falsch"},
              {"Hauptprogramm@0: F(bis x >= 10)@0{S(x := x + 1)@1}; F(solange falsch)@3{S(y := 1)@3}"}},
        TCase{"ForBlock",
              {std::string("für r"_cp), "  links := 10", "  zeichne()", std::string("*für"_cp)},
              {std::string("Hauptprogramm@0: P(für r)@0{S(links := 10)@1; S(zeichne())@2}"_cp)}},
        TCase{"Nesting",
              {"wiederhole 4 mal", "  wenn i = 2 dann", "    solange k < i tue", "      k := k + 1",
               "    *solange", "  sonst", "    wiederhole k := 0 *wiederhole bis wahr", "  *wenn",
               "*wiederhole"},
              {"Hauptprogramm@0: H(wiederhole 4 mal)@0{W(i = 2)@1{H(solange k < i)@2{S(k := k + 1)@3}|"
               "F(bis wahr)@6{S(k := 0)@6}}}"}},
        // Methods are diagrams of their own, in their order, titled with their heads; the main
        // program goes on around them, and a call may stand before the declaration.
        TCase{"MethodsAndCalls",
              {"haus(3)", "methode haus(var n: Integer; r: Real)", "  dach()", "  t.dreheLinks(n)", "ende",
               "x := 1", "Methode dach", "  HAUS(1)", "ende", "dach ( )"},
              {"Hauptprogramm@0: C(haus(3))@0; S(x := 1)@5; C(dach ( ))@9",
               "methode haus(var n: Integer; r: Real)@1: C(dach())@2; S(t.dreheLinks(n))@3",
               "Methode dach@6: C(HAUS(1))@7"}},
        // Comments and blanks between tokens become one blank; texts stay in code page 1252.
        TCase{"TextAsWritten",
              {std::string("s := 'Grüße  an {alle}' // Gruß"_cp), "x := 1 { Kommentar }", "  + 2"},
              {std::string("Hauptprogramm@0: S(s := 'Grüße  an {alle}')@0; S(x := 1 + 2)@1"_cp)}}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

// A faulty program and what must be reported for it. Diagram covers the main program only; a
// method that breaks off is tested separately below.
struct TErrorCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::string Diagram; // the main program's tree up to the fault
    int Line;
    int Column;
    std::string Message;
};

class StructogramErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(StructogramErrors, StopsWhereTheFaultIs) {
    const TStructogram result = BuildStructogram(GetParam().Lines);
    // An assertion that ends the test, because the lines below read the error and need it to be
    // there.
    ASSERT_TRUE(result.Error);
    // The partial tree is part of the contract: boxes finished before the fault stay, and so do
    // the blocks still open around it.
    EXPECT_EQ(Dump(result.Diagrams.front()), GetParam().Diagram);
    EXPECT_EQ(result.Error->Line, GetParam().Line);
    EXPECT_EQ(result.Error->Column, GetParam().Column);
    EXPECT_EQ(result.Error->Message, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StructogramErrors,
    testing::Values(
        TErrorCase{
            "MissingEnd",
            {"x := 1", "wiederhole 2 mal", "  wenn x = 1 dann", "    y := 2"},
            "Hauptprogramm@0: S(x := 1)@0; H(wiederhole 2 mal)@1{W(x = 1)@2{S(y := 2)@3|}}",
            3,
            12,
            "Programmende war erreicht, obwohl noch ein *wiederhole, *solange oder *wenn gefehlt hat."},
        TErrorCase{"MissingDann",
                   {"a := 1", "wenn a > 0", "  a := 2", "*wenn"},
                   "Hauptprogramm@0: S(a := 1)@0; W(a > 0)@1{|}",
                   2,
                   3,
                   "dann erwartet."},
        TErrorCase{"WrongEnd",
                   {"solange a tue", "  b := 1", "*wiederhole", "c := 2"},
                   "Hauptprogramm@0: H(solange a)@0{S(b := 1)@1}",
                   2,
                   1,
                   "*wiederhole gefunden, ohne dass ein entsprechender Befehl wiederhole vorliegt."},
        TErrorCase{"StraySonst",
                   {"x := 1", "sonst"},
                   "Hauptprogramm@0: S(x := 1)@0",
                   1,
                   1,
                   "sonst ohne wenn gefunden."},
        TErrorCase{"FootWithoutCondition",
                   {"wiederhole", "x := 1", "*wiederhole", "y := 2"},
                   "Hauptprogramm@0: F()@0{S(x := 1)@1}",
                   3,
                   1,
                   "bis erwartet."},
        TErrorCase{"CountWithoutMal",
                   {"wiederhole 3", "x := 1", "*wiederhole"},
                   "Hauptprogramm@0: H()@0{}",
                   1,
                   1,
                   "mal erwartet."},
        TErrorCase{"NotAStatement",
                   {"x := 1", "3 := x"},
                   "Hauptprogramm@0: S(x := 1)@0",
                   1,
                   1,
                   "Erwarte Variablendeklaration oder Anweisung."},
        TErrorCase{"MethodInsideLoop",
                   {"wiederhole immer", "methode m", "ende", "*wiederhole"},
                   "Hauptprogramm@0: H(wiederhole immer)@0{}",
                   1,
                   1,
                   std::string("Methoden dürfen nicht innerhalb von Wiederholungen/Bedingungen stehen."_cp)},
        TErrorCase{"MethodWithoutEnde",
                   {"x := 1", "methode m", "  y := 1"},
                   "Hauptprogramm@0: S(x := 1)@0",
                   2,
                   10,
                   "Die Methode m muss mit Ende abgechlossen werden."},
        TErrorCase{"EndeInMain",
                   {"x := 1", "ende"},
                   "Hauptprogramm@0: S(x := 1)@0",
                   1,
                   1,
                   "Ende ohne Methode gefunden."}),
    [](const testing::TestParamInfo<TErrorCase>& info) { return std::string(info.param.Name); });

TEST(Structogram, MethodBodyUpToTheFaultIsKept) {
    const TStructogram result = BuildStructogram({"methode m", "  x := 1", "  wenn x dann", "ende"});
    ASSERT_TRUE(result.Error);
    // Ends the test before Diagrams[1] is read. The method has index 1 although it comes first in
    // the source, because the main program keeps index 0 even when it is empty.
    ASSERT_EQ(result.Diagrams.size(), 2U);
    // The choice still open when ende comes is kept with both branches empty, after the finished
    // statement.
    EXPECT_EQ(Dump(result.Diagrams[1]), "methode m@0: S(x := 1)@1; W(x)@2{|}");
    // The fault is reported at ende, not at the wenn that was left open.
    EXPECT_EQ(result.Error->Line, 3);
    EXPECT_EQ(result.Error->Message, "Vor Ende fehlt noch ein *wiederhole, *solange, *wenn oder *für."_cp);
}

TEST(Structogram, EmptyProgramIsAnEmptyMainDiagram) {
    const TStructogram result = BuildStructogram({});
    EXPECT_FALSE(result.Error);
    // Even without a source line there is one diagram, so callers may take the first one without
    // asking.
    ASSERT_EQ(result.Diagrams.size(), 1U);
    EXPECT_TRUE(result.Diagrams[0].Body.empty());
}

TEST(Structogram, DeepNestingStopsWithAMessage) {
    // A thousand loops are opened and none is closed. The expected message speaks of the depth and
    // not of a missing *wiederhole, so reading must stop at a limit on the way in, before the end
    // of the source. Such a limit keeps nested blocks from using up the call stack.
    std::vector<std::string> lines(1000, "wiederhole immer");
    const TStructogram result = BuildStructogram(lines);
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Message, "Die Blöcke sind zu tief geschachtelt."_cp);
}

} // namespace
} // namespace qor
