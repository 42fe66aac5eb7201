// Code completion without a window: what opens after "name." and after "x:", how typing narrows and
// closes the list, the selection, and what Enter hands the editor to insert.
#include "editor/UCodeComplete.h"

#include "FakeCompletionEditor.h"

#include "../syntaxcheck/FakeMainThread.h"
#include "base/UCp1252.h"
#include "base/UFehler.h"
#include "runtime/UObjekt.h"
#include "syntaxcheck/USyntaxcheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qor {
namespace {

using testing::TFakeEditor;
using testing::TFakeView;

// A published space as the check leaves it: the built-ins and the program's variables.
class CodeCompleteTest : public ::testing::Test {
protected:
    // The space is handed over as a callback and not as a pointer, so each lookup sees what space_
    // holds at that moment. Tests can therefore publish, replace or reset it without attaching
    // again.
    CodeCompleteTest() : editor_(completion_) {
        completion_.SetView(&view_);
        completion_.Attach([this] { return space_.get(); }, &editor_);
    }

    // Replaces the whole space, so earlier declarations are gone. The two Declare helpers
    // dereference space_ and need a Publish before them.
    void Publish() { space_ = CreateVarSpace(); }
    void DeclareObject(std::string_view name, std::string_view className) {
        space_->DeclareObject(name, factory_.CreateObject(className, name, nullptr));
    }
    void DeclareInteger(std::string_view name) {
        auto value = TVariant::CreateEmpty();
        value->SetInteger(0);
        space_->Declare(name, std::move(value), false, false);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TVorschlag* p : completion_.Items()) names.push_back(p->Name);
        return names;
    }
    // Builds the expected list from the class's prototype: attributes first, then methods, each in
    // the prototype's order and without the hidden ones. The class name must be known to the
    // factory, since the prototype is used unchecked.
    std::vector<std::string> VisibleMembers(std::string_view className) const {
        std::vector<std::string> names;
        const TObjekt* prototype = factory_.FindPrototype(className);
        for (const auto& a : prototype->Attributes())
            if (!a->Hidden) names.push_back(a->Name);
        for (const auto& m : prototype->Methods())
            if (!m->Hidden) names.push_back(m->Name);
        return names;
    }
    // Returns null when the open list has no such name, so callers have to check before they read
    // the proposal.
    const TVorschlag* Item(std::string_view name) const {
        for (const TVorschlag* p : completion_.Items())
            if (p->Name == name) return p;
        return nullptr;
    }

    // Declared first and so destroyed last: the objects in space_ were created by this factory and
    // go before it. completion_ likewise has to precede editor_, whose constructor takes it.
    TKlassenFabrik factory_;
    std::unique_ptr<TVarSpace> space_;
    TCodeComplete completion_;
    TFakeView view_;
    TFakeEditor editor_;
};

TEST_F(CodeCompleteTest, DotAfterADeclaredRectangleListsItsVisibleMembers) {
    Publish();
    DeclareObject("r", "Rechteck");
    editor_.SetLine("   r", 2);
    editor_.Type(".");
    ASSERT_TRUE(completion_.CompletionShown());
    EXPECT_TRUE(view_.shown);
    // The start counts columns from 1. In "   r." the dot is column 5, so the word to complete
    // begins at column 6.
    EXPECT_EQ(completion_.CompletionStart(), 6);
    EXPECT_EQ(completion_.Path(), std::vector<std::string>{"r"});
    EXPECT_EQ(Names(), VisibleMembers("Rechteck"));
    EXPECT_EQ(completion_.Selected(), 0);
    // Under the caret row (2), at the word's start: 34 + 6 * 8 + 1, 3 * 17 + 3 + 1.
    ASSERT_EQ(view_.places.size(), 1u);
    EXPECT_EQ(view_.places[0], std::make_pair(83, 55));
}

