// Completion in the real editor: keys typed into TSHControl, proposals from its own background check,
// Enter inserting as one undo step, and every way the list closes.
#include "../syntaxcheck/FakeMainThread.h"
#include "base/UFehler.h"
#include "editor/UFCodeComplete.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qor {
namespace {

// Types into a real TSHControl whose edits are checked in the background, and watches the list
// that TEditorCompletion opens from the result. Most tests first type three declarations and wait
// for the check, because without a published result there is nothing to propose. After that the
// keys go to the editor alone, the link lets the open list take the ones meant for it, and the
// tests read the list, the line at the caret and the undo count.
class EditorCompletionTest : public ::testing::Test {
protected:
    EditorCompletionTest() {
        editor_.CreateSyntaxcheck(errors_, mainThread_.Dispatcher());
        editor_.SetHighlightHook(FormatProgramLine);
    }

    // Characters as the widget hands them over; "\r" is Enter.
    void Type(std::string_view text) {
        for (char c : text)
            editor_.KeyPress(static_cast<unsigned char>(c));
    }
    void Key(std::int32_t key, int times = 1) {
        for (int i = 0; i < times; ++i)
            editor_.KeyDown(key, {});
    }
    // Lets the check thread finish the passes the edits asked for.
    void FinishCheck() {
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // line.
        ASSERT_TRUE(mainThread_.ServeUntil([&] { return editor_.Syntaxcheck()->Idle(); }));
        ASSERT_NE(editor_.Syntaxcheck()->PublishedSpace(), nullptr);
    }
    // A program that declares r, f and t, checked, the caret on a new empty last line.
    void Declare() {
        Type("r: Rechteck\rf: Fenster\rt: Turtle\r");
        FinishCheck();
    }
    std::string CaretLineText() { return editor_.Lines().Text(editor_.CaretLine()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TVorschlag* p : popup_.Logic().Items())
            names.push_back(p->Name);
        return names;
    }
    bool Shown() const { return popup_.Logic().CompletionShown(); }

    TFehlerVerwaltung errors_;
    test::TFakeMainThread mainThread_;
    TSHControl editor_;
    TFCodeComplete popup_;
    // Declared last because it is built from editor_ and popup_, and so destroyed first, while
    // both still exist.
    TEditorCompletion link_{editor_, popup_, nullptr};
};

TEST_F(EditorCompletionTest, DotOpensNarrowsAndEnterInsertsTheFirstAsOneUndoStep) {
    Declare();
    Type("r.");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Names().front(), "sichtbar");
    Type("bR");
    EXPECT_EQ(Names(), (std::vector<std::string>{"breite", "breiteSetzen"}));
    const std::int32_t undoBefore = editor_.UndoCount();
    Type("\r");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(CaretLineText(), "r.breite");
    // The typed "bR" is replaced, not added to: 2 characters of "r." and 6 of "breite".
    EXPECT_EQ(editor_.CaretCol(), 8);
    EXPECT_EQ(editor_.Lines().Count(), 4) << "Enter inserted instead of splitting the line";
    EXPECT_EQ(editor_.UndoCount(), undoBefore + 1);
    editor_.UndoEdit();
    EXPECT_EQ(CaretLineText(), "r.bR");
}

TEST_F(EditorCompletionTest, TypingAfterAnAcceptedProposalIsAnUndoStepOfItsOwn) {
    Declare();
    Type("r.bR");
    ASSERT_TRUE(Shown());
    // The first character accepts the proposal, the rest is a typing run of its own. Two undos
    // therefore step back from "r.breite := 3" to "r.breite" and then to the typed "r.bR".
    Type("\r := 3");
    EXPECT_EQ(CaretLineText(), "r.breite := 3");
    editor_.UndoEdit();
    EXPECT_EQ(CaretLineText(), "r.breite");
    editor_.UndoEdit();
    EXPECT_EQ(CaretLineText(), "r.bR");
}

TEST_F(EditorCompletionTest, NothingOpensWithoutAFinishedCheck) {
    // No check is created for this editor, so there is nothing to propose from; the text itself
    // still goes in.
    TSHControl unchecked;
    TFCodeComplete popup;
    TEditorCompletion link(unchecked, popup, nullptr);
    for (char c : std::string("r: Rechteck\rr."))
        unchecked.KeyPress(static_cast<unsigned char>(c));
    EXPECT_FALSE(popup.Logic().CompletionShown());
    EXPECT_EQ(unchecked.Lines().Text(1), "r.");
}

TEST_F(EditorCompletionTest, MethodsInsertTheirBracketAndTheIdentifiersRestIsReplaced) {
    Declare();
    struct TCase {
        const char* name;
        const char* typed;
        int lefts; // caret moves left before Tab opens the list
        const char* more;
        std::string line;
    } cases[] = {
        {"WithParameters", "r.versch", 0, "", "r.verschieben("},
        {"WithoutParameters", "f.gitterei", 0, "", "f.gitterein()"},
        {"RestOfIdentifierReplaced", "r.xyz := 1", 8, "br", "r.breite := 1"},
    };
    for (const TCase& c : cases) {
        Type(c.typed);
        // After "r.xyz := 1" the caret stands at column 10; 8 steps left put it at 2, right behind
        // the dot. Typing "br" makes "r.brxyz := 1", and Enter replaces "br" together with the
        // "xyz" after the caret.
        if (c.lefts > 0) {
            Key(KeyArrowLeft, c.lefts);
            Key(KeyTab);
            Type(c.more);
        }
        ASSERT_TRUE(Shown()) << c.name;
        Type("\r");
        EXPECT_EQ(CaretLineText(), c.line) << c.name;
        // The list is closed by now, so this Enter splits the line and the next case starts on a
        // line of its own.
        Type("\r");
    }
}

