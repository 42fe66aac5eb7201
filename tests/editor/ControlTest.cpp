// The editor control's state around the edits: loading and saving, read-only mode, the highlighting
// walk, mouse, wheel, gutter and font size.
#include "../syntaxcheck/FakeMainThread.h"
#include "EditorTestHost.h"
#include "RecordingPrinter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// A file in the temporary folder that lives as long as the object. The path is built from the
// run's seed and the current test's name, so it can be made only inside a running test, and two
// objects alive in the same test would share one file.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        path_ = fs::temp_directory_path() /
                ("qor-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".qor");
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // written before the test opens the file. Binary mode keeps the line ends exactly as
        // given.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { fs::remove(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Reads in binary mode, so that a test sees the real CR and LF bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ControlTest, LoadDropsTheHeaderAndEmptiesTheHistory) {
    TEditorFixture f({"old"});
    f.Type("x");
    ASSERT_EQ(f.editor.UndoCount(), 1);
    // The typed "x" marked the text as modified. Clearing the mark lets the load go ahead without
    // the discard question, for which no hook is set here.
    f.editor.SetModified(false);
    // The file mixes LF, CR and CR LF. Each ends one line, and the final CR LF does not add an
    // empty third line.
    TempFile file("// QOR 1.5 - Programm\nx: Integer\rx := 1\r\n");
    const TLoadResult result = f.editor.LoadFromFile(file.Path());
    EXPECT_TRUE(result.Loaded);
    EXPECT_EQ(result.Header, "// QOR 1.5 - Programm");
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"x: Integer", "x := 1"}));
    EXPECT_FALSE(f.editor.Modified());
    EXPECT_EQ(f.editor.UndoCount(), 0);
    EXPECT_EQ(f.editor.CaretLine(), 0);
    EXPECT_EQ(f.editor.CaretCol(), 0);
    // A load leaves the no-selection mark and not an empty selection at the caret; the tests on
    // dragging and Shift after a load depend on this.
    EXPECT_EQ(f.editor.SelAnchorLine(), NoSelectionLine);
    EXPECT_EQ(f.editor.SelEndLine(), NoSelectionLine);
    // Undo right after the load does nothing.
    f.editor.UndoEdit();
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"x: Integer", "x := 1"}));
}

TEST(ControlTest, ALoadWhileScrolledDownShowsTheTopWithTheBarsAtTheTop) {
    std::string text = "h\n";
    for (int i = 0; i < 100; ++i)
        text += "x := " + std::to_string(i) + " // " + std::string(100, 'k') + "\n";
    TempFile file(text);
    TEditorFixture f;
    ASSERT_TRUE(f.editor.LoadFromFile(file.Path()).Loaded);
    // The lines are long enough for this column: "x := 90 // " and 100 letters make 111
    // characters.
    f.editor.SetCaret(90, 110);
    // Unless both bars have really moved, finding them at zero after the second load would prove
    // nothing.
    ASSERT_GT(f.editor.VerticalBar().Position, 0);
    ASSERT_GT(f.editor.HorizontalBar().Position, 0);
    f.editor.SetModified(false);
    ASSERT_TRUE(f.editor.LoadFromFile(file.Path()).Loaded);
    EXPECT_EQ(f.editor.TopLine(), 0);
    EXPECT_EQ(f.editor.LeftCol(), 0);
    EXPECT_EQ(f.editor.VerticalBar().Position, 0);
    EXPECT_EQ(f.editor.HorizontalBar().Position, 0);
}

TEST(ControlTest, AnEmptyFileLeavesOneEmptyLine) {
    TEditorFixture f({"old"});
    TempFile file("");
    const TLoadResult result = f.editor.LoadFromFile(file.Path());
    EXPECT_TRUE(result.Loaded);
    EXPECT_EQ(result.Header, "");
    // An empty file has no header and still gives one line to put the caret on, while Clear leaves
    // none.
    EXPECT_EQ(f.Text(), std::vector<std::string>{""});
}