TEST_F(CodeCompleteTest, TypingNarrowsIgnoringLetterCaseAndEnterInsertsTheFirst) {
    Publish();
    DeclareObject("r", "Rechteck");
    editor_.SetLine("r");
    editor_.Type(".B");
    EXPECT_EQ(Names(), (std::vector<std::string>{"breite", "breiteSetzen"}));
    editor_.Type("r");
    // The filter keeps the letters as typed; letter case is ignored when it is compared with the
    // names.
    EXPECT_EQ(completion_.Filter(), "Br");
    EXPECT_EQ(Names(), (std::vector<std::string>{"breite", "breiteSetzen"}));
    completion_.AcceptProposal();
    EXPECT_FALSE(completion_.CompletionShown());
    EXPECT_FALSE(view_.shown);
    // The editor receives the text and the column where the typed word starts. In "r.Br" that is
    // column 3, so the insertion can replace "Br" and leave "r." alone.
    EXPECT_EQ(editor_.accepted, (std::vector<std::pair<std::string, std::int32_t>>{{"breite", 3}}));
}

TEST_F(CodeCompleteTest, NothingOpensBeforeTheFirstCheckOrForWhatIsNoObject) {
    struct TCase {
        const char* name;
        bool published;
        const char* line; // typed after an empty line
    } cases[] = {
        {"NoCheckYet", false, "r."},
        {"UnknownName", true, "q."},
        {"IntegerVariable", true, "n."},
        {"IntegerAttribute", true, "r.links."},
        {"UnknownAttribute", true, "r.foo."},
        {"NameStartsWithDigit", true, "1r."},
        {"EmptyName", true, "r.."},
        {"DotAlone", true, "."},
        {"AfterBlank", true, "r ."},
    };
    // The state is checked after the whole line. In "r.links." and "r.." the first dot follows a
    // declared object, so these cases also require that a list opened on the way is closed again.
    for (const TCase& c : cases) {
        // Every case begins without a space; a published one then holds r and n besides the
        // built-ins, with nothing left from the case before.
        space_.reset();
        if (c.published) {
            Publish();
            DeclareObject("r", "Rechteck");
            DeclareInteger("n");
        }
        editor_.SetLine("");
        editor_.Type(c.line);
        EXPECT_FALSE(completion_.CompletionShown()) << c.name;
        EXPECT_FALSE(view_.shown) << c.name;
    }
}

TEST_F(CodeCompleteTest, AChainOfObjectAttributesListsTheLastObjectsMembers) {
    Publish();
    DeclareObject("r", "Rechteck");
    // The path starts after the blank, so "wenn" is no part of it. From r the lookup goes on to
    // the object attribute randfarbe, and the members of that object's class are listed.
    editor_.SetLine("wenn r.randfarbe");
    editor_.Type(".");
    ASSERT_TRUE(completion_.CompletionShown());
    EXPECT_EQ(completion_.Path(), (std::vector<std::string>{"r", "randfarbe"}));
    EXPECT_EQ(Names(), VisibleMembers("Farbe"));
}

TEST_F(CodeCompleteTest, DescriptionsGiveTypesParametersAndResults) {
    Publish();
    DeclareObject("r", "Rechteck");
    DeclareObject("t", "Turtle");
    DeclareObject("f", "Fenster");
    // An attribute is described by its type, with an object attribute showing its class name. A
    // method shows its parameters in brackets, "( )" with a blank when it has none, and a result
    // type after a colon.
    struct TCase {
        const char* line;
        const char* name;
        std::uint8_t kind;
        std::string description;
    } cases[] = {
        {"r.", "sichtbar", ProposalAttribute, "Boolean"},
        {"r.", "links", ProposalAttribute, "Integer"},
        {"r.", "randfarbe", ProposalAttribute, "FARBE"},
        {"r.", "verschieben", ProposalMethod, "(x-Verschiebung: Integer,y-Verschiebung: Integer)"},
        {"r.", "randfarbeSetzen", ProposalMethod, "(randfarbe: FARBE)"},
        {"f.", "gitterein", ProposalMethod, "( )"},
        {"t.", "aufPunkt", ProposalMethod, "( ):Boolean"},
    };
    for (const TCase& c : cases) {
        editor_.SetLine("");
        editor_.Type(c.line);
        const TVorschlag* item = Item(c.name);
        // An assertion and not an expectation, because the next lines dereference the item.
        ASSERT_NE(item, nullptr) << c.line << c.name;
        EXPECT_EQ(item->ProposalKind, c.kind) << c.name;
        EXPECT_EQ(item->Description, c.description) << c.name;
    }
}

