// The texts of the variables view: which variables, in which order, with which style bytes.
#include "../runtime/TestObjects.h"
#include "InterpreterFixture.h"
#include "classes/UFarbe.h"
#include "classes/UKlassen.h"
#include "interpreter/UVariablenText.h"

namespace qor::test {
namespace {

// Makes view texts comparable with the UTF-8 literals of this file: the texts are in code page
// 1252, where the "ü" of "grün" is a single byte.
std::vector<std::string> Plain(const std::vector<std::string>& texts) {
    std::vector<std::string> plain;
    for (const auto& text : texts)
        plain.push_back(Cp1252ToUtf8(WithoutStyleBytes(text)));
    return plain;
}

TEST(VariablenText, ShowsTheRunningMethodFirstThenPlainGlobalsThenObjects) {
    // The seventh step is "l := p": three in the main program, two in aussen, two in innen. The a
    // and la of the waiting aussen are left out, and f follows g although it was declared first.
    TProgramRun run("f: Farbe\ng: Integer\naussen(2)\n"
                    "methode aussen(a: Integer)\n  la: Integer\n  innen(3)\nende\n"
                    "methode innen(p: Integer)\n  l: Real\n  l := p\nende");
    // Stop inside innen, after l := p.
    run.Run(7);
    EXPECT_EQ(Plain(VariablesViewTexts(run.Interpreter().VarSpace())),
              (std::vector<std::string>{"p = 3", "l = 3", "g = 0", "f = (rot = 0,grün = 0,blau = 0)"}));
}

// Building the texts uses up the change marks, even through a const space, so an extra call in
// between would lose the red. A fresh declaration counts as a change too. In "\0035" the octal
// escape ends after three digits and the 5 is text.
TEST(VariablenText, MarksAValueRedOnceAfterEachChange) {
    TProgramRun run("x: Integer\ny: String\nx := 5");
    run.Run();
    const TVarSpace& space = run.Interpreter().VarSpace();
    EXPECT_EQ(VariablesViewTexts(space), (std::vector<std::string>{"\1x\2 = \0035\4", "\1y\2 = \3''\4"}));
    EXPECT_EQ(VariablesViewTexts(space), (std::vector<std::string>{"\1x\2 = 5", "\1y\2 = ''"}));
}

TEST(VariablenText, ShowsObjectsWithTheirVisibleAttributes) {
    TVarSpace space(&MakeColourConstant);
    auto probe = std::make_unique<TProbe>("p", false, nullptr);
    probe->RegisterObjectAttribute("farbe", kIdFarbe, CreateFarbe("farbe", probe.get(), 1, 2, 3));
    probe->Hoehe->Hidden = true;
    probe->Rot->Value.SetInteger(7);
    // With the mark cleared, the 7 is expected without the bytes \3 and \4 around it. The hidden
    // attribute drops out, and the nested colour shows only its name.
    probe->Rot->Value.Changed = false;
    space.DeclareObject("P", std::move(probe));
    EXPECT_EQ(VariablesViewTexts(space), (std::vector<std::string>{"\1p\2 = (\1rot\2 = 7,\1farbe\2)"}));
}

TEST(VariablenText, LeavesOutBuiltinsMethodsAndTheDefaultWindow) {
    TVarSpace space(&MakeColourConstant);
    space.DeclareObject("", CreateFarbe("", nullptr, 0, 0, 0), true);
    space.DeclareMethode("m", TMethode::CreateUserMethod(1));
    // The space is not empty here: an object and a method were declared in it, and neither may
    // produce a text.
    EXPECT_TRUE(VariablesViewTexts(space).empty());
}

// Only the bytes 1 to 4 are style bytes; a 5 inside a value belongs to the text and stays.
TEST(VariablenText, WithoutStyleBytesKeepsEverythingElse) {
    EXPECT_EQ(WithoutStyleBytes("\1a\2 = \3'x\5y'\4"), "a = 'x\5y'");
}

} // namespace
} // namespace qor::test