TEST(ControlTest, AFailedLoadKeepsTextCaretHistoryAndModified) {
    TEditorFixture f({"abc", "def"});
    f.editor.SetCaret(1, 2);
    f.Type("x");
    // The answer is yes, so the missing file is the one reason for the failure. Agreeing to
    // discard must not cost the text when nothing can be loaded.
    f.editor.SetDiscardHook([](std::string_view) { return true; });
    const TLoadResult result = f.editor.LoadFromFile("/nonexistent/folder/prog.qor");
    EXPECT_FALSE(result.Loaded);
    EXPECT_FALSE(result.Error.empty());
    // The "x" went in at column 2 of "def", which gives "dexf" and leaves the caret at column 3.
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"abc", "dexf"}));
    EXPECT_EQ(f.editor.CaretLine(), 1);
    EXPECT_EQ(f.editor.CaretCol(), 3);
    EXPECT_EQ(f.editor.UndoCount(), 1);
    EXPECT_TRUE(f.editor.Modified());
}

TEST(ControlTest, CancellingTheDiscardQuestionKeepsEverything) {
    TEditorFixture f({"abc"});
    f.editor.SetCaret(0, 1);
    f.Type("x");
    std::string asked;
    f.editor.SetDiscardHook([&](std::string_view question) {
        asked = question;
        return false;
    });
    // The file exists and could be read, so the refused question alone stops the load.
    TempFile file("h\nnew\n");
    const TLoadResult result = f.editor.LoadFromFile(file.Path());
    EXPECT_FALSE(result.Loaded);
    EXPECT_EQ(result.Header, "");
    EXPECT_EQ(asked, "Soll das aktuelle Programm verworfen werden?");
    EXPECT_EQ(f.Text(), std::vector<std::string>{"axbc"});
    EXPECT_EQ(f.editor.UndoCount(), 1);
    EXPECT_TRUE(f.editor.Modified());
}

TEST(ControlTest, SaveWritesTheHeaderAndCrLfAfterEveryLine) {
    TEditorFixture f({"a", "b"});
    f.Type("x");
    // Provides a path and its removal afterwards; the save replaces the empty content.
    TempFile file("");
    const TSaveResult result = f.editor.SaveToFile(file.Path(), "// QOR 1.5 - Programm");
    EXPECT_TRUE(result.Saved);
    // The header goes into the file and not into the editor's text. The last line gets its CR LF
    // as well.
    EXPECT_EQ(ReadBytes(file.Path()), "// QOR 1.5 - Programm\r\nxa\r\nb\r\n");
    EXPECT_FALSE(f.editor.Modified());
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"xa", "b"}));
}

TEST(ControlTest, ClearEmptiesTextAndHistoryButNotModified) {
    TEditorFixture f({"a", "b"});
    f.Type("x");
    f.editor.Clear();
    // Clear leaves no line at all, so the next edit has to create one before it can insert.
    EXPECT_EQ(f.editor.Lines().Count(), 0);
    EXPECT_EQ(f.editor.UndoCount(), 0);
    EXPECT_EQ(f.editor.RedoCount(), 0);
    EXPECT_TRUE(f.editor.Modified());
    // The next key finds a line to work on.
    f.Type("y");
    EXPECT_EQ(f.Text(), std::vector<std::string>{"y"});
}

TEST(ControlTest, ClearForgetsTheSelection) {
    TEditorFixture f({"abc", "def"});
    // The selection covers lines that Clear removes. If it survived, the paste would try to
    // replace a range that no longer exists.
    f.editor.SetSelection(0, 1, 1, 2);
    f.editor.Clear();
    EXPECT_FALSE(f.editor.HasSelection());
    f.host.clipboardText = "q";
    f.editor.PasteFromClipboard();
    EXPECT_EQ(f.Text(), std::vector<std::string>{"q"});
    // The paste is one undo step, with none added for deleting a forgotten selection.
    EXPECT_EQ(f.editor.UndoCount(), 1);
}