TEST_F(CodeCompleteTest, MethodDescriptionsOfTheListsFormat) {
    // The descriptions are made from the method alone, so no space is published and no list is
    // open here.
    auto withTwo = TMethode::CreateClassMethod("m", 0, ValueKind::NoValue, 1, nullptr);
    withTwo->AddParameter("x", ValueKind::Integer, 0).AddParameter("y", ValueKind::Integer, 0);
    auto none = TMethode::CreateClassMethod("m", 0, ValueKind::NoValue, 1, nullptr);
    auto result = TMethode::CreateClassMethod("m", 0, ValueKind::Integer, 1, nullptr);
    auto unknownClass = TMethode::CreateClassMethod("m", 0, ValueKind::NoValue, 1, nullptr);
    // No class has the number 9999, so the type stays empty after the colon and the result is "(o:
    // )" instead of a failure.
    unknownClass->AddParameter("o", ValueKind::Objekt, 9999);
    EXPECT_EQ(completion_.MethodDescription(*withTwo), "(x: Integer,y: Integer)");
    EXPECT_EQ(completion_.MethodDescription(*none), "( )");
    EXPECT_EQ(completion_.MethodDescription(*result), "( ):Integer");
    EXPECT_EQ(completion_.MethodDescription(*unknownClass), "(o: )");
}

TEST_F(CodeCompleteTest, InsertionOfAMethodOpensOrClosesTheBrackets) {
    Publish();
    DeclareObject("r", "Rechteck");
    DeclareObject("f", "Fenster");
    // A method with parameters ends in an open bracket, ready for the arguments; one without gets
    // both brackets; an attribute is inserted bare. Each typed part narrows the list until the
    // wanted name comes first, because the insertion is taken from the selected entry.
    struct TCase {
        const char* typed;
        std::string insertion;
    } cases[] = {{"r.versch", "verschieben("}, {"f.gitterei", "gitterein()"}, {"r.lin", "links"}};
    for (const TCase& c : cases) {
        // The fake editor collects what it accepts, so the previous case has to be cleared before
        // comparing with a single entry.
        editor_.accepted.clear();
        editor_.SetLine("");
        editor_.Type(c.typed);
        EXPECT_EQ(completion_.GetInsertion(), c.insertion) << c.typed;
        completion_.AcceptProposal();
        EXPECT_EQ(editor_.accepted, (std::vector<std::pair<std::string, std::int32_t>>{{c.insertion, 3}}));
    }
}

TEST_F(CodeCompleteTest, ColonInAnUnindentedDeclarationListsClassesThenTypes) {
    Publish();
    DeclareObject("r", "Rechteck");
    // The name with umlauts is written in single-byte characters. Its literal is split in two
    // because the "e" after \xDF would otherwise be read as a further hexadecimal digit.
    struct TCase {
        const char* line;
        bool opens;
    } cases[] = {
        {"x:", true},       {"x,y:", true},   {"gr\xF6\xDF"
                                               "e:",
                                               true},
        {"   x:", false},   {"x :", false},   {"r:", false}, // indented, a blank, r is declared
        {"x.y:", false},
    };
    for (const TCase& c : cases) {
        editor_.SetLine("");
        editor_.Type(c.line);
        EXPECT_EQ(completion_.CompletionShown(), c.opens) << c.line;
    }
    editor_.SetLine("");
    editor_.Type("x:");
    // The classes come in the factory's order, followed by the five basic types in a fixed order.
    std::vector<std::string> expected;
    for (const auto& prototype : factory_.Prototypes()) expected.push_back(prototype->Name());
    for (const char* type : {"Boolean", "Integer", "Real", "Char", "String"}) expected.push_back(type);
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(completion_.Items().front()->ProposalKind, ProposalClass);
    EXPECT_EQ(completion_.Items().back()->ProposalKind, ProposalBasicType);
    editor_.Type("re");
    // Both names match "re" regardless of letter case. The class stands before the type, so
    // RECHTECK is the selected entry and the one inserted.
    EXPECT_EQ(Names(), (std::vector<std::string>{"RECHTECK", "Real"}));
    EXPECT_EQ(completion_.GetInsertion(), "RECHTECK");

    // Classes and basic types do not depend on the program's variables, yet the colon opens
    // nothing while there is no space.
    space_.reset();
    editor_.SetLine("");
    editor_.Type("x:");
    EXPECT_FALSE(completion_.CompletionShown()) << "no list before the first check";
}

