// Lines and triangles: points in reals shown in their attributes, the box derived from them, the
// methods of each, what they draw, copies.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/ULinie.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// A line's box without width and height, which it keeps hidden and does not use.
struct TEdgeBox {
    // Y grows upward, so Oben is the larger y and Unten the smaller: a new line from (-10, 10) to
    // (10, -10) has Oben 10 and Unten -10.
    std::int32_t Links, Oben, Rechts, Unten;
    friend bool operator==(const TEdgeBox&, const TEdgeBox&) = default;
};

// What a case compares in one go: the end points as whole numbers and the box edges. The stream
// operator lets GoogleTest print both states readably when they differ.
struct LinieState {
    std::int32_t x1, y1, x2, y2;
    TEdgeBox box;
    friend bool operator==(const LinieState&, const LinieState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const LinieState& s) {
        return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") box " << s.box.Links
                   << "," << s.box.Oben << "," << s.box.Rechts << "," << s.box.Unten;
    }
};

// Reads the end points by attribute name, which yields rounded values, and the edges through the
// methods. Fractions are lost here, so a test that cares about them has to ask End1 and End2.
LinieState StateOf(const TLinie& l) {
    return {Read(l, "x1"),
            Read(l, "y1"),
            Read(l, "x2"),
            Read(l, "y2"),
            {l.Links(), l.Oben(), l.Rechts(), l.Unten()}};
}

// One row of the table: a label for the failure message, the action on a fresh line, and the state
// expected afterwards.
struct LinieCase {
    const char* what;
    std::function<void(TLinie&)> act;
    LinieState state;
};

class LinieGeometry : public ::testing::TestWithParam<LinieCase> {};

TEST_P(LinieGeometry, EndPointsAttributesAndBox) {
    TLinie l("l", false, nullptr);
    GetParam().act(l);
    EXPECT_EQ(StateOf(l), GetParam().state) << GetParam().what;
}