TEST(ControlTest, ReadOnlyRefusesEveryChangeButSelectsAndToggles) {
    TEditorFixture f({"abc", "def"});
    f.editor.SetCaret(0, 1);
    bool asked = false;
    // The lambda notes that it was called and agrees in the same expression. It must not be called
    // at all: read-only mode refuses the load before the question comes up.
    f.editor.SetDiscardHook([&](std::string_view) { return asked = true; });
    int hookCalls = 0;
    f.editor.SetBreakpointHook([&] { ++hookCalls; });
    f.editor.SetEditable(false);
    EXPECT_EQ(f.editor.BackColor(), ReadOnlyBackColor);
    f.Type("x");
    f.editor.KeyDown(KeyDelete, {});
    f.editor.KeyDown(KeyArrowRight, {});
    // SetCaret is refused as well, which is why the caret is still at (0, 1) below.
    f.editor.SetCaret(1, 1);
    f.editor.Clear();
    f.host.clipboardText = "pasted";
    f.editor.PasteFromClipboard();
    TempFile file("h\nnew\n");
    EXPECT_FALSE(f.editor.LoadFromFile(file.Path()).Loaded);
    EXPECT_FALSE(asked);
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(f.editor.CaretLine(), 0);
    EXPECT_EQ(f.editor.CaretCol(), 1);
    EXPECT_FALSE(f.editor.Modified());
    // A click moves the selection but not the caret; the gutter still toggles.
    f.editor.MouseDown(TMouseButton::Left, {}, f.editor.LeftMargin() + 2 * f.editor.CharWidth() + 1,
                       f.editor.TopMargin() + f.editor.RowPitch() + 2);
    EXPECT_EQ(f.editor.SelAnchorLine(), 1);
    EXPECT_EQ(f.editor.SelAnchorCol(), 2);
    EXPECT_EQ(f.editor.CaretLine(), 0);
    // An x of 10 lies left of the text margin, in the gutter, where a click toggles the breakpoint
    // of the line beside it.
    f.editor.MouseDown(TMouseButton::Left, {}, 10, f.editor.TopMargin() + f.editor.RowPitch() + 2);
    EXPECT_TRUE(f.editor.Lines().LineInfo(1).Breakpoint);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_FALSE(f.editor.CaretShown());
}

TEST(ControlTest, AGutterClickBelowTheLastLineDoesNothing) {
    TEditorFixture f({"abc"});
    int hookCalls = 0;
    f.editor.SetBreakpointHook([&] { ++hookCalls; });
    // The text has one line and the click lands on the fourth row, so there is no line to toggle
    // and the hook stays silent.
    f.editor.MouseDown(TMouseButton::Left, {}, 10, f.editor.TopMargin() + 3 * f.editor.RowPitch() + 2);
    EXPECT_EQ(hookCalls, 0);
    // Two clicks on the same line set the breakpoint and take it away again; the hook is called
    // for both.
    f.editor.MouseDown(TMouseButton::Left, {}, 10, f.editor.TopMargin() + 2);
    f.editor.MouseDown(TMouseButton::Left, {}, 10, f.editor.TopMargin() + 2);
    EXPECT_FALSE(f.editor.Lines().LineInfo(0).Breakpoint);
    EXPECT_EQ(hookCalls, 2);
}