TEST_F(EditorCompletionTest, ColonOpensTheTypesOnlyInAnUnindentedLine) {
    Declare();
    Type("x:");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Names().front(), "RECHTECK");
    EXPECT_EQ(Names().back(), "String");
    Type("qu\r");
    EXPECT_EQ(CaretLineText(), "x:QUADRAT");
    // The first Enter only ends the line, since the list closed with the accepted type. The loop
    // head then indents the line below by 3, and the same colon opens nothing there.
    Type("\rwiederhole 3 mal\ry:");
    EXPECT_EQ(CaretLineText(), "   y:");
    EXPECT_FALSE(Shown());
}

TEST_F(EditorCompletionTest, BlankClosesAndBackspaceToTheDotShowsAll) {
    Declare();
    Type("r.br");
    Type(" ");
    EXPECT_FALSE(Shown());
    editor_.KeyPress(KeyBackspace);
    EXPECT_TRUE(Shown()) << "back in the word, the list opens for it";
    EXPECT_EQ(Names(), (std::vector<std::string>{"breite", "breiteSetzen"}));
    editor_.KeyPress(KeyBackspace);
    editor_.KeyPress(KeyBackspace);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(CaretLineText(), "r.");
    EXPECT_EQ(Names().size(), popup_.Logic().MemberProposals().size());
}

TEST_F(EditorCompletionTest, UpAndDownStopAtTheEnds) {
    Declare();
    Type("r.br");
    Key(KeyArrowUp);
    EXPECT_EQ(popup_.Logic().Selected(), 0);
    // Two proposals match "br", so index 1 is the last one and the second and third step have
    // nowhere to go.
    Key(KeyArrowDown, 3);
    EXPECT_EQ(popup_.Logic().Selected(), 1);
    EXPECT_EQ(editor_.CaretLine(), 3) << "the caret stays while the list is open";
    Type("\r");
    EXPECT_EQ(CaretLineText(), "r.breiteSetzen(");
}

// The list stays open over a save (F2 leaves the editor its focus); a click into it afterwards is a
// change the close question must know of.
TEST_F(EditorCompletionTest, AClickAfterASaveMarksTheProgramChanged) {
    Declare();
    Type("r.");
    ASSERT_TRUE(Shown());
    // Stands for the save. Without it the typing above would already have set Modified, and the
    // last check would prove nothing about the click.
    editor_.Lines().SetModified(false);
    popup_.Logic().ItemClicked(1);
    EXPECT_EQ(CaretLineText(), "r.links");
    EXPECT_TRUE(editor_.Lines().Modified());
}

TEST_F(EditorCompletionTest, EveryWayOfClosing) {
    Declare();
    struct TCase {
        const char* name;
        std::function<void(TSHControl&)> action;
    } cases[] = {
        {"Escape", [](TSHControl& e) { e.KeyDown(KeyEscape, {}); }},
        {"PageUp", [](TSHControl& e) { e.KeyDown(KeyPageUp, {}); }},
        {"PageDown", [](TSHControl& e) { e.KeyDown(KeyPageDown, {}); }},
        {"Home", [](TSHControl& e) { e.KeyDown(KeyHome, {}); }},
        {"End", [](TSHControl& e) { e.KeyDown(KeyEnd, {}); }},
        {"LeftOfTheWord", [](TSHControl& e) { e.KeyDown(KeyArrowLeft, {}), e.KeyDown(KeyArrowLeft, {}); }},
        {"PastTheLineEnd", [](TSHControl& e) { e.KeyDown(KeyArrowRight, {}); }},
        {"FocusLost", [](TSHControl& e) { e.FocusOut(); }},
        {"ClickIntoTheEditor", [](TSHControl& e) { e.MouseDown(TMouseButton::Left, {}, 100, 10); }},
        {"NothingMatches", [](TSHControl& e) { e.KeyPress('q'); }},
    };
    for (const TCase& c : cases) {
        Type("r.");
        ASSERT_TRUE(Shown()) << c.name;
        c.action(editor_);
        EXPECT_FALSE(Shown()) << c.name;
        EXPECT_FALSE(popup_.isVisible()) << c.name;
        // Some actions move the caret away, PageUp for one, so it goes back to the end of the last
        // line before Enter opens a fresh one. That needs the list closed: with it open, Enter
        // would insert a proposal.
        editor_.SetCaret(editor_.Lines().Count() - 1, 0);
        Key(KeyEnd);
        Type("\r");
    }
}

TEST_F(EditorCompletionTest, ADotInTheOpenListStartsTheNextChain) {
    Declare();
    Type("r.randfarbe");
    ASSERT_TRUE(Shown());
    Type(".");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup_.Logic().Path(), (std::vector<std::string>{"r", "randfarbe"}));
    // Counts from 1: "r.randfarbe." has 12 characters, and the next one typed would be the 13th.
    EXPECT_EQ(popup_.Logic().CompletionStart(), 13);
}

} // namespace
} // namespace qor
