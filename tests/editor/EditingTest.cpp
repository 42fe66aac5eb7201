// Key sequences on the editor's logic and what they leave: lines, caret, selection, Modified and the
// undo and redo counts.
#include "EditorTestHost.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Plays a table of key sequences against a real editor on an in-memory window and compares the
// whole state they leave. Each row gives the starting lines, caret and selection, a list of
// actions and the expected result. The one test body builds a fresh TEditorFixture, sets caret and
// selection, plays the actions in order and checks only after the last of them, so a step in
// between is pinned only through what it leads to. Cursor and editing keys go in through KeyDown,
// characters and control codes through KeyPress.
enum class TAct { Key, Chars, Undo, Redo, Click, Paste };

// Kind decides which fields count: Code and Shift for Key, Text for Chars and Paste, Line and Col
// for Click, none for Undo and Redo. The helpers below fill it by position, so the order of the
// fields must stay.
struct TAction {
    TAct Kind;
    std::int32_t Code = 0;
    // The two flags are Shift and then Ctrl: the row ShiftDeleteCuts passes {true, false}, the row
    // for Ctrl+Insert {false, true}.
    TShiftState Shift{};
    std::string Text{};
    std::int32_t Line = 0;
    std::int32_t Col = 0;
};

TAction Key(std::int32_t code) {
    return {TAct::Key, code};
}
TAction ShiftKey(std::int32_t code) {
    return {TAct::Key, code, {true, false}};
}
TAction Chars(std::string text) {
    return {TAct::Chars, 0, {}, std::move(text)};
}
// For control codes: 8 is Backspace, 9 Tab, 13 Enter, 24 Ctrl+X. The code travels as a
// one-character text, so it reaches KeyPress like typed text and never KeyDown; the field Code
// stays 0.
TAction Char(std::int32_t code) {
    return {TAct::Chars, 0, {}, std::string(1, static_cast<char>(code))};
}
TAction Undo() {
    return {TAct::Undo};
}
TAction Redo() {
    return {TAct::Redo};
}
// A click into the text at a document place (the editor shows line 0 in row 0 here).
TAction Click(std::int32_t line, std::int32_t col) {
    return {TAct::Click, 0, {}, {}, line, col};
}
// Ctrl+V with this text on the clipboard.
TAction Paste(std::string text) {
    return {TAct::Paste, 0, {}, std::move(text)};
}

// End is the side that moves, so it may lie before the anchor: Shift+Left from column 2 gives {0,
// 2, 0, 1}. Equality compares all four numbers, so a backward selection differs from the same
// stretch selected forwards.
struct TSelection {
    std::int32_t AnchorLine, AnchorCol, EndLine, EndCol;
    friend bool operator==(const TSelection&, const TSelection&) = default;
};