TEST(ControlTest, AfterALoadADragSelectsNothingUntilTheNextClick) {
    TEditorFixture f({"abc"});
    TempFile file("h\nabcdef\nghi\n");
    ASSERT_TRUE(f.editor.LoadFromFile(file.Path()).Loaded);
    const std::int32_t y = f.editor.TopMargin() + 2;
    // The button counts as held, but there was no press since the load, so the drag has no anchor
    // to select from.
    f.editor.MouseMove(true, f.editor.LeftMargin() + 4 * f.editor.CharWidth() + 1, y);
    EXPECT_FALSE(f.editor.HasSelection());
    // The press anchors the selection at column 0; dragging on to column 4 then selects "abcd" and
    // takes the caret along.
    f.editor.MouseDown(TMouseButton::Left, {}, f.editor.LeftMargin() + 1, y);
    f.editor.MouseMove(true, f.editor.LeftMargin() + 4 * f.editor.CharWidth() + 1, y);
    EXPECT_EQ(f.editor.SelectedText(), "abcd");
    EXPECT_EQ(f.editor.CaretCol(), 4);
}

// The no-selection mark of a load is no anchor: Shift with a cursor key or a click selects from the
// caret, not from the mark to the end of the text.
TEST(ControlTest, AfterALoadShiftSelectsFromTheCaret) {
    struct TCase {
        const char* Name;
        std::int32_t Key; // 0: a Shift click at line 1, column 2
        std::string Selected;
    };
    const TCase cases[] = {
        {"ShiftRight", KeyArrowRight, "a"},
        {"ShiftDown", KeyArrowDown, "abcdef\r\n"},
        {"ShiftEnd", KeyEnd, "abcdef"},
        {"ShiftClick", 0, "abcdef\r\ngh"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorFixture f;
        TempFile file("h\nabcdef\nghi\n");
        ASSERT_TRUE(f.editor.LoadFromFile(file.Path()).Loaded);
        if (c.Key != 0) {
            // The first flag is Shift. The caret is at the start of the text after the load, so
            // ShiftDown, for example, runs from (0, 0) to (1, 0) and takes in the line break.
            f.editor.KeyDown(c.Key, {true, false});
        } else {
            f.editor.MouseDown(TMouseButton::Left, {true, false},
                               f.editor.LeftMargin() + 2 * f.editor.CharWidth() + 1,
                               f.editor.TopMargin() + f.editor.RowPitch() + 2);
        }
        EXPECT_EQ(f.editor.SelectedText(), c.Selected);
        f.Type("x");
        // Typing replaces the selection. Where it lies within the first line, both lines remain;
        // where it includes the line break, they join into one, as "xghi" after ShiftDown.
        EXPECT_EQ(f.editor.Lines().Count(), c.Key == KeyArrowRight || c.Key == KeyEnd ? 2 : 1);
    }
}

TEST(ControlTest, ClearTakesTheHorizontalBarOfALongLineAway) {
    TEditorFixture f({std::string(200, 'a')});
    f.editor.RecomputeLongest();
    f.editor.UpdateScrollBars(false);
    // Confirms that 200 characters do bring up the bar, so that its absence after Clear means
    // something.
    ASSERT_TRUE(f.editor.HorizontalBar().Visible);
    f.editor.Clear();
    EXPECT_EQ(f.editor.LongestLine(), 0);
    EXPECT_FALSE(f.editor.HorizontalBar().Visible);
}

// A line, the caret column for the double click and the word expected. The cases show that "_"
// separates words, that a caret inside a word takes the letters on both sides, and that a blank or
// the line's end to the right selects nothing, even directly after a word.
struct TWordCase {
    std::string_view Line;
    std::int32_t Caret;
    std::string_view Selected; // empty: nothing selected
};

class DoubleClickTest : public ::testing::TestWithParam<TWordCase> {};

TEST_P(DoubleClickTest, SelectsTheWordRightOfTheCaret) {
    const TWordCase& c = GetParam();
    TEditorFixture f({std::string(c.Line)});
    f.editor.SetCaret(0, c.Caret);
    // Starts from an empty selection at the caret, so whatever is selected afterwards comes from
    // the double click.
    f.editor.SetSelection(0, c.Caret, 0, c.Caret);
    f.editor.DoubleClick();
    EXPECT_EQ(f.editor.SelectedText(), std::string(c.Selected));
    EXPECT_EQ(f.editor.CaretCol(), c.Caret);
}

INSTANTIATE_TEST_SUITE_P(Editor, DoubleClickTest,
                         ::testing::Values(TWordCase{"r_1", 0, "r"}, TWordCase{"r_1", 2, "1"},
                                           TWordCase{"x := größe"_cp, 7, "größe"_cp},
                                           TWordCase{"abc def", 3, ""}, TWordCase{"abc", 3, ""}));

TEST(ControlTest, TheSwallowedSecondPressOfADoubleClickKeepsTheWord) {
    TEditorFixture f({"abc def"});
    f.editor.SetCaret(0, 4);
    f.editor.DoubleClick();
    // The press is at column 0 and would normally move the caret and drop the selection. Directly
    // after a double click it is ignored, so "def" stays selected.
    f.editor.MouseDown(TMouseButton::Left, {}, f.editor.LeftMargin() + 1, f.editor.TopMargin() + 2);
    EXPECT_EQ(f.editor.SelectedText(), "def");
}

TEST(ControlTest, TheWheelScrollsWithoutMovingTheCaret) {
    std::vector<std::string> lines(100, "x");
    TEditorFixture f(lines);
    f.editor.SetCaret(5, 1);
    // Each 120 units scroll by one line, and negative values scroll down. The caret keeps its
    // line, so its row in the view becomes 5 - 3 = 2.
    f.editor.Wheel(-3 * 120);
    EXPECT_EQ(f.editor.TopLine(), 3);
    EXPECT_EQ(f.editor.CaretLine(), 5);
    EXPECT_EQ(f.editor.CaretRow(), 2);
    f.editor.Wheel(10 * 120);
    EXPECT_EQ(f.editor.TopLine(), 0);
    // Far too many steps stop where the last line stands at the bottom of the view; the bar
    // follows to the same position.
    f.editor.Wheel(-1000 * 120);
    EXPECT_EQ(f.editor.TopLine(), 100 - f.editor.VisibleRows());
    EXPECT_EQ(f.editor.VerticalBar().Position, f.editor.TopLine());
}

TEST(ControlTest, PageDownOnTheLastPageGoesToTheLastLineWithTheColumnClamped) {
    TEditorFixture f({"abcdef", "ab"});
    f.editor.SetCaret(0, 5);
    // There is no full page below, so the caret goes to the last line. Its column 5 does not exist
    // in "ab" and becomes 2, the line's end.
    f.editor.KeyDown(KeyPageDown, {});
    EXPECT_EQ(f.editor.CaretLine(), 1);
    EXPECT_EQ(f.editor.CaretCol(), 2);
}

TEST(ControlTest, TheCaretScrollsTheViewAndScrollIntoViewKeepsThreeLines) {
    std::vector<std::string> lines(200, "abc");
    TEditorFixture f(lines);
    const std::int32_t rows = f.editor.VisibleRows();
    // Rows count from 0, so this line is the first one below the view. Scrolling by one line is
    // enough and leaves the caret on the last row.
    f.editor.SetCaret(rows, 0);
    EXPECT_EQ(f.editor.TopLine(), 1);
    EXPECT_EQ(f.editor.CaretRow(), rows - 1);
    f.editor.ScrollIntoView(100, 0);
    EXPECT_EQ(f.editor.TopLine(), 100 - rows + 1 + 3);
    f.editor.ScrollIntoView(199, 0);
    EXPECT_EQ(f.editor.TopLine(), 200 - rows);
    // ScrollIntoView moves the view alone; the caret is still where SetCaret put it.
    EXPECT_EQ(f.editor.CaretLine(), rows);
}

TEST(ControlTest, FontSizeBelowTenIsIgnoredAndThirtyGivesPitchFortyTwo) {
    TEditorFixture f({"abc"});
    // Too small a size is ignored and not raised to the minimum; the size stays at 10 because it
    // was 10 before.
    f.editor.SetFontSize(9);
    EXPECT_EQ(f.editor.FontSize(), 10);
    EXPECT_EQ(f.editor.RowPitch(), 17);
    f.editor.SetFontSize(30);
    EXPECT_EQ(f.editor.LineHeight(), 36);
    EXPECT_EQ(f.editor.LineSpacing(), 6);
    // The pitch is the line height plus the spacing, 36 + 6. Only whole rows count as visible: 475
    // / 42 gives 11.
    EXPECT_EQ(f.editor.RowPitch(), 42);
    EXPECT_EQ(f.editor.VisibleRows(), (480 - 3 - 2) / 42);
}

TEST(ControlTest, TheScrollBarsAppearWhenTheTextOutgrowsTheView) {
    TEditorFixture f({"abc"});
    EXPECT_FALSE(f.editor.VerticalBar().Visible);
    EXPECT_FALSE(f.editor.HorizontalBar().Visible);
    EXPECT_EQ(f.editor.RightMargin(), 2);
    f.editor.SetCaret(0, 3);
    f.Type(std::string(200, 'x'));
    EXPECT_TRUE(f.editor.HorizontalBar().Visible);
    // The bar takes 16 pixels at the bottom in addition to the margin of 2, and its rectangle ends
    // at the margins of the 640 by 480 view.
    EXPECT_EQ(f.editor.BottomMargin(), 18);
    EXPECT_EQ(f.editor.HorizontalBarRect(), (TRect{3, 480 - 2 - 16, 640 - 2, 480 - 2}));
    // Character 13 is Enter. Forty of them make 41 lines, more than the view can show.
    for (int i = 0; i < 40; ++i)
        f.editor.KeyPress(13);
    EXPECT_TRUE(f.editor.VerticalBar().Visible);
    EXPECT_EQ(f.editor.RightMargin(), 19);
    // The bar's range counts line indices from 0, so its maximum is the last line's index and not
    // the number of lines.
    EXPECT_EQ(f.editor.VerticalBar().Max, f.editor.Lines().Count() - 1);
    EXPECT_EQ(f.editor.VerticalBar().Position, f.editor.TopLine());
}

TEST(ControlTest, AnOpenedCommentSpreadsAndClosingItStopsTheWalk) {
    TEditorFixture f({"x: Integer", "x := 1", "x := 2", "x := 3", "} x := 4", "x := 5"});
    f.editor.SetCaret(1, 0);
    f.Type("{");
    for (int line = 1; line <= 3; ++line)
        EXPECT_TRUE(f.editor.Lines().LineInfo(line).InComment) << line;
    EXPECT_FALSE(f.editor.Lines().LineInfo(4).InComment);
    EXPECT_EQ(f.editor.Lines().LineInfo(2).Styles[0], StyleComment);
    EXPECT_EQ(f.editor.Lines().LineInfo(5).Styles[0], StylePlain);
    f.editor.SetCaret(1, 1);
    f.Type("}");
    for (int line = 1; line <= 5; ++line)
        EXPECT_FALSE(f.editor.Lines().LineInfo(line).InComment) << line;
    EXPECT_EQ(f.editor.Lines().LineInfo(2).Styles[0], StylePlain);
}

TEST(ControlTest, TheWalkStopsAtTheFirstLineWhoseCarriedStateDidNotChange) {
    TEditorFixture f({"x: Integer", "x := 1", "x := 2", "x := 3"});
    int calls = 0;
    // The hook counts the lines highlighted and passes the work on to the usual function, so the
    // result is unchanged.
    f.editor.SetHighlightHook(
        [&](std::string& line, bool inComment, TZeilenInformation& info, std::int32_t next) {
            ++calls;
            return FormatProgramLine(line, inComment, info, next);
        });
    f.editor.SetCaret(1, 6);
    // "x := 1" becomes "x := 10" and still passes on no open comment, so the walk ends after the
    // edited line: one call for four lines.
    f.Type("0");
    EXPECT_EQ(calls, 1);
}

// The paste turns "*wenn" into a name, so the caret line is indented and the caret, moving with it,
// scrolls the narrow view; the paint that follows highlights the pasted lines before the walk does.
TEST(ControlTest, APasteThatScrollsWhileItReindentsStillReindentsTheLinesBelow) {
    TEditorFixture f({"wenn a dann", "x := 1 + 2 + 3 + 4 *wenn", "y := 2"}, 150, 200);
    // Column 24 is the end of the line, so the pasted "a" is joined to "*wenn".
    f.editor.SetCaret(1, 24);
    // The test depends on a view that is already scrolled sideways; without this it would miss the
    // case it is meant for.
    ASSERT_GT(f.editor.LeftCol(), 0);
    f.host.clipboardText = "a\r\nwenn b dann\r\nz";
    f.editor.KeyPress(22);
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"wenn a dann", "   x := 1 + 2 + 3 + 4 *wenna",
                                                  "   wenn b dann", "      z", "      y := 2"}));
}