TEST_F(CodeCompleteTest, BlankClosesBackspaceToTheDotShowsAllAgain) {
    Publish();
    DeclareObject("r", "Rechteck");
    editor_.SetLine("r");
    editor_.Type(".br");
    ASSERT_EQ(Names().size(), 2u);
    // One backspace shortens the filter from "br" to "b", which matches the same two names. The
    // second empties it; the caret is then still right of the dot, so the list stays open and
    // shows everything.
    editor_.Backspace();
    EXPECT_EQ(Names(), (std::vector<std::string>{"breite", "breiteSetzen"}));
    editor_.Backspace();
    EXPECT_TRUE(completion_.CompletionShown());
    EXPECT_EQ(Names(), VisibleMembers("Rechteck"));
    // The blank ends the word, so the list closes although "links" itself matched.
    editor_.Type("links ");
    EXPECT_FALSE(completion_.CompletionShown());
    EXPECT_FALSE(view_.shown);
}

TEST_F(CodeCompleteTest, ClosesWhenNothingMatchesOrTheCaretLeavesTheWord) {
    Publish();
    DeclareObject("r", "Rechteck");
    editor_.SetLine("r");
    editor_.Type(".xyz");
    EXPECT_FALSE(completion_.CompletionShown()) << "no name starts with x";

    // With ".li" typed the line is "x := r.li". Caret positions count from 0, unlike
    // CompletionStart: the dot is at 6, the "l" at 7 and the "i" at 8.
    editor_.SetLine("x := r");
    editor_.Type(".li");
    ASSERT_TRUE(completion_.CompletionShown());
    editor_.MoveCaret(8); // between "l" and "i": the filter is what lies left of the caret
    EXPECT_EQ(Names(), (std::vector<std::string>{"links", "linksObenSetzen", "linksSetzen"}));
    editor_.MoveCaret(7); // right after the "."
    EXPECT_TRUE(completion_.CompletionShown());
    EXPECT_EQ(Names(), VisibleMembers("Rechteck"));
    editor_.MoveCaret(6); // left of the "."
    EXPECT_FALSE(completion_.CompletionShown());
}

TEST_F(CodeCompleteTest, UpAtTheTopAndDownAtTheBottomChangeNothing) {
    Publish();
    DeclareObject("r", "Rechteck");
    editor_.SetLine("r");
    // "br" leaves two entries, so 0 is the top and 1 the bottom; the selection stops at both ends
    // and does not wrap round.
    editor_.Type(".br");
    EXPECT_EQ(completion_.Selected(), 0);
    completion_.SelectPrevious();
    EXPECT_EQ(completion_.Selected(), 0);
    completion_.SelectNext();
    EXPECT_EQ(completion_.Selected(), 1);
    // The insertion follows the selection: the second entry is a method with a parameter and
    // brings its open bracket.
    EXPECT_EQ(completion_.GetInsertion(), "breiteSetzen(");
    completion_.SelectNext();
    EXPECT_EQ(completion_.Selected(), 1);
    completion_.SelectPrevious();
    EXPECT_EQ(completion_.GetInsertion(), "breite");
}