struct TEditCase {
    const char* Name;
    std::vector<std::string> Lines;
    // Both count from 0, and column 3 of "abc" is the line end. The caret is set apart from the
    // selection and need not sit at its end.
    std::int32_t CaretLine, CaretCol;
    std::optional<TSelection> StartSelection;
    std::vector<TAction> Actions;
    std::vector<std::string> ExpectedLines;
    std::int32_t ExpectedLine, ExpectedCol;
    std::optional<TSelection> ExpectedSelection; // none: empty at the caret
    // Not a comparison with the starting text. It stays true after an undo back to the first
    // state, and Backspace at the start of the text, Delete at its end or a plain copy set it too;
    // moves, Tab and an undo with nothing to undo leave it false.
    bool ExpectedModified;
    // Counts entries, not presses of undo. Typing over a selection makes two, the removal and the
    // new text, and one undo takes back both: X over three lines expects 2 and 0, after Undo 0 and
    // 2, after Redo 2 and 0 again. A run of typed characters is one entry.
    std::int32_t ExpectedUndo, ExpectedRedo;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEditCase. Without it a failing row would be shown as a dump of its bytes.
void PrintTo(const TEditCase& c, std::ostream* os) {
    *os << c.Name;
}

class EditingTest : public ::testing::TestWithParam<TEditCase> {};

TEST_P(EditingTest, KeySequence) {
    const TEditCase& c = GetParam();
    TEditorFixture f(c.Lines);
    f.editor.SetCaret(c.CaretLine, c.CaretCol);
    if (c.StartSelection) {
        const TSelection& s = *c.StartSelection;
        f.editor.SetSelection(s.AnchorLine, s.AnchorCol, s.EndLine, s.EndCol);
    } else {
        // Puts the anchor at the caret, which the Shift rows build on: from column 1, Shift+End
        // expects {0, 1, 0, 3}.
        f.editor.SetSelection(c.CaretLine, c.CaretCol, c.CaretLine, c.CaretCol);
    }
    for (const TAction& a : c.Actions) {
        switch (a.Kind) {
        case TAct::Key: f.editor.KeyDown(a.Code, a.Shift); break;
        case TAct::Chars: f.Type(a.Text); break;
        case TAct::Undo: f.editor.UndoEdit(); break;
        case TAct::Redo: f.editor.RedoEdit(); break;
        case TAct::Click: {
            // Works back from the document place to pixels with the editor's own measures. The
            // extra 1 and 2 pixels put the point inside the cell instead of on its border. No
            // scroll offset is added, so this fits only an unscrolled text.
            const std::int32_t x = f.editor.LeftMargin() + a.Col * f.editor.CharWidth() + 1;
            const std::int32_t y = f.editor.TopMargin() + a.Line * f.editor.RowPitch() + 2;
            f.editor.MouseDown(TMouseButton::Left, {}, x, y);
            break;
        }
        case TAct::Paste:
            // The text has to be on the host before the key arrives, and it stays there for later
            // actions. The row for the empty clipboard sends Shift+Insert itself, because Paste
            // always stores a text, even if an empty one.
            f.host.clipboardText = a.Text;
            f.editor.KeyPress(22);
            break;
        }
    }
    EXPECT_EQ(f.Text(), c.ExpectedLines);
    EXPECT_EQ(f.editor.CaretLine(), c.ExpectedLine);
    EXPECT_EQ(f.editor.CaretCol(), c.ExpectedCol);
    const TSelection selection{f.editor.SelAnchorLine(), f.editor.SelAnchorCol(), f.editor.SelEndLine(),
                               f.editor.SelEndCol()};
    // A row without an expected selection still checks it: anchor and end must both have followed
    // the caret, so a selection left behind fails the row.
    EXPECT_EQ(selection, c.ExpectedSelection.value_or(
                             TSelection{c.ExpectedLine, c.ExpectedCol, c.ExpectedLine, c.ExpectedCol}));
    EXPECT_EQ(f.editor.Modified(), c.ExpectedModified);
    EXPECT_EQ(f.editor.UndoCount(), c.ExpectedUndo);
    EXPECT_EQ(f.editor.RedoCount(), c.ExpectedRedo);
}

// The loop head is 16 characters long, so column 16 is its end, and the line in the block is
// indented by 3, so column 3 is the first place behind its blanks. Must be defined before
// kEditCases, whose rows copy it at start-up in the order of definition.
const std::vector<std::string> kLoop = {"x: Integer", "wiederhole 3 mal", "   x := 1", "*wiederhole"};
// A block inside a block: the inner lines are indented by 6.
const std::vector<std::string> kNested = {"x: Integer",   "wiederhole 3 mal", "   wiederhole 2 mal",
                                          "      x := 1", "   *wiederhole",   "*wiederhole"};

// How a row runs, shown with AChangeAfterAnUndoneCutIsUndoneAlone: the paste turns "a" into "ap"
// and "q" with the caret at 1,1; Shift+Left selects the q, 24 cuts it and Undo brings it back.
// Enter splits that line and its undo joins it again. The x then lands before the q, which gives
// "xq" and the caret at 1,1. Two entries remain, the paste and the x, and the redo count is 0
// because a new change drops what was undone.
const TEditCase kEditCases[] = {
    {"ThreeTypedCharactersAreOneUndoStep",
     {"ab"},
     0,
     2,
     {},
     {Chars("xyz"), Undo()},
     {"ab"},
     0,
     2,
     {},
     true,
     0,
     1},
    {"AClickEndsTheTypingRun",
     {"ab"},
     0,
     2,
     {},
     {Chars("xy"), Click(0, 0), Chars("z")},
     {"zabxy"},
     0,
     1,
     {},
     true,
     2,
     0},
    {"TypingOverThreeLinesLeavesOneLine",
     {"abc", "def", "ghi", "jkl"},
     0,
     1,
     TSelection{0, 1, 2, 2},
     {Chars("X")},
     {"aXi", "jkl"},
     0,
     2,
     {},
     true,
     2,
     0},
    {"OneUndoRestoresTheOverTypedLines",
     {"abc", "def", "ghi", "jkl"},
     0,
     1,
     TSelection{0, 1, 2, 2},
     {Chars("X"), Undo()},
     {"abc", "def", "ghi", "jkl"},
     0,
     1,
     {},
     true,
     0,
     2},
    {"RedoRepeatsTypingOverASelectionInOneStep",
     {"abc", "def", "ghi"},
     0,
     1,
     TSelection{0, 1, 2, 2},
     {Chars("X"), Undo(), Redo()},
     {"aXi"},
     0,
     2,
     {},
     true,
     2,
     0},
    {"BackspaceAfterTheIndentationJoinsWithoutTheBlanks",
     kLoop,
     2,
     3,
     {},
     {Char(8)},
     {"x: Integer", "wiederhole 3 malx := 1", "*wiederhole"},
     1,
     16,
     {},
     true,
     1,
     0},
    {"BackspaceInsideTheTextDeletesOneCharacter", {"abc"}, 0, 2, {}, {Char(8)}, {"ac"}, 0, 1, {}, true, 1, 0},
    {"BackspaceAtTheStartOfTheTextChangesNothing",
     {"abc"},
     0,
     0,
     {},
     {Char(8)},
     {"abc"},
     0,
     0,
     {},
     true,
     0,
     0},
    {"EnterInAnIndentedLoopHeadIndentsTheNewLine",
     kNested,
     2,
     14,
     {},
     {Char(13)},
     {"x: Integer", "wiederhole 3 mal", "   wiederhole ", "      2 mal", "      x := 1", "   *wiederhole",
      "*wiederhole"},
     3,
     6,
     {},
     true,
     1,
     0},
    // The join keeps the blanks the new line was given.
    {"UndoJoinsASplitLine",
     kNested,
     2,
     14,
     {},
     {Char(13), Undo()},
     {"x: Integer", "wiederhole 3 mal", "   wiederhole       2 mal", "      x := 1", "   *wiederhole",
      "*wiederhole"},
     2,
     14,
     {},
     true,
     0,
     1},
    {"SplitJoinSplitJoin",
     {"abcd"},
     0,
     2,
     {},
     {Char(13), Undo(), Redo(), Undo()},
     {"abcd"},
     0,
     2,
     {},
     true,
     0,
     1},
    {"EnterInABlockGivesTheBlockIndentation",
     kLoop,
     1,
     16,
     {},
     {Char(13)},
     {"x: Integer", "wiederhole 3 mal", "   ", "   x := 1", "*wiederhole"},
     2,
     3,
     {},
     true,
     1,
     0},
    {"BackspaceInAnIndentedEmptyLineRemovesIt",
     kLoop,
     1,
     16,
     {},
     {Char(13), Char(8)},
     kLoop,
     1,
     16,
     {},
     true,
     2,
     0},
    {"PasteOfTwoLinesSplitsAtTheCaret",
     {"xyz"},
     0,
     2,
     {},
     {Paste("a\r\nb")},
     {"xya", "bz"},
     1,
     1,
     {},
     true,
     1,
     0},
    {"PasteWithLineFeedsOnlyIsOneLine", {"xyz"}, 0, 1, {}, {Paste("a\nb")}, {"xabyz"}, 0, 3, {}, true, 1, 0},
    {"PasteDropsAByteZeroAndWidensAFormFeed",
     {"xyz"},
     0,
     1,
     {},
     {Paste(std::string("a\0b\fc", 5))},
     {"xab   cyz"},
     0,
     7,
     {},
     true,
     1,
     0},
    {"PasteOverASelectionIsUndoneInOneStep",
     {"abcdef"},
     0,
     1,
     TSelection{0, 1, 0, 4},
     {Paste("XY"), Undo()},
     {"abcdef"},
     0,
     1,
     {},
     true,
     0,
     2},
    {"PasteOfAnEmptyClipboardOnlySetsModified",
     {"abc"},
     0,
     1,
     {},
     {{TAct::Key, KeyInsert, {true, false}}},
     {"abc"},
     0,
     1,
     {},
     true,
     0,
     0},
    {"DeleteAtTheEndOfALineAppendsTheNext",
     {"ab", "cd"},
     0,
     2,
     {},
     {Key(KeyDelete)},
     {"abcd"},
     0,
     2,
     {},
     true,
     1,
     0},
    // The loop head joins the comment: the line after it leaves the loop's indentation.
    {"DeleteJoiningALoopHeadIntoACommentReindentsTheLineBelow",
     {"x: Integer // Zahl", "wiederhole 3 mal", "   x := 1"},
     0,
     18,
     {},
     {Key(KeyDelete)},
     {"x: Integer // Zahlwiederhole 3 mal", "x := 1"},
     0,
     18,
     {},
     true,
     1,
     0},
    {"DeleteAtTheEndOfTheLastLineChangesNothing",
     {"ab"},
     0,
     2,
     {},
     {Key(KeyDelete)},
     {"ab"},
     0,
     2,
     {},
     true,
     0,
     0},
    {"DeleteThenTypingElsewhereIsOneUndo",
     {"abcdef"},
     0,
     1,
     TSelection{0, 1, 0, 3},
     {Key(KeyDelete), Key(KeyEnd), Chars("X"), Undo()},
     {"abcdef"},
     0,
     4,
     {},
     true,
     0,
     2},
    {"UpIntoAnIndentedLineLandsAtTheIndentation",
     kNested,
     4,
     3,
     {},
     {Key(KeyArrowUp)},
     kNested,
     3,
     6,
     {},
     false,
     0,
     0},
    {"DownIntoAnIndentedLineLandsAtTheIndentation",
     kNested,
     2,
     3,
     {},
     {Key(KeyArrowDown)},
     kNested,
     3,
     6,
     {},
     false,
     0,
     0},
    {"AClickIntoTheIndentationLandsAtIt", kNested, 0, 0, {}, {Click(3, 2)}, kNested, 3, 6, {}, false, 0, 0},
    {"LeftAtTheIndentationGoesToThePreviousLineEnd",
     kLoop,
     2,
     3,
     {},
     {Key(KeyArrowLeft)},
     kLoop,
     1,
     16,
     {},
     false,
     0,
     0},
    {"RightAtALineEndGoesToTheNextIndentation",
     kLoop,
     1,
     16,
     {},
     {Key(KeyArrowRight)},
     kLoop,
     2,
     3,
     {},
     false,
     0,
     0},
    {"ShiftLeftAfterTypingSelectsThatCharacter",
     {"ab"},
     0,
     1,
     {},
     {Chars("X"), ShiftKey(KeyArrowLeft)},
     {"aXb"},
     0,
     1,
     TSelection{0, 2, 0, 1},
     true,
     1,
     0},
    {"ShiftEndAndShiftHomeExtend",
     {"abc"},
     0,
     1,
     {},
     {ShiftKey(KeyEnd)},
     {"abc"},
     0,
     3,
     TSelection{0, 1, 0, 3},
     false,
     0,
     0},
    {"ShiftHomeExtendsToTheLineStart",
     {"abc"},
     0,
     2,
     {},
     {ShiftKey(KeyHome)},
     {"abc"},
     0,
     0,
     TSelection{0, 2, 0, 0},
     false,
     0,
     0},
    {"ShiftPageDownExtendsToTheLastLine",
     {"abc", "de", "f"},
     0,
     2,
     {},
     {ShiftKey(KeyPageDown)},
     {"abc", "de", "f"},
     2,
     1,
     TSelection{0, 2, 2, 1},
     false,
     0,
     0},
    {"ShiftPageUpExtendsToTheFirstLine",
     {"abc", "de", "f"},
     2,
     1,
     {},
     {ShiftKey(KeyPageUp)},
     {"abc", "de", "f"},
     0,
     1,
     TSelection{2, 1, 0, 1},
     false,
     0,
     0},
    {"PlainPageUpCollapsesTheSelection",
     {"abc", "de", "f"},
     2,
     1,
     TSelection{0, 1, 2, 1},
     {Key(KeyPageUp)},
     {"abc", "de", "f"},
     0,
     1,
     {},
     false,
     0,
     0},
    {"TabInsertsNothing", {"ab"}, 0, 1, {}, {Key(KeyTab), Char(9)}, {"ab"}, 0, 1, {}, false, 0, 0},
    {"UndoThenANewChangeForgetsTheRedo",
     {"ab"},
     0,
     2,
     {},
     {Chars("x"), Undo(), Key(KeyHome), Chars("y")},
     {"yab"},
     0,
     1,
     {},
     true,
     1,
     0},
    {"UndoWithNothingToUndoChangesNothing",
     {"ab"},
     0,
     1,
     {},
     {Undo(), Redo()},
     {"ab"},
     0,
     1,
     {},
     false,
     0,
     0},
    {"CtrlInsertCopiesAndKeepsTheSelection",
     {"abcdef"},
     0,
     3,
     TSelection{0, 1, 0, 3},
     {{TAct::Key, KeyInsert, {false, true}}},
     {"abcdef"},
     0,
     3,
     TSelection{0, 1, 0, 3},
     true,
     0,
     0},
    {"ShiftDeleteCuts",
     {"abcdef"},
     0,
     3,
     TSelection{0, 1, 0, 3},
     {{TAct::Key, KeyDelete, {true, false}}},
     {"adef"},
     0,
     1,
     {},
     true,
     1,
     0},
    {"CtrlXCutsTheSelection",
     {"abcdef"},
     0,
     1,
     TSelection{0, 1, 0, 3},
     {Char(24)},
     {"adef"},
     0,
     1,
     {},
     true,
     1,
     0},
    {"TypingABlockEndReindentsAndTheCaretFollows",
     {"x: Integer", "wiederhole 3 mal", "   x := 1", "   "},
     3,
     3,
     {},
     {Chars("*wiederhole")},
     {"x: Integer", "wiederhole 3 mal", "   x := 1", "*wiederhole"},
     3,
     11,
     {},
     true,
     1,
     0},
    // An undone cut leaves no link waiting: the Enter after it is undone alone, the caret stays on the
    // text, and the next key finds its line.
    {"AChangeAfterAnUndoneCutIsUndoneAlone",
     {"a"},
     0,
     1,
     {},
     {Paste("p\r\nq"), ShiftKey(KeyArrowLeft), Char(24), Undo(), Char(13), Undo(), Chars("x")},
     {"ap", "xq"},
     1,
     1,
     {},
     true,
     2,
     0},
    // Ctrl+X with nothing selected leaves the pair of a typed-over selection whole.
    {"CtrlXWithoutSelectionKeepsTheTypedOverPair",
     {"abc"},
     0,
     3,
     TSelection{0, 0, 0, 3},
     {Chars("z"), Char(24), Undo()},
     {"abc"},
     0,
     0,
     {},
     true,
     0,
     2},
};

// The row's name ends the test's name, as in Editor/EditingTest.KeySequence/TabInsertsNothing, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Editor, EditingTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qor::test