TEST(ControlTest, LineColorsAreKeptInTheRecordsAndReset) {
    TEditorFixture f({"a", "b"});
    // The colour belongs to the line's record and stays there until it is reset.
    f.editor.SetLineColor(1, CurrentLineColor);
    EXPECT_EQ(f.editor.LineColor(1), CurrentLineColor);
    f.editor.ResetLineColors();
    EXPECT_EQ(f.editor.LineColor(1), NoLineColor);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

TEST(ControlTest, APasteBeyondTheLimitIsRefusedWithANotice) {
    TEditorFixture f({"abc"});
    f.host.clipboardText = std::string(MaxPasteBytes + 1, 'x');
    f.editor.KeyPress(22);
    EXPECT_EQ(f.Text(), std::vector<std::string>{"abc"});
    // The refused paste must leave nothing behind, not even an empty undo step; the notice is its
    // only effect.
    EXPECT_EQ(f.editor.UndoCount(), 0);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], PasteTooLargeMessage);
    // Just at the limit it is pasted.
    f.host.clipboardText = std::string(MaxPasteBytes, 'x');
    f.editor.KeyPress(22);
    // The limit applies to the pasted text alone, so the line may grow beyond it: the three old
    // characters are added.
    EXPECT_EQ(f.editor.Lines().Text(0).size(), MaxPasteBytes + 3);
    EXPECT_EQ(f.host.messages.size(), 1u);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// The window's paste and cut commands change the text like typing does, so the hint follows them.