TEST_F(CodeCompleteTest, AClickAcceptsUnlessACharacterWasJustTypedIntoThePopup) {
    Publish();
    DeclareObject("r", "Rechteck");
    editor_.SetLine("r");
    editor_.Type(".br");
    // Stands for a character typed into the popup. The click that follows is taken as a result of
    // that key: it accepts nothing and just resets the flag, so the next click counts again.
    completion_.SetKeyPressed(true);
    completion_.ItemClicked(1);
    EXPECT_TRUE(editor_.accepted.empty());
    EXPECT_FALSE(completion_.KeyPressed());
    completion_.ItemClicked(1);
    // Index 1 is the second entry of the narrowed list, breiteSetzen, even though entry 0 is still
    // selected.
    EXPECT_EQ(editor_.accepted, (std::vector<std::pair<std::string, std::int32_t>>{{"breiteSetzen(", 3}}));
    EXPECT_FALSE(completion_.CompletionShown());
}

TEST_F(CodeCompleteTest, ThePopupGoesUnderTheCaretRowOfTheScrolledView) {
    Publish();
    DeclareObject("r", "Rechteck");
    // The scroll position has to be set before the dot is typed, because the popup is placed when
    // the list opens.
    editor_.leftCol = 2;
    editor_.topLine = 5;
    editor_.SetLine("    r", 7);
    editor_.Type(".");
    // Opening the list places the popup once.
    ASSERT_EQ(view_.places.size(), 1u);
    // x = 34 + (7 - 2) * 8 + 1, y = (2 + 1) * 17 + 3 + 1.
    EXPECT_EQ(view_.places[0], std::make_pair(75, 55));
}

// With the real background check: the declarations of the program as of its last finished pass.
TEST(CodeCompleteWithCheckTest, MembersComeFromTheLastFinishedCheck) {
    TTextModel lines;
    lines.Add("r: Rechteck");
    lines.Add("r");
    TFehlerVerwaltung errors;
    test::TFakeMainThread mainThread;
    TSyntaxcheck check(lines, errors, mainThread.Dispatcher());
    TCodeComplete completion;
    struct TLineEditor : TCompletionEditor {
        const TTextModel* lines = nullptr;
        const TTextModel& Lines() const override { return *lines; }
        std::int32_t CaretLine() const override { return 1; }
        std::int32_t CaretCol() const override { return static_cast<std::int32_t>(lines->Text(1).size()); }
        void AcceptProposal(std::string_view, std::int32_t) override {}
        std::int32_t LeftMargin() const override { return 34; }
        std::int32_t TopMargin() const override { return 3; }
        std::int32_t LeftCol() const override { return 0; }
        std::int32_t CharWidth() const override { return 8; }
        std::int32_t LineHeight() const override { return 16; }
        std::int32_t LineSpacing() const override { return 1; }
        std::int32_t CaretRow() const override { return 1; }
    } editor;
    // A local struct cannot reach the test's variables by itself, so the text model is handed to
    // it as a pointer. This must happen before the completion asks for a line.
    editor.lines = &lines;
    // The check is asked for its space on every lookup, so a pass that finishes later is seen
    // without attaching again.
    completion.Attach([&check] { return check.PublishedSpace(); }, &editor);

    lines.SetText(1, "r.");
    // No fake editor types here, so the test itself reports the edit after changing the line.
    completion.CompletionAfterEdit();
    EXPECT_FALSE(completion.CompletionShown()) << "before the first check has finished";

    check.RequestCheck();
    // The test's thread plays the main thread and has to serve what the check dispatches to it
    // while waiting. Besides idleness, at least one finished pass is required, since that is what
    // publishes a space.
    ASSERT_TRUE(mainThread.ServeUntil([&] { return check.Passes() > 0 && check.Idle(); }));
    // The text is the same as before; the list opens now because the space with r has been
    // published.
    completion.CompletionAfterEdit();
    ASSERT_TRUE(completion.CompletionShown());
    EXPECT_EQ(completion.Items().front()->Name, "sichtbar");
}

} // namespace
} // namespace qor