// Each row starts from a new line, (-10, 10) to (10, -10), so no row depends on another. Expected
// values are x1, y1, x2, y2, then the box as left, top, right, bottom. The box is ordered by size,
// not by end point: with x1 at 50 its left edge is x2, 10.
const LinieCase kLinieCases[] = {
    {"new", [](TLinie&) {}, {-10, 10, 10, -10, {-10, 10, 10, -10}}},
    {"x1", [](TLinie& l) { Write(l, "x1", 50); }, {50, 10, 10, -10, {10, 10, 50, -10}}},
    {"y2", [](TLinie& l) { Write(l, "y2", 20); }, {-10, 10, 10, 20, {-10, 20, 10, 10}}},
    {"a setter", [](TLinie& l) { Call(l, "x2Setzen", {-30}); }, {-10, 10, -30, -10, {-30, 10, -10, -10}}},
    {"punkt1Setzen",
     [](TLinie& l) {
         Call(l, "punkt1Setzen", {100, 100});
     },
     {100, 100, 10, -10, {10, 100, 100, -10}}},
    {"drehen turns about the midpoint",
     [](TLinie& l) {
         // The line is first made lopsided so that its midpoint is (55, 45) and not the origin.
         // Half a turn about it swaps the ends; a turn about the origin would give (-100, -100)
         // and (-10, 10) instead.
         Call(l, "punkt1Setzen", {100, 100});
         Call(l, "drehen", {180.0});
     },
     {10, -10, 100, 100, {10, 100, 100, -10}}},
    {"punkt2Setzen",
     [](TLinie& l) {
         Call(l, "punkt2Setzen", {-30, 40});
     },
     {-10, 10, -30, 40, {-30, 40, -10, 10}}},
    {"endpunkteSetzen to one point",
     [](TLinie& l) {
         Call(l, "endpunkteSetzen", {0, 0, 0, 0});
     },
     {0, 0, 0, 0, {0, 0, 0, 0}}},
    {"verschieben",
     [](TLinie& l) {
         Call(l, "verschieben", {5, 0});
     },
     {-5, 10, 15, -10, {-5, 10, 15, -10}}},
    {"verschiebenNach puts the box's top left there",
     [](TLinie& l) {
         // The box's top left is (-10, 10), so the whole line shifts by (10, -10) and its second
         // end lands on (20, -20).
         Call(l, "verschiebenNach", {0, 0});
     },
     {0, 0, 20, -20, {0, 0, 20, -20}}},
    {"strecken", [](TLinie& l) { Call(l, "strecken", {2.0}); }, {-20, 20, 20, -20, {-20, 20, 20, -20}}},
    {"streckenAn halves to even",
     [](TLinie& l) {
         // Each coordinate becomes centre + (coordinate - centre) * factor, here 1 + (-10 - 1) *
         // 1.25 = -12.75 for x1. The attributes show -13, and the ties 12.5 and -12.5 go to the
         // even 12 and -12.
         Call(l, "streckenAn", {1, 0, 1.25});
     },
     {-13, 12, 12, -12, {-13, 12, 12, -12}}}, // from -12.75, 12.5, 12.25, -12.5
    {"streckenAn beyond 100000 stores nothing",
     [](TLinie& l) {
         // The factor would carry the ends to 1000000 in size, past the limit, and the old points
         // stay without a fault.
         Call(l, "streckenAn", {0, 0, 100000.0});
     },
     {-10, 10, 10, -10, {-10, 10, 10, -10}}},
    {"drehenUm",
     [](TLinie& l) {
         // Positive angles turn counterclockwise with y upward: (x, y) becomes (-y, x), so (-10,
         // 10) goes to (-10, -10).
         Call(l, "drehenUm", {0, 0, 90.0});
     },
     {-10, -10, 10, 10, {-10, 10, 10, -10}}},
    {"mirrored", [](TLinie& l) { l.MirrorX(5); }, {20, 10, 0, -10, {0, 10, 20, -10}}},
    {"linienart changes no geometry",
     [](TLinie& l) { Write(l, "linienart", 2); },
     {-10, 10, 10, -10, {-10, 10, 10, -10}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinieGeometry, ::testing::ValuesIn(kLinieCases));

struct DreieckCase {
    const char* what;
    std::function<void(TDreieck&)> act;
    TDreieck::TPoints points;
    TBox box;
};

class DreieckGeometry : public ::testing::TestWithParam<DreieckCase> {};

// Points are compared by index, so a mirrored or turned triangle must also keep the order of its
// corners. The tolerance absorbs the floating-point error of rotations, while the box holds whole
// numbers and must match exactly.
TEST_P(DreieckGeometry, PointsAndBox) {
    const DreieckCase& c = GetParam();
    TDreieck d("d", false, nullptr);
    c.act(d);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.Points()[i].X, c.points[i].X, 1e-9) << c.what << " point " << i;
        EXPECT_NEAR(d.Points()[i].Y, c.points[i].Y, 1e-9) << c.what << " point " << i;
    }
    EXPECT_EQ(BoxOf(d), c.box) << c.what;
}