TEST(ControlTest, TheWindowsPasteAndCutAreChecked) {
    TEditorFixture f({"x: Integer", "y := 1"});
    TFehlerVerwaltung errors;
    TFakeMainThread mainThread;
    f.editor.CreateSyntaxcheck(errors, mainThread.Dispatcher());
    // Waits until the background check has nothing left to do, serving its main-thread calls on
    // this thread meanwhile.
    const auto checked = [&] {
        return mainThread.ServeUntil([&] { return f.editor.Syntaxcheck()->Idle(); });
    };
    f.editor.SetSelection(1, 0, 1, 6);
    f.editor.CutToClipboard();
    ASSERT_TRUE(checked());
    EXPECT_EQ(f.editor.Syntaxcheck()->Passes(), 1);
    EXPECT_TRUE(errors.Empty());

    f.host.clipboardText = "z := 2";
    f.editor.PasteFromClipboard();
    ASSERT_TRUE(checked());
    // The cut and the paste each cause one pass of the check.
    EXPECT_EQ(f.editor.Syntaxcheck()->Passes(), 2);
    ASSERT_FALSE(errors.Empty());
    // The error is the undeclared z. Lines count from 0, so this is the second line.
    EXPECT_EQ(errors.Items().front().Line, 1);
}

TEST(ControlTest, CopyAcrossThreeLinesPutsThreePartsAndTheirRtf) {
    TEditorFixture f({"x: Integer", "wenn x = 1 dann", "   x := 2", "*wenn"});
    f.editor.SetSelection(1, 5, 3, 1);
    f.editor.CopyToClipboard();
    ASSERT_TRUE(f.host.clipboardText);
    EXPECT_EQ(*f.host.clipboardText, "x = 1 dann\r\n   x := 2\r\n*");
    std::string text, styles;
    f.editor.RangeTextAndStyles(f.editor.OrderedSelection(), text, styles);
    // There is one style for every character, those of the line breaks included; BuildRtf takes
    // the two strings together.
    EXPECT_EQ(styles.size(), text.size());
    EXPECT_EQ(f.host.clipboardRtf, BuildRtf(text, styles));
    // A line break switches no style: the keyword's bold ends at the next line's first character.
    EXPECT_NE(f.host.clipboardRtf.find("\\b dann\\par\n\r\\b0    x"), std::string::npos)
        << f.host.clipboardRtf;
    // An empty selection copies nothing.
    f.host.clipboardText.reset();
    f.editor.SetSelection(0, 1, 0, 1);
    f.editor.CopyToClipboard();
    EXPECT_FALSE(f.host.clipboardText);
}

