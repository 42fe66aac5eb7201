/*
 * Checks the geometry of laid out structograms and what is painted from it. Lay turns source lines
 * into a tree, measures it on a recording canvas and returns the placed boxes; tests then compare
 * rectangles, or paint the layout on another canvas and read back its calls or pixels. Positions
 * are compared with each other rather than with fixed numbers, so a change of margins or font size
 * need not break them. Painting needs the style used for the layout.
 */
#include "base/UCp1252.h"
#include "drawing/testing/URecordingCanvas.h"
#include "structogram/UStructogramLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qor {
namespace {

using testing::TRecordingCanvas;

struct TLaidOut {
    TStructogram Program;
    TDiagramLayout Layout;
};

// Lays out only the first diagram, which is the main program; methods in the source are parsed but
// not placed. The canvas is needed for measuring text, and nothing painted is kept.
TLaidOut Lay(const std::vector<std::string>& lines, const TStructStyle& style = {}) {
    TLaidOut result{BuildStructogram(lines), {}};
    TRecordingCanvas canvas;
    result.Layout = LayoutDiagram(result.Program.Diagrams.front(), canvas, style);
    return result;
}

// Looks for the first box whose first line of text matches, so a wrapped text is found by its
// beginning only. The result refers into the layout, which must outlive it. Without a match the
// test is marked as failed and goes on with the first box, so the layout must hold at least one.
const TPlacedBox& Find(const TDiagramLayout& layout, std::string_view firstLine) {
    for (const TPlacedBox& box : layout.Boxes)
        if (!box.Lines.empty() && box.Lines.front() == firstLine) return box;
    ADD_FAILURE() << "no box " << firstLine;
    return layout.Boxes.front();
}

bool Inside(const TRect& inner, const TRect& outer) {
    // Touching edges count as inside.
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
           inner.Bottom <= outer.Bottom;
}

// The x of the line from a to b at height y.
double XAt(TPoint a, TPoint b, std::int32_t y) {
    // Straight interpolation; a and b must differ in height. From (0,0) to (30,20) at y = 10 this
    // gives 0 + 30 * 10 / 20 = 15. The cast keeps the division from being cut to whole pixels.
    return a.X + static_cast<double>(b.X - a.X) * (y - a.Y) / (b.Y - a.Y);
}

TEST(StructogramLayout, ChoiceHeadIsATriangleOverTwoBranches) {
    const TLaidOut laid = Lay({"wenn zaehler > grenzwert und nicht fertig dann", "  a := 1", "sonst",
                               "  bbbbbbbbbbbbbbbbbbbbbbbbbbbb := 2", "  c := 3", "*wenn"});
    const TPlacedBox& choice = laid.Layout.Boxes[0];
    const TPlacedBox& yes = Find(laid.Layout, "a := 1");
    const TPlacedBox& no = Find(laid.Layout, "bbbbbbbbbbbbbbbbbbbbbbbbbbbb := 2");
    const TPlacedBox& last = Find(laid.Layout, "c := 3");
    // For a choice, Band is the height of its head, so this is where both branches begin.
    const std::int32_t headBottom = choice.Rect.Top + choice.Band;
    // Side by side below the head, meeting at the split point, together as wide as the head.
    EXPECT_EQ(yes.Rect.Top, headBottom);
    EXPECT_EQ(no.Rect.Top, headBottom);
    EXPECT_EQ(yes.Rect.Left, choice.Rect.Left);
    EXPECT_EQ(yes.Rect.Right, choice.Split);
    EXPECT_EQ(no.Rect.Left, choice.Split);
    EXPECT_EQ(no.Rect.Right, choice.Rect.Right);
    // The wider branch gets the larger share; the shorter branch's box reaches down to the end.
    EXPECT_GT(no.Rect.Width(), yes.Rect.Width());
    // The yes branch has one box and the other has two, so the yes box must stretch to fill its
    // column.
    EXPECT_EQ(yes.Rect.Bottom, last.Rect.Bottom);

    TRecordingCanvas canvas;
    PaintDiagram(laid.Layout, canvas);
    const TPoint top_left{choice.Rect.Left, choice.Rect.Top};
    const TPoint top_right{choice.Rect.Right, choice.Rect.Top};
    const TPoint split{choice.Split, headBottom};
    bool sawCondition = false, sawTrue = false, sawFalse = false;
    const std::int32_t lh = laid.Layout.LineHeight;
    for (const auto& call : canvas.Calls) {
        // Keeps only the text inside the head; the title above and the branches below are drawn on
        // the same canvas.
        if (call.Op != "TextOut" || call.Args[1] >= headBottom || call.Args[1] < choice.Rect.Top) continue;
        const std::int32_t x = call.Args[0], y = call.Args[1];
        const std::int32_t right = x + testing::FakeTextWidth(call.Font, call.Text);
        EXPECT_LE(y + lh, headBottom) << call.Text;
        // The labels in the corners outside the diagonals, the condition between them, each clear of
        // the lines at its top and its lowest pixel row.
        if (call.Text == "wahr") {
            sawTrue = true;
            // The left diagonal moves right on its way down, so the room to its left is narrowest
            // at the top of the text. For the condition between the diagonals it is the other way
            // round: the room shrinks downwards, so its bottom is the place to test.
            EXPECT_LT(right, XAt(top_left, split, y));
        } else if (call.Text == "falsch") {
            sawFalse = true;
            EXPECT_GT(x, XAt(top_right, split, y));
        } else {
            sawCondition = true;
            EXPECT_LT(XAt(top_left, split, y + lh), x) << call.Text;
            EXPECT_GT(XAt(top_right, split, y + lh), right) << call.Text;
        }
    }
    // The loop alone would pass if no text had been drawn, hence the three flags.
    EXPECT_TRUE(sawCondition && sawTrue && sawFalse);
}

TEST(StructogramLayout, LoopsInsetTheirBody) {
    const TLaidOut laid =
        Lay({"solange x < 3 tue", "  x := x + 1", "*solange", "wiederhole", "  y := 1",
             "*wiederhole bis y > 2", std::string("für r"_cp), "  links := 1", std::string("*für"_cp)});
    // Pairs a loop with the statement in its body, each named by its first line. A foot loop is
    // found by its closing condition.
    struct TCheck {
        std::string_view Block;
        std::string_view Inner;
    };
    for (const TCheck check : {TCheck{"solange x < 3", "x := x + 1"}, TCheck{"bis y > 2", "y := 1"},
                               TCheck{"für r"_cp, "links := 1"}}) {
        const TPlacedBox& block = Find(laid.Layout, check.Block);
        const TPlacedBox& inner = Find(laid.Layout, check.Inner);
        SCOPED_TRACE(check.Block);
        // The body starts further right than its loop, which leaves a bar on the left, and both
        // end at the same right edge.
        EXPECT_GT(inner.Rect.Left, block.Rect.Left);
        EXPECT_EQ(inner.Rect.Right, block.Rect.Right);
        EXPECT_GT(block.Band, 0);
        if (block.Kind == TStructKind::FootLoop) {
            // The foot bar below the body carries the condition.
            EXPECT_EQ(inner.Rect.Top, block.Rect.Top);
            EXPECT_EQ(inner.Rect.Bottom, block.Rect.Bottom - block.Band);
        } else {
            EXPECT_EQ(inner.Rect.Top, block.Rect.Top + block.Band);
            // Only the für block closes with a bar of its own.
            EXPECT_EQ(inner.Rect.Bottom < block.Rect.Bottom, block.Kind == TStructKind::ForBlock);
        }
    }
}

TEST(StructogramLayout, SequenceSharesTheWidestWidthAndNothingIsCut) {
    TStructStyle style;
    // At 7 pixels a character, 150 pixels hold 21 characters (147 pixels). The name of 52 letters
    // therefore needs at least three lines.
    style.WrapWidth = 150;
    const TLaidOut laid = Lay({"x := 1", "text := 'ein recht langer Text, der nicht in eine Zeile passt'",
                               "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz := 1", "zeichne(1)",
                               "methode zeichne(n: Integer)", "ende"},
                              style);
    // Four boxes, not more: the method is a diagram of its own. It is declared so that zeichne(1)
    // counts as a call.
    ASSERT_EQ(laid.Layout.Boxes.size(), 4U);
    for (const TPlacedBox& box : laid.Layout.Boxes) {
        EXPECT_EQ(box.Rect.Left, laid.Layout.Frame.Left);
        EXPECT_EQ(box.Rect.Right, laid.Layout.Frame.Right);
    }
    EXPECT_GT(laid.Layout.Boxes[1].Lines.size(), 1U);
    EXPECT_GT(laid.Layout.Boxes[2].Lines.size(), 2U); // the long name split between characters
    // Every character drawn lies in its box and within the wrap width.
    TRecordingCanvas canvas;
    PaintDiagram(laid.Layout, canvas, style);
    std::string drawn;
    for (const auto& call : canvas.Calls) {
        // Text above the frame is the title and belongs to no box.
        if (call.Op != "TextOut" || call.Args[1] < laid.Layout.Frame.Top) continue;
        const TRect text{call.Args[0], call.Args[1],
                         call.Args[0] + testing::FakeTextWidth(call.Font, call.Text),
                         call.Args[1] + laid.Layout.LineHeight};
        EXPECT_LE(text.Width(), style.WrapWidth);
        // The box is looked up by the text's top left corner; Inside then tests the other edges.
        const TPlacedBox* box = BoxAt(laid.Layout, {text.Left, text.Top});
        ASSERT_NE(box, nullptr) << call.Text;
        EXPECT_TRUE(Inside(text, box->Rect)) << call.Text;
        // Joined without a separator, so a name split between characters reads as one again.
        drawn += call.Text;
    }
    EXPECT_NE(drawn.find("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"), std::string::npos);
    // Wrapped at blanks, every word kept.
    std::string joined;
    // A break at a blank uses up that blank, so putting one between the lines must give back the
    // source text.
    for (const std::string& line : laid.Layout.Boxes[1].Lines)
        joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, "text := 'ein recht langer Text, der nicht in eine Zeile passt'");
    // The call's box has its double side lines.
    const TPlacedBox& call = laid.Layout.Boxes[3];
    EXPECT_EQ(call.Kind, TStructKind::Call);
    int sideLines = 0;
    // Counts the vertical lines running exactly from the top to the bottom of the call's box.
    for (const auto& c : canvas.Calls)
        if (c.Op == "Line" && c.Args[0] == c.Args[2] && c.Args[1] == call.Rect.Top &&
            c.Args[3] == call.Rect.Bottom)
            ++sideLines;
    EXPECT_EQ(sideLines, 2);
}