// Each row starts from the new triangle (-10, 0), (0, 10), (10, 0). Its box centre is (0, 5), the
// pivot for drehen, strecken and the mirrorings; spiegleY therefore maps y to 10 - y. The box
// lists left, top, right, bottom, width, height, with the size taken from the rounded edges: after
// 45 degrees the width is 11 - (-4) = 15, though the points span only about 14.14.
const DreieckCase kDreieckCases[] = {
    {"new", [](TDreieck&) {}, {{{-10, 0}, {0, 10}, {10, 0}}}, {-10, 10, 10, 0, 20, 10}},
    {"spiegleX flips it in place",
     [](TDreieck& d) { Call(d, "spiegleX"); },
     {{{10, 0}, {0, 10}, {-10, 0}}},
     {-10, 10, 10, 0, 20, 10}},
    {"spiegleY flips it in place",
     [](TDreieck& d) { Call(d, "spiegleY"); },
     {{{-10, 10}, {0, 0}, {10, 10}}},
     {-10, 10, 10, 0, 20, 10}},
    {"eckenSetzen",
     [](TDreieck& d) {
         Call(d, "eckenSetzen", {0, 0, 30, 0, 0, 40});
     },
     {{{0, 0}, {30, 0}, {0, 40}}},
     {0, 40, 30, 0, 30, 40}},
    {"drehen turns about the box's centre",
     [](TDreieck& d) { Call(d, "drehen", {90.0}); },
     {{{5, -5}, {-5, 5}, {5, 15}}},
     {-5, 15, 5, -5, 10, 20}},
    {"drehen 45 rounds the box",
     [](TDreieck& d) { Call(d, "drehen", {45.0}); },
     {{{-3.535533905932738, -5.606601717798212},
       {-3.5355339059327373, 8.535533905932738},
       {10.606601717798213, 8.535533905932738}}},
     {-4, 9, 11, -6, 15, 15}},
    {"verschieben",
     [](TDreieck& d) {
         Call(d, "verschieben", {3, 4});
     },
     {{{-7, 4}, {3, 14}, {13, 4}}},
     {-7, 14, 13, 4, 20, 10}},
    {"verschiebenNach",
     [](TDreieck& d) {
         Call(d, "verschiebenNach", {0, 0});
     },
     {{{0, -10}, {10, 0}, {20, -10}}},
     {0, 0, 20, -10, 20, 10}},
    {"strecken about the box's centre",
     [](TDreieck& d) { Call(d, "strecken", {2.0}); },
     {{{-20, -5}, {0, 15}, {20, -5}}},
     {-20, 15, 20, -5, 40, 20}},
    {"streckenAn keeps coordinates below 100000",
     [](TDreieck& d) {
         Call(d, "streckenAn", {0, 0, 100000.0});
     },
     {{{-10, 0}, {0, 10}, {10, 0}}},
     {-10, 10, 10, 0, 20, 10}},
    {"drehenUm",
     [](TDreieck& d) {
         Call(d, "drehenUm", {0, 0, 180.0});
     },
     {{{10, 0}, {0, -10}, {-10, 0}}},
     {-10, 0, 10, -10, 20, 10}},
    {"a triangle wholly right of 10000 starts its box at 10000",
     [](TDreieck& d) {
         // The left edge is capped at 10000 although the leftmost point is at 19990, and the width
         // follows from that edge: 20010 - 10000 = 10010.
         Call(d, "verschieben", {20000, 0});
     },
     {{{19990, 0}, {20000, 10}, {20010, 0}}},
     {10000, 10, 20010, 0, 10010, 10}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DreieckGeometry, ::testing::ValuesIn(kDreieckCases));

// GoogleTest builds a new fixture for each test, so pen, brush and recorded calls on the canvas do
// not carry over from one test to the next.
struct LinieDraw : ::testing::Test, TFakeSurface {};

} // namespace

TEST(Linie, MovesBeyondThirtyTwoBitsAreRangeFaults) {
    TLinie l("l", false, nullptr);
    // 10 + 2147483637 is exactly the largest 32-bit integer, so this move still succeeds and the
    // next one, by a single unit, faults. The limit of 100000 that streckenAn keeps does not apply
    // to verschieben.
    Call(l, "verschieben", {2147483637, 0});
    EXPECT_EQ(Read(l, "x2"), 2147483647);
    EXPECT_EQ(FaultOf([&] { Call(l, "verschieben", {1, 0}); }), TFaultKind::RangeError);
}

TEST_F(LinieDraw, ALineIsDrawnWithItsOwnPen) {
    TLinie l("l", false, nullptr);
    WriteColour(l, "farbe", 1, 2, 3);
    Write(l, Cp<"linienStärke">(), 4);
    Write(l, "linienart", 1);
    // A pen mode left over on the canvas must not leak into the line: the recorded pen has Copy
    // again.
    canvas.Pen.Mode = TPenMode::Xor;
    l.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Line");
    // The origin lies at pixel (224, 192) and pixel y grows downward, so (-10, 10) becomes (-10 +
    // 224, 192 - 10) = (214, 182).
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<std::int32_t>{214, 182, 234, 202}));
    EXPECT_EQ(canvas.Calls[0].Pen, (TPen{Rgb(1, 2, 3), 4, TPenStyle::Dash, TPenMode::Copy}));
    // The brush is clear only while the line is drawn; once Draw returns, the canvas has a solid
    // one.
    EXPECT_EQ(canvas.Calls[0].Brush.Style, TBrushStyle::Clear);
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Solid);
}