// The factory's printer goes when the print ends; this one hands everything to a recorder that stays.
class TForwardingPrinter : public TPrinter {
public:
    // Keeps a reference and owns nothing, so the recorder has to outlive every printer made for
    // it.
    explicit TForwardingPrinter(TPrinter& to) : to_(to) {}
    std::int32_t PageWidth() override { return to_.PageWidth(); }
    std::int32_t PageHeight() override { return to_.PageHeight(); }
    void SetFont(std::string_view name, std::int32_t size, bool bold, bool italic, TColor color) override {
        to_.SetFont(name, size, bold, italic, color);
    }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override { to_.TextOut(x, y, text); }
    std::int32_t TextWidth(std::string_view text) override { return to_.TextWidth(text); }
    std::int32_t TextHeight(std::string_view text) override { return to_.TextHeight(text); }
    void BeginDoc() override { to_.BeginDoc(); }
    void NewPage() override { to_.NewPage(); }
    void EndDoc() override { to_.EndDoc(); }

private:
    TPrinter& to_;
};

TEST(ControlTest, PrintGoesToTheFactorysPrinterAndAnEmptySelectionPrintsNothing) {
    TEditorFixture f({"abc", "wenn x dann", "*wenn"});
    testing::TRecordingPrinter recorder(40, 60);
    int made = 0;
    // Each print through the factory asks for a new printer; made counts these requests.
    f.editor.SetPrinterFactory([&]() -> std::unique_ptr<TPrinter> {
        ++made;
        return std::make_unique<TForwardingPrinter>(recorder);
    });
    f.editor.SetSelection(1, 5, 1, 5);
    // The first flag limits the print to the selection, the second adds line numbers. With nothing
    // selected, no job is started.
    f.editor.Print(true, true);
    EXPECT_EQ(recorder.Jobs, 0);
    f.editor.SetSelection(1, 5, 1, 11);
    testing::TRecordingPrinter selection(40, 60);
    // This overload prints straight to the given printer and leaves the factory out. The selected
    // "x dann" keeps the number of its line in the text, 2.
    f.editor.Print(selection, true, true);
    ASSERT_EQ(selection.RenderedPages().size(), 1u);
    EXPECT_EQ(selection.RenderedPages()[0][0], "2: x dann");
    // Through the factory, the whole text with numbers.
    f.editor.Print(false, true);
    // Two requests: the print of the empty selection and this one. The first came to no job, hence
    // a single job on the recorder.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(recorder.Jobs, 1);
    EXPECT_EQ(recorder.RenderedPages()[0],
              (std::vector<std::string>{"1: abc", "2: wenn x dann", "3: *wenn"}));
}

} // namespace
} // namespace qor::test