TEST(StructogramLayout, MarkAndHitTest) {
    const TLaidOut laid = Lay({"wiederhole 2 mal", "  x := 1", "*wiederhole"});
    const TPlacedBox& loop = laid.Layout.Boxes[0];
    const TPlacedBox& inner = laid.Layout.Boxes[1];
    // This point lies in both boxes, and the inner one must win.
    EXPECT_EQ(BoxAt(laid.Layout, {inner.Rect.Left + 2, inner.Rect.Top + 2}), &inner);
    EXPECT_EQ(BoxAt(laid.Layout, {loop.Rect.Left + 2, loop.Rect.Bottom - 2}), &loop); // the loop's side bar
    EXPECT_EQ(BoxAt(laid.Layout, {0, 0}), nullptr);

    constexpr TColor Mark = Rgb(255, 255, 0);
    // The canvas gets the diagram's size here because pixels are read from it afterwards.
    TRecordingCanvas canvas(laid.Layout.Width, laid.Layout.Height);
    // The 0 is the index in Boxes of the box to mark, here the loop.
    PaintDiagram(laid.Layout, canvas, {}, 0, Mark);
    // The loop's head is marked, its body is not.
    EXPECT_EQ(canvas.PixelAt(loop.Rect.Right - 3, loop.Rect.Top + 3), Mark);
    EXPECT_EQ(canvas.PixelAt(inner.Rect.Right - 3, inner.Rect.Top + 3), kWhite);
}

TEST(StructogramLayout, WrapText) {
    TRecordingCanvas canvas; // 7 pixels a character at the default size 10
    canvas.Font = TStructStyle{}.Font;
    struct TCase {
        const char* Text;
        std::int32_t Width;
        std::vector<std::string> Lines;
    };
    // A width of 35 holds 5 characters, just "ab cd"; 28 holds 4, so a long word is cut into
    // fours. Several blanks become one, and empty text still gives one line. With a width of 1 not
    // even one character fits, yet one is placed, as wrapping would otherwise never move on.
    for (const TCase& c :
         {TCase{"", 70, {""}}, TCase{"ab cd ef", 35, {"ab cd", "ef"}}, TCase{"a  b", 70, {"a b"}},
          TCase{"abcdefghij", 28, {"abcd", "efgh", "ij"}}, TCase{"x", 1, {"x"}}})
        EXPECT_EQ(WrapText(c.Text, c.Width, canvas), c.Lines) << c.Text;
}

} // namespace
} // namespace qor