TEST_F(LinieDraw, ANewLineIsDrawnWithPenWidthZero) {
    TLinie l("l", false, nullptr);
    // A width other than the expected 0 shows that Draw sets the width itself and does not keep
    // the canvas's.
    canvas.Pen.Width = 5;
    l.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Pen, (TPen{kBlack, 0, TPenStyle::Solid, TPenMode::Copy}));
}

// Visibility is tested after the pen is set but before the brush is touched, so the pen colour
// changes while the Cross style stays.
TEST_F(LinieDraw, AnInvisibleLineSetsItsPenAndDrawsNothing) {
    TLinie l("l", false, nullptr);
    WriteColour(l, "farbe", 1, 2, 3);
    WriteBoolean(l, "sichtbar", false);
    canvas.Brush.Style = TBrushStyle::Cross;
    l.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Pen.Color, Rgb(1, 2, 3));
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Cross);
}

TEST(Linie, CloneCopiesEndPointsAndPenIntoAColourOfItsOwn) {
    TLinie l("l", false, nullptr);
    Call(l, "endpunkteSetzen", {1, 2, 3, 4});
    // Scaling gives the ends fractions, 1.25, 2.5, 3.75 and 5, so a clone made from the rounded
    // attributes would fail the comparison of End1 and End2.
    Call(l, "streckenAn", {0, 0, 1.25});
    WriteColour(l, "farbe", 1, 2, 3);
    Write(l, Cp<"linienStärke">(), 4);
    Write(l, "linienart", 2);
    WriteBoolean(l, "sichtbar", false);
    const auto copy = l.Clone("k", nullptr);
    auto& linie = dynamic_cast<TLinie&>(*copy);
    EXPECT_EQ(linie.End1(), (TRealPoint{1.25, 2.5}));
    EXPECT_EQ(linie.End2(), (TRealPoint{3.75, 5}));
    EXPECT_EQ(StateOf(linie), StateOf(l));
    EXPECT_EQ(ColourOf(linie.Farbe()), Rgb(1, 2, 3));
    // The clone needs a colour object that it owns itself. With a shared one, the later write of
    // 9, 9, 9 to the copy would recolour the original too.
    EXPECT_NE(&linie.Farbe(), &l.Farbe());
    EXPECT_EQ(linie.Farbe().Owner(), &linie);
    EXPECT_EQ(Read(linie, Cp<"linienStärke">()), 4);
    EXPECT_EQ(Read(linie, "linienart"), 2);
    EXPECT_FALSE(linie.Sichtbar());
    WriteColour(linie, "farbe", 9, 9, 9);
    EXPECT_EQ(ColourOf(l.Farbe()), Rgb(1, 2, 3));
}

TEST_F(LinieDraw, ATriangleIsThePolygonThroughItsPoints) {
    TDreieck d("d", false, nullptr);
    WriteColour(d, Cp<"füllfarbe">(), 4, 5, 6);
    Call(d, "streckenAn", {0, 0, 1.25}); // (-12.5, 0), (0, 12.5), (12.5, 0)
    d.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
    // The ties round to even here as well: -12.5 gives pixel 212, the top 12.5 gives 180, and the
    // right corner 236.
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<std::int32_t>{212, 192, 224, 180, 236, 192}));
    EXPECT_EQ(canvas.Calls[0].Brush, (TBrush{Rgb(4, 5, 6), TBrushStyle::Solid}));
    EXPECT_EQ(d.PointPixels()[1], (TPoint{224, 180}));

    // Earlier calls are cleared so that an empty list proves the hidden triangle drew nothing.
    canvas.Calls.clear();
    WriteBoolean(d, "sichtbar", false);
    d.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST(Dreieck, CloneCopiesThePoints) {
    TDreieck d("d", false, nullptr);
    Call(d, "eckenSetzen", {0, 0, 30, 0, 0, 40});
    // The turn leaves coordinates that are not whole numbers, so equal points show that the clone
    // took the reals and not the rounded box.
    Call(d, "drehen", {30.0});
    Write(d, Cp<"füllart">(), 1);
    const auto copy = d.Clone("k", nullptr);
    auto& dreieck = dynamic_cast<TDreieck&>(*copy);
    EXPECT_EQ(dreieck.Points(), d.Points());
    EXPECT_EQ(BoxOf(dreieck), BoxOf(d));
    EXPECT_EQ(dreieck.Fuellart(), 1);
}
