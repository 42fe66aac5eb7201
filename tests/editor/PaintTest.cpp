// What the editor paints, read back from its picture: styles and colours, selection, line colours,
// the gutter marks, the caret, the font size and the smallest size that is painted.
#include "EditorTestHost.h"

#include <gtest/gtest.h>
#include <set>

namespace qor::test {
namespace {

// Accounts for horizontal scrolling: a column left of LeftCol gives an x left of the margin,
// outside the text area.
std::int32_t CellLeft(const TSHControl& e, std::int32_t col) {
    return e.LeftMargin() + (col - e.LeftCol()) * e.CharWidth();
}
std::int32_t RowTop(const TSHControl& e, std::int32_t line) {
    return e.TopMargin() + (line - e.TopLine()) * e.RowPitch();
}

// Every colour inside the cell of (line, col), its outermost pixels left out.
std::set<TColor> CellColors(TEditorFixture& f, std::int32_t line, std::int32_t col) {
    // A set tells which colours occur but not how often; Ink below counts pixels instead.
    std::set<TColor> colors;
    const std::int32_t x0 = CellLeft(f.editor, col);
    const std::int32_t y0 = RowTop(f.editor, line);
    for (std::int32_t y = y0 + 1; y < y0 + f.editor.RowPitch() - 1; ++y)
        for (std::int32_t x = x0 + 1; x < x0 + f.editor.CharWidth() - 1; ++x)
            colors.insert(f.host.picture.Pixel(x, y));
    return colors;
}

// The background right of a line's end, in the middle of its row.
TColor BeyondEnd(TEditorFixture& f, std::int32_t line) {
    // Pixel 600 must lie right of the line's text, so the lines tested with this have to be short.
    return f.host.picture.Pixel(600, RowTop(f.editor, line) + f.editor.RowPitch() / 2);
}

// Counts pixels of exactly this colour over the whole cell, edges included. Blended shades at the
// rim of a glyph do not count.
std::int32_t Ink(TEditorFixture& f, std::int32_t line, std::int32_t col, TColor color) {
    std::int32_t count = 0;
    const std::int32_t x0 = CellLeft(f.editor, col);
    const std::int32_t y0 = RowTop(f.editor, line);
    for (std::int32_t y = y0; y < y0 + f.editor.RowPitch(); ++y)
        for (std::int32_t x = x0; x < x0 + f.editor.CharWidth(); ++x)
            count += f.host.picture.Pixel(x, y) == color;
    return count;
}

TEST(PaintTest, EveryStyleHasItsFontAndColour) {
    // "wenn" keyword, "'s'" string, "x" plain, "// c" comment, "12" number; a W in each style.
    TEditorFixture f({"x: String", "wenn 12 = 'W' dann // W", "   x := 'a'", "*wenn", "W"});
    f.host.focused = false;
    f.editor.Paint();
    const std::string& styles = f.editor.Lines().LineInfo(1).Styles;
    ASSERT_EQ(styles[0], StyleKeyword);
    ASSERT_EQ(styles[5], StyleNumber);
    ASSERT_EQ(styles[11], StyleString);
    ASSERT_EQ(styles[22], StyleComment);
    EXPECT_TRUE(CellColors(f, 1, 0).count(kBlack));        // keyword "w"
    EXPECT_TRUE(CellColors(f, 1, 5).count(LiteralColor));  // number "1"
    EXPECT_TRUE(CellColors(f, 1, 11).count(LiteralColor)); // string "W"
    EXPECT_TRUE(CellColors(f, 1, 22).count(CommentColor)); // comment "W"
    EXPECT_FALSE(CellColors(f, 1, 22).count(kBlack));
    EXPECT_TRUE(CellColors(f, 4, 0).count(kBlack)); // plain "W"
    // Bold puts more ink on the screen than regular: the "d" of the keyword "dann" and a plain "d".
    f.editor.Lines().SetText(4, "d");
    f.editor.RehighlightFrom(0);
    f.editor.Paint();
    ASSERT_EQ(styles[14], StyleKeyword);
    ASSERT_EQ(f.editor.Lines().LineInfo(4).Styles[0], StylePlain);
    // Both cells show the same letter in black, so only the weight of the font can make the counts
    // differ.
    EXPECT_GT(Ink(f, 1, 14, kBlack), Ink(f, 4, 0, kBlack));
}

// A Tab from another editor takes one cell like any character; what follows it stays in its cells.
TEST(PaintTest, ATabTakesOneCell) {
    TEditorFixture f({"// a\tWW", "// a WW"});
    f.host.focused = false;
    f.editor.Paint();
    for (std::int32_t col : {5, 6}) {
        const std::int32_t ink = Ink(f, 1, col, CommentColor);
        // Without this check two blank cells would compare equal and pass.
        EXPECT_GT(ink, 0);
        EXPECT_EQ(Ink(f, 0, col, CommentColor), ink) << "column " << col;
    }
}

TEST(PaintTest, ASelectionAcrossLinesCoversTheBreaks) {
    TEditorFixture f({"abcdef", "abcdef", "abcdef", "abcdef", "abcdef"});
    f.host.focused = false;
    f.editor.SetSelection(1, 3, 3, 2);
    EXPECT_FALSE(CellColors(f, 1, 2).count(SelectionColor));
    // The exact set shows that selected text is white on the selection colour, with no black left
    // over.
    EXPECT_EQ(CellColors(f, 1, 3), (std::set<TColor>{SelectionColor, kWhite}));
    EXPECT_EQ(BeyondEnd(f, 1), SelectionColor);
    EXPECT_TRUE(CellColors(f, 2, 0).count(SelectionColor));
    EXPECT_EQ(BeyondEnd(f, 2), SelectionColor);
    EXPECT_TRUE(CellColors(f, 3, 1).count(SelectionColor));
    EXPECT_FALSE(CellColors(f, 3, 2).count(SelectionColor));
    EXPECT_EQ(BeyondEnd(f, 3), kWhite);
    EXPECT_EQ(BeyondEnd(f, 0), kWhite);
}

TEST(PaintTest, ReadOnlyIsLavenderAndTheCurrentLineStaysCyan) {
    TEditorFixture f({"abc", "def", "ghi"});
    f.editor.SetEditable(false);
    // A line's own colour must win over the read-only background, which still fills the lines
    // around it.
    f.editor.SetLineColor(1, CurrentLineColor);
    f.editor.Paint();
    EXPECT_EQ(BeyondEnd(f, 0), ReadOnlyBackColor);
    EXPECT_EQ(BeyondEnd(f, 1), CurrentLineColor);
    EXPECT_TRUE(CellColors(f, 1, 0).count(CurrentLineColor));
    EXPECT_EQ(BeyondEnd(f, 2), ReadOnlyBackColor);
    // Below the text too.
    EXPECT_EQ(f.host.picture.Pixel(300, 470), ReadOnlyBackColor);
    // There is no Paint call after this, so changing the colour must repaint the line at once.
    f.editor.SetLineColor(1, ErrorLineColor);
    EXPECT_EQ(BeyondEnd(f, 1), ErrorLineColor);
}

// 4 by 4 pixels, hence 16 equal values.
TGutterImage Square(std::uint32_t argb) {
    return {4, 4, std::vector<std::uint32_t>(16, argb)};
}

TEST(PaintTest, TheGutterShowsBreakpointAndErrorMarksAndTheColumnMarkOnlyInView) {
    std::vector<std::string> lines(3, std::string(100, 'x'));
    TEditorFixture f(lines);
    f.host.focused = false;
    // TColor keeps red in the lowest byte, while the images are ARGB: 0xFFC00000 is painted as
    // 0x0000C0, and 0xFFC0C000 as 0x00C0C0.
    const TColor breakpoint = 0x0000C0, error = 0x00C0C0, column = 0xC000C0;
    f.editor.SetGutterImage(ImageBreakpoint, Square(0xFFC00000));
    f.editor.SetGutterImage(ImageError, Square(0xFFC0C000));
    f.editor.SetGutterImage(ImageErrorColumn, Square(0xFFC000C0));
    TFehlerVerwaltung errors;
    // The line counts from zero but the column from one: column 5 is marked at cell 4, and column
    // 50 at cell 49.
    errors.Add(std::make_unique<TFehler>(1, "Fehler", KindTipp, 5));
    errors.Add(std::make_unique<TFehler>(2, "Fehler", KindTipp, 50));
    f.editor.SetErrorList(&errors);
    f.editor.MouseDown(TMouseButton::Left, {}, 10, RowTop(f.editor, 0) + 2);
    f.editor.Paint();
    const std::int32_t y0 = RowTop(f.editor, 0) + f.editor.LineSpacing();
    EXPECT_EQ(f.host.picture.Pixel(17, y0), breakpoint);
    // An error mark would start at x = 3; an equal pixel further inside shows that this row has
    // none.
    EXPECT_EQ(f.host.picture.Pixel(3, y0), f.host.picture.Pixel(4, y0 + 5)); // no error mark: gutter colour
    const std::int32_t y1 = RowTop(f.editor, 1) + f.editor.LineSpacing();
    EXPECT_EQ(f.host.picture.Pixel(3, y1), error);
    EXPECT_EQ(f.host.picture.Pixel(CellLeft(f.editor, 4), y1 - 1), column);
    // Scrolled right past column 50: the error mark stays, its column mark goes.
    f.editor.HorizontalScrolled(60);
    const std::int32_t y2 = RowTop(f.editor, 2) + f.editor.LineSpacing();
    EXPECT_EQ(f.host.picture.Pixel(3, y2), error);
    // Cell 49 is now 11 cells left of the margin. The whole visible row is searched, so a mark
    // drawn at a wrong place is found too.
    for (std::int32_t x = f.editor.LeftMargin(); x < 600; ++x)
        ASSERT_NE(f.host.picture.Pixel(x, y2 - 1), column) << x;
    // With column 45 leftmost, cell 49 is back in view, four cells from the margin.
    f.editor.HorizontalScrolled(45);
    EXPECT_EQ(f.host.picture.Pixel(CellLeft(f.editor, 49), y2 - 1), column);
}

TEST(PaintTest, TheCaretInvertsAndATickRestores) {
    TEditorFixture f({"abc"});
    f.editor.SetSelection(0, 0, 0, 0);
    f.editor.SetCaret(0, 1);
    ASSERT_TRUE(f.editor.CaretShown());
    const std::int32_t x = CellLeft(f.editor, 1);
    const std::int32_t y = RowTop(f.editor, 0) + 3;
    // The caret covers the pixel on each side of the cell border, so both are sampled while it is
    // shown.
    const TColor left = f.host.picture.Pixel(x - 1, y);
    const TColor at = f.host.picture.Pixel(x, y);
    f.editor.CaretTimerTick();
    EXPECT_FALSE(f.editor.CaretShown());
    // Inverting twice gives the first colour back, so the hidden pixel is the complement of the
    // shown one. The mask drops the upper byte that ~ sets: 0xFFFFFF becomes 0x000000.
    EXPECT_EQ(f.host.picture.Pixel(x - 1, y), (~left) & 0xFFFFFF);
    EXPECT_EQ(f.host.picture.Pixel(x, y), (~at) & 0xFFFFFF);
    f.editor.CaretTimerTick();
    EXPECT_EQ(f.host.picture.Pixel(x, y), at);
    EXPECT_TRUE(f.host.caretTimer);
}

TEST(PaintTest, FontSizeThirtyGivesRowsFortyTwoPixelsApart) {
    TEditorFixture f({"abc", "abc", "abc"});
    f.host.focused = false;
    f.editor.SetFontSize(30);
    f.editor.SetSelection(1, 0, 2, 0);
    std::int32_t first = -1, last = -1;
    for (std::int32_t y = 0; y < 480; ++y)
        if (f.host.picture.Pixel(600, y) == SelectionColor) {
            if (first < 0) first = y;
            last = y;
        }
    EXPECT_EQ(first, f.editor.TopMargin() + 42);
    EXPECT_EQ(last - first + 1, 42);
}

TEST(PaintTest, NothingIsPaintedBelowThirtyOnePixels) {
    TEditorFixture f({"abc"});
    for (const auto& [w, h] : {std::pair{30, 200}, std::pair{200, 30}}) {
        // A colour the editor does not use fills the picture before each size; where it survives,
        // nothing was painted. One side of 30 pixels is enough to stop painting.
        f.host.picture.Canvas().Brush = TBrush{0x123456, TBrushStyle::Solid};
        f.host.picture.Canvas().FillRect({0, 0, 640, 480});
        f.editor.Resize(w, h);
        f.editor.Paint();
        f.editor.PaintRows(0);
        EXPECT_EQ(f.host.picture.Pixel(1, 1), 0x123456u);
        EXPECT_EQ(f.host.picture.Pixel(20, 10), 0x123456u);
    }
    // The fill of the last round is still in the picture, so a changed corner proves that Resize
    // alone paints at 31 by 31.
    f.editor.Resize(31, 31);
    EXPECT_NE(f.host.picture.Pixel(0, 0), 0x123456u);
}

} // namespace
} // namespace qor::test
