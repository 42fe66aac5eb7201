// The variables view: cells of 100 pixels flowed into rows, the scroll bars, the 200-entry limit,
// the styled painting and the empty-view text. The recording canvas measures every character
// 7 pixels wide and a line of Arial 10 13 pixels high, so rows are 16 pixels apart.
#include "drawing/testing/URecordingCanvas.h"
#include "mainwindow/UDebugControl.h"
#include "mainwindow/UDebugView.h"
#include "runtime/UVariablen.h"
#include "classes/UFarbe.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace qor {
namespace {

using testing::TRecordingCanvas;

struct Cell {
    std::int32_t Row, Left, Width;
    friend bool operator==(const Cell&, const Cell&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "{row " << c.Row << ", left " << c.Left << ", width " << c.Width << "}";
}

struct LayoutCase {
    const char* Name;
    std::int32_t ViewWidth;
    std::vector<std::size_t> Chars; // entry lengths, 7 pixels each
    std::vector<Cell> Expected;
};

class DebugViewLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DebugViewLayout, FlowsCellsIntoRows) {
    const LayoutCase& c = GetParam();
    TDebugView view;
    for (std::size_t n : c.Chars) view.AddEntry(std::string(n, 'a'));
    TRecordingCanvas canvas;
    view.Layout(c.ViewWidth, 400, canvas);
    std::vector<Cell> cells;
    for (std::int32_t i = 0; i < view.Count(); ++i) {
        const TVarString e = view.Entry(i);
        cells.push_back({e.Row, e.Left, e.Width});
    }
    EXPECT_EQ(cells, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugViewLayout,
    ::testing::Values(
        // 147 pixels take a cell of 200; 450 wide (434 without the vertical bar) holds two.
        LayoutCase{"TwoWideCellsPerRow", 450, {21, 21, 21}, {{0, 3, 200}, {0, 203, 200}, {1, 3, 200}}},
        // 98 pixels fit one cell, 105 need two.
        LayoutCase{"CellWidthsRoundUp", 600, {14, 15, 1}, {{0, 3, 100}, {0, 103, 200}, {0, 303, 100}}},
        // A cell reaching exactly the available width goes to the next row; one pixel more keeps it.
        LayoutCase{"EdgeTouchingWraps", 219, {1, 1}, {{0, 3, 100}, {1, 3, 100}}},
        LayoutCase{"EdgeWithRoomStays", 220, {1, 1}, {{0, 3, 100}, {0, 103, 100}}},
        // An entry wider than the view starts at the margin of its own row.
        LayoutCase{"TooWideKeepsItsRow", 200, {30, 1, 30}, {{0, 3, 300}, {1, 3, 100}, {2, 3, 300}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DebugView, KeepsAtMostTwoHundredEntries) {
    TDebugView view;
    for (int i = 0; i < 201; ++i) view.AddEntry("v" + std::to_string(i));
    ASSERT_EQ(view.Count(), TDebugView::MaxEntries);
    EXPECT_EQ(view.Entry(199).Text, "v199");
    view.ClearEntries();
    view.AddEntry("neu");
    EXPECT_EQ(view.Count(), 1);
    EXPECT_EQ(view.Entry(0).Text, "neu");
}

TEST(DebugView, FillShowsTheFirstTwoHundredDeclaredVariables) {
    TVarSpace space(&MakeColourConstant);
    for (int i = 0; i < 201; ++i) {
        auto value = space.NewValue();
        value->SetInteger(i);
        space.Declare("v" + std::to_string(i), std::move(value), false, false);
    }
    TDebugView view;
    view.Fill(space);
    ASSERT_EQ(view.Count(), 200);
    EXPECT_EQ(view.Entry(0).Text, "\1v0\2 = \0030\4");
    EXPECT_EQ(view.Entry(199).Text, "\1v199\2 = \003199\4");
}

TEST(DebugView, ShowsScrollBarsOnlyWhereTheEntriesDoNotFit) {
    TDebugView view;
    TRecordingCanvas canvas;
    // Six rows of one 200-pixel cell each in a view 88 pixels high: five rows of 16 fit.
    for (int i = 0; i < 6; ++i) view.AddEntry(std::string(21, 'a'));
    view.Layout(220, 88, canvas);
    EXPECT_EQ(view.RowHeight(), 16);
    EXPECT_EQ(view.RowCount(), 6);
    EXPECT_FALSE(view.HScroll().Visible);
    ASSERT_TRUE(view.VScroll().Visible);
    EXPECT_EQ(view.VScroll().Bounds, (TRect{204, 0, 220, 88}));
    EXPECT_EQ(view.VScroll().Max, 5);
    EXPECT_EQ(view.VScroll().PageSize, 5);
    EXPECT_EQ(view.VScroll().LastPosition(), 1);
    EXPECT_EQ(view.AreaWidth(), 204);
    EXPECT_EQ(view.AreaHeight(), 88);

    // Narrower than a cell: the horizontal bar too, and it leaves the vertical bar's corner free.
    view.Layout(150, 88, canvas);
    ASSERT_TRUE(view.HScroll().Visible);
    EXPECT_EQ(view.HScroll().Bounds, (TRect{0, 72, 134, 88}));
    EXPECT_EQ(view.HScroll().Max, 200);
    EXPECT_EQ(view.HScroll().PageSize, 134);
    EXPECT_EQ(view.VisibleRows(), 4);
    EXPECT_EQ(view.VScroll().Bounds, (TRect{134, 0, 150, 72}));

    // Everything fits: no bars, the whole control is area, and no stale scroll position remains.
    view.Scrolled(30, 1);
    view.ClearEntries();
    view.AddEntry("x");
    view.Layout(220, 88, canvas);
    EXPECT_FALSE(view.HScroll().Visible);
    EXPECT_FALSE(view.VScroll().Visible);
    EXPECT_EQ(view.AreaWidth(), 220);
    EXPECT_EQ(view.ScrollX(), 0);
    EXPECT_EQ(view.ScrollY(), 0);
}

// The texts drawn, with place and style, in the order of the entries and their runs (the view may
// draw them in any order).
std::vector<std::string> TextCalls(const TRecordingCanvas& canvas) {
    std::vector<std::string> texts;
    for (const auto& call : canvas.Calls) {
        if (call.Op != "TextOut") continue;
        std::string style = call.Font.Style & FontBold ? "bold" : "normal";
        if (call.Font.Color == Rgb(255, 0, 0)) style += " red";
        texts.push_back(call.Text + "@" + std::to_string(call.Args[0]) + "," + std::to_string(call.Args[1]) +
                        " " + style);
    }
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        const auto place = [](const std::string& t) {
            const std::size_t at = t.rfind('@');
            const std::size_t comma = t.find(',', at);
            return std::make_pair(std::stoi(t.substr(comma + 1)), std::stoi(t.substr(at + 1)));
        };
        return place(a) < place(b);
    });
    return texts;
}

TEST(DebugView, PaintsNamesBoldAndChangedValuesRed) {
    TDebugView view;
    view.AddEntry("\1x\2 = \0035\4");
    view.AddEntry("\1r\2 = (\1links\2 = \3-10\4,\1farbe\2)");
    TRecordingCanvas canvas;
    view.Layout(450, 88, canvas);
    canvas.Calls.clear();
    view.Paint(canvas);
    EXPECT_EQ(TextCalls(canvas),
              (std::vector<std::string>{"x@3,3 bold", " = @10,3 normal", "5@31,3 normal red", "r@103,3 bold",
                                        " = (@110,3 normal", "links@138,3 bold", " = @173,3 normal",
                                        "-10@194,3 normal red", ",@215,3 normal", "farbe@222,3 bold",
                                        ")@257,3 normal"}));
}

TEST(DebugView, PaintsOnlyWhatTheScrolledAreaShows) {
    TDebugView view;
    for (int i = 0; i < 10; ++i) view.AddEntry("e" + std::to_string(i) + std::string(20, 'a'));
    TRecordingCanvas canvas;
    view.Layout(220, 88, canvas);
    view.Scrolled(0, 3);
    canvas.Calls.clear();
    view.Paint(canvas);
    const auto texts = TextCalls(canvas);
    // Three rows up: row 2 still reaches into the area from above, row 8 starts inside its bottom
    // edge, rows 0, 1 and 9 lie outside and are not drawn.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts.front(), "e2" + std::string(20, 'a') + "@3,-13 normal");
    EXPECT_EQ(texts.back(), "e8" + std::string(20, 'a') + "@3,83 normal");
}

TEST(DebugView, AnEmptyViewSaysSoAtTheMargin) {
    TDebugView view;
    TRecordingCanvas canvas;
    view.Layout(450, 88, canvas);
    view.Paint(canvas);
    EXPECT_EQ(TextCalls(canvas), (std::vector<std::string>{
                                     "Seit Beginn des Programmlaufs wurden noch keine Variablen deklariert.@3,3 normal"}));
}

// The widget's pixels: a changed value is red once, black at the next refresh.
int RedPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return red;
}

TEST(DebugControl, ShowsAChangedValueRedOnlyOnce) {
    TVarSpace space(&MakeColourConstant);
    auto value = space.NewValue();
    value->SetInteger(5);
    space.Declare("x", std::move(value), false, false);

    TDebugControl control;
    control.resize(450, 88);
    control.ShowVariables(space);
    EXPECT_EQ(control.Buffer().size(), QSize(450, 88));
    EXPECT_GT(RedPixels(control.Buffer()), 5);
    control.ShowVariables(space);
    EXPECT_EQ(RedPixels(control.Buffer()), 0);
}

TEST(DebugControl, ScrollBarsFollowTheLayout) {
    TDebugControl control;
    for (int i = 0; i < 30; ++i) control.View().AddEntry("v" + std::to_string(i) + " = 1234567890123456");
    control.resize(450, 88);
    control.Layout();
    EXPECT_FALSE(control.HorizontalBar()->isVisibleTo(&control));
    ASSERT_TRUE(control.VerticalBar()->isVisibleTo(&control));
    EXPECT_EQ(control.VerticalBar()->geometry(), QRect(434, 0, 16, 88));
    EXPECT_EQ(control.VerticalBar()->maximum(), control.View().VScroll().LastPosition());
    control.VerticalBar()->setValue(2);
    EXPECT_EQ(control.View().ScrollY(), 2);
    EXPECT_EQ(control.Buffer().width(), 434);
}

TEST(VariablesPanel, TheButtonShowsAndHidesTheFilledView) {
    TVarSpace space(&MakeColourConstant);
    TVariablesPanel panel;
    QPushButton button;
    panel.BindButton(&button);
    EXPECT_EQ(button.text(), QStringLiteral("Variablen zeigen"));
    EXPECT_FALSE(panel.VariablesShown());

    panel.BVariablenClick(&space);
    EXPECT_TRUE(panel.VariablesShown());
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(button.text(), QStringLiteral("Variablen ausblenden"));
    EXPECT_EQ(panel.VariablesView().View().Count(), 0);

    auto value = space.NewValue();
    space.Declare("x", std::move(value), false, false);
    panel.ShowVariables(&space);
    EXPECT_EQ(panel.VariablesView().View().Count(), 1);

    panel.BVariablenClick(&space);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(button.text(), QStringLiteral("Variablen zeigen"));
    // A hidden view is not refreshed.
    space.Declare("y", space.NewValue(), false, false);
    panel.ShowVariables(&space);
    EXPECT_EQ(panel.VariablesView().View().Count(), 1);
}

} // namespace
} // namespace qor
