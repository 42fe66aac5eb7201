// Rectangles and squares: width and height writes, turning into corner points, the box derived
// from them, the square's side, what they draw, copies.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UFenster.h"
#include "classes/UKlassen.h"
#include "classes/URechteck.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// Checks the geometry and drawing of rectangles and squares, mostly through the same named
// attribute writes and method calls a program would use. Two tables drive the geometry tests: each
// row acts on a fresh figure, and only the final box, mode and, for squares, side are compared.
// The later tests look at entry lists, corner points, copies and what reaches a recording canvas.
// A figure starts with a plain box and switches to polygon mode once it has corner points, from
// which later methods derive the box again. The last test covers a figure's lifetime in a window.
struct RechteckCase {
    const char* what;
    std::function<void(TRechteck&)> act;
    TBox box;
    bool polygon;
};

class RechteckGeometry : public ::testing::TestWithParam<RechteckCase> {};

TEST_P(RechteckGeometry, BoxAndMode) {
    TRechteck r("r", false, nullptr);
    GetParam().act(r);
    EXPECT_EQ(BoxOf(r), GetParam().box);
    EXPECT_EQ(r.PolygonMode(), GetParam().polygon);
}

// Boxes are listed as links, oben, rechts, unten, breite, höhe, with y pointing up, so oben is
// normally the larger. A turned box is the rounded extent of the corners: at 45 degrees they reach
// 10 · √2 = 14.14, giving 14 and a width of 28.
const RechteckCase kRechteckCases[] = {
    {"new", [](TRechteck&) {}, kDefaultBox, false},
    {"breite moves rechts", [](TRechteck& r) { Write(r, "breite", 30); }, {-10, 10, 20, -10, 30, 20}, false},
    {"breite 0", [](TRechteck& r) { Write(r, "breite", 0); }, {-10, 10, -10, -10, 0, 20}, false},
    {"negative breite stays until the next normalisation",
     [](TRechteck& r) { Write(r, "breite", -5); },
     {-10, 10, 10, -10, -5, 20},
     false},
    {"negative breite gone after a method",
     [](TRechteck& r) {
         // The write alone leaves breite at -5 beside an unchanged rechts. A move by nothing is
         // enough to normalise, and the width becomes 10 - (-10) = 20 again.
         Write(r, "breite", -5);
         Call(r, "verschieben", {0, 0});
     },
     kDefaultBox, false},
    {"hoehe moves unten",
     [](TRechteck& r) { Write(r, Cp<"höhe">(), 30); },
     {-10, 10, 10, -20, 20, 30},
     false},
    {"drehen 90 keeps the box", [](TRechteck& r) { Call(r, "drehen", {90.0}); }, kDefaultBox, true},
    {"drehen 45", [](TRechteck& r) { Call(r, "drehen", {45.0}); }, {-14, 14, 14, -14, 28, 28}, true},
    {"drehenUm a point",
     [](TRechteck& r) {
         // The point (10, 10) is itself a corner and stays put, while the opposite corner (-10,
         // -10) goes to (30, 30).
         Call(r, "drehenUm", {10, 10, 180.0});
     },
     {10, 30, 30, 10, 20, 20},
     true},
    {"a box write after a turn leaves the corners",
     [](TRechteck& r) {
         // After 30 degrees the corners reach 10 · (cos 30 + sin 30) = 13.66, so the box is 28
         // high. The write to links changes only the box: rechts becomes 100 + 20, with the width
         // from before the turn.
         Call(r, "drehen", {30.0});
         Write(r, "links", 100);
     },
     {100, 14, 120, -14, 20, 28},
     true},
    {"the next method takes the box from the corners again",
     [](TRechteck& r) {
         // The same steps as in the row above, plus a move by nothing, which discards the written
         // links because the corners never followed it.
         Call(r, "drehen", {30.0});
         Write(r, "links", 100);
         Call(r, "verschieben", {0, 0});
     },
     {-14, 14, 14, -14, 28, 28},
     true},
    {"a turned box wholly right of 10000 starts at 10000",
     [](TRechteck& r) {
         // The corners reach 11.58 around x = 20000, so rechts is 20012. The left side is held at
         // 10000 instead of 19988, and the width follows as 10012.
         Call(r, "verschieben", {20000, 0});
         Call(r, "drehen", {10.0});
     },
     {10000, 12, 20012, -12, 10012, 24},
     true},
    {"streckenAn scales the corners",
     [](TRechteck& r) {
         Call(r, "drehen", {90.0});
         Call(r, "streckenAn", {0, 0, 2.0});
     },
     {-20, 20, 20, -20, 40, 40},
     true},
    {"corners beyond 100000 are not stored",
     [](TRechteck& r) {
         // The factor would put the corners at 1000000, so the old ones are kept. The figure stays
         // in polygon mode because the turn before it succeeded.
         Call(r, "drehen", {90.0});
         Call(r, "streckenAn", {0, 0, 100000.0});
     },
     kDefaultBox, true},
    {"strecken of a turned rectangle",
     [](TRechteck& r) {
         Call(r, "drehen", {90.0});
         Call(r, "strecken", {1.5});
     },
     {-15, 15, 15, -15, 30, 30},
     true},
    {"mirrored corners",
     [](TRechteck& r) {
         // Mirroring at x = 20 maps x to 40 - x, so -10..10 becomes 30..50; at y = -20 it maps y
         // to -40 - y, giving -50..-30. The box must be put back in order afterwards, since
         // mirroring swaps the sides.
         Call(r, "drehen", {90.0});
         r.MirrorX(20);
         r.MirrorY(-20);
     },
     {30, -30, 50, -50, 20, 20},
     true},
    {"mirrored box", [](TRechteck& r) { r.MirrorX(20); }, {30, 10, 50, -10, 20, 20}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RechteckGeometry, ::testing::ValuesIn(kRechteckCases));

struct QuadratCase {
    const char* what;
    std::function<void(TQuadrat&)> act;
    TBox box;
    // Expected separately from the box because the two can part: stretching can scale the box and
    // leave the side, and a negative factor makes the side negative.
    std::int32_t seitenlaenge;
    bool polygon;
};

class QuadratGeometry : public ::testing::TestWithParam<QuadratCase> {};

TEST_P(QuadratGeometry, BoxSideAndMode) {
    TQuadrat q("q", false, nullptr);
    GetParam().act(q);
    EXPECT_EQ(BoxOf(q), GetParam().box);
    EXPECT_EQ(q.Seitenlaenge(), GetParam().seitenlaenge);
    EXPECT_EQ(q.PolygonMode(), GetParam().polygon);
}

// Goes through the attribute write, so the rules for a new side apply: 0 becomes 2 and a negative
// value loses its sign.
void WriteSide(TQuadrat& q, std::int32_t side) {
    Write(q, Cp<"seitenlänge">(), side);
}

const QuadratCase kQuadratCases[] = {
    {"new", [](TQuadrat&) {}, kDefaultBox, 20, false},
    {"side 0 becomes 2", [](TQuadrat& q) { WriteSide(q, 0); }, {-10, 10, -8, 8, 2, 2}, 2, false},
    {"negative side by its magnitude, top left kept",
     [](TQuadrat& q) { WriteSide(q, -30); },
     {-10, 10, 20, -20, 30, 30},
     30,
     false},
    {"strecken 2 about the centre",
     [](TQuadrat& q) { Call(q, "strecken", {2.0}); },
     {-20, 20, 20, -20, 40, 40},
     40,
     true},
    {"strecken 0.5", [](TQuadrat& q) { Call(q, "strecken", {0.5}); }, {-5, 5, 5, -5, 10, 10}, 10, true},
    {"strecken 0 shrinks to the centre",
     [](TQuadrat& q) { Call(q, "strecken", {0.0}); },
     {0, 0, 0, 0, 0, 0},
     0,
     true},
    {"a side for a square shrunk to its centre grows it back unturned there",
     [](TQuadrat& q) {
         // The move between shrinking and growing shows that the centre is remembered in the
         // collapsed corners: it lies at (30, 0), and a side of 10 reaches 5 to each side of it.
         Call(q, "strecken", {0.0});
         Call(q, "verschieben", {30, 0});
         WriteSide(q, 10);
     },
     {25, 5, 35, -5, 10, 10},
     10,
     true},
    {"strecken -1 turns it over", [](TQuadrat& q) { Call(q, "strecken", {-1.0}); }, kDefaultBox, -20, true},
    {"streckenAn scales the box, not the side",
     [](TQuadrat& q) {
         Call(q, "streckenAn", {0, 0, 2.0});
     },
     {-20, 20, 20, -20, 40, 40},
     20,
     false},
    {"strecken of a turned square keeps the side",
     [](TQuadrat& q) {
         // The order matters. Stretching an unturned square by 2 doubles its side to 40, but once
         // it is turned only the corners are scaled and the side still reads 20.
         Call(q, "drehen", {90.0});
         Call(q, "strecken", {2.0});
     },
     {-20, 20, 20, -20, 40, 40},
     20,
     true},
    {"side of a turned square about its centre",
     [](TQuadrat& q) {
         // Half the diagonal of a square with side 40 is 28.28, so the box reaches 28 each way
         // from the centre and is 56 wide.
         Call(q, "drehen", {45.0});
         WriteSide(q, 40);
     },
     {-28, 28, 28, -28, 56, 56},
     40,
     true},
    {"side after a move keeps the top left",
     [](TQuadrat& q) {
         // The move puts the top-left corner at the origin. In box mode the new side grows from
         // that corner, not from the centre as for a turned square.
         Call(q, "verschiebenNach", {0, 0});
         WriteSide(q, 5);
     },
     {0, 0, 5, -5, 5, 5},
     5,
     false},
    {"linksObenSetzen",
     [](TQuadrat& q) {
         Call(q, "linksObenSetzen", {5, 5});
     },
     {5, 5, 25, -15, 20, 20},
     20,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuadratGeometry, ::testing::ValuesIn(kQuadratCases));

// Compares corner by corner in stored order, with a small tolerance because turning by sine and
// cosine leaves rounding errors.
void ExpectCornersNear(const TRechteck& r, const TRechteck::TCorners& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(r.Corners()[i].X, expected[i].X, 1e-9) << "corner " << i + 1;
        EXPECT_NEAR(r.Corners()[i].Y, expected[i].Y, 1e-9) << "corner " << i + 1;
    }
}

} // namespace

TEST(Rechteck, HasEveryFigureEntryAndIsDrawable) {
    TRechteck r("r", false, nullptr);
    EXPECT_EQ(r.ClassId(), kIdRechteck);
    EXPECT_EQ(r.TypeName(), "RECHTECK");
    EXPECT_TRUE(r.Drawable());
    // A plain filled figure serves as the reference, so the rectangle must neither add an entry to
    // the lists nor reorder them.
    const TGefuellteFigur filled("g", false, nullptr);
    EXPECT_EQ(Names(r.Attributes(), true), Names(filled.Attributes(), true));
    EXPECT_EQ(Names(r.Methods(), true), Names(filled.Methods(), true));
    EXPECT_EQ(ColourOf(r.Fuellfarbe()), kWhite);
    EXPECT_EQ(ColourOf(r.Randfarbe()), kBlack);
}

TEST(Rechteck, TheFirstTurnMakesCornerPoints) {
    TRechteck r("r", false, nullptr);
    Call(r, "drehen", {90.0});
    // A turn by 90 degrees leaves the box unchanged, so only the order of the corners can show
    // that it happened.
    ExpectCornersNear(r, {{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}});
    Call(r, "verschieben", {5, 1});
    ExpectCornersNear(r, {{{-5, -9}, {15, -9}, {15, 11}, {-5, 11}}});
}

TEST(Quadrat, HidesTheBoxAndReplacesStrecken) {
    TQuadrat q("q", false, nullptr);
    EXPECT_EQ(q.ClassId(), kIdQuadrat);
    EXPECT_TRUE(q.Drawable());
    const std::vector<std::string> attributes = {"sichtbar",         Cp<"randstärke">(), "randart",
                                                 "randfarbe",        Cp<"füllfarbe">(),  Cp<"füllart">(),
                                                 Cp<"seitenlänge">()};
    EXPECT_EQ(Names(q.Attributes(), true), attributes);
    std::vector<std::string> methods = {"verschieben", "linksObenSetzen", "verschiebenNach", "drehen",
                                        "drehenUm",    "streckenAn",      "strecken"};
    // Each visible attribute contributes one setter, in attribute order and behind the other
    // methods.
    for (const std::string& a : attributes)
        methods.push_back(a + "Setzen");
    EXPECT_EQ(Names(q.Methods(), true), methods);
    const TMethode* strecken = q.FindMethod("strecken");
    ASSERT_EQ(strecken->Parameters.size(), 1u);
    EXPECT_EQ(strecken->Parameters[0].Name, "Faktor");
    EXPECT_EQ(strecken->Number, 30);
    // Hidden entries stay in the lists, without setters, and are kept up to date.
    EXPECT_EQ(q.FindAttribute("links"), nullptr);
    EXPECT_EQ(q.FindMethod("linksSetzen"), nullptr);
    EXPECT_EQ(q.FindMethod("eckenSetzen"), nullptr);
    Call(q, "verschieben", {3, 0});
    EXPECT_EQ(q.Links(), -7);
    EXPECT_EQ(q.Side(), 20);
}

TEST(Quadrat, AStretchBeyondTheRealRangeIsAFloatOverflow) {
    TQuadrat q("q", false, nullptr);
    // Even the corner coordinate 10 times 1e308 exceeds the largest double, about 1.8e308. The
    // fault must come before anything is stored, which the next two checks confirm.
    EXPECT_EQ(FaultOf([&] { Call(q, "strecken", {1e308}); }), TFaultKind::FloatOverflow);
    EXPECT_EQ(BoxOf(q), kDefaultBox);
    EXPECT_EQ(q.Side(), 20);
}

TEST(Quadrat, CloneCopiesSideCornersAndMode) {
    TQuadrat q("q", false, nullptr);
    Call(q, "drehen", {30.0});
    Call(q, "strecken", {1.5}); // scales the turned corners, the side stays
    WriteSide(q, 50);
    const auto copy = q.Clone("k", nullptr);
    // The cast to a reference throws if the clone is not a square, so a copy cut down to its base
    // class fails here.
    auto& square = dynamic_cast<TQuadrat&>(*copy);
    EXPECT_EQ(square.Side(), 50);
    EXPECT_EQ(square.Seitenlaenge(), 50);
    EXPECT_TRUE(square.PolygonMode());
    EXPECT_EQ(square.Corners(), q.Corners());
    EXPECT_EQ(BoxOf(square), BoxOf(q));
}

TEST(Rechteck, AssignFromARectangleThatIsNotTurnedSwitchesBack) {
    TRechteck turned("t", false, nullptr), plain("p", false, nullptr);
    Call(turned, "drehen", {45.0});
    Call(plain, "verschieben", {1, 2});
    // The target has to leave polygon mode as well as take the box; otherwise its old corners
    // would determine the box at the next method.
    turned.Assign(plain);
    EXPECT_FALSE(turned.PolygonMode());
    EXPECT_EQ(BoxOf(turned), BoxOf(plain));
    // A rectangle variable may hold a square: the rectangle part is taken.
    TQuadrat square("q", false, nullptr);
    Call(square, "strecken", {2.0});
    plain.Assign(square);
    EXPECT_TRUE(plain.PolygonMode());
    EXPECT_EQ(plain.Corners(), square.Corners());
}

namespace {
struct RechteckDraw : ::testing::Test, TFakeSurface {};
} // namespace

TEST_F(RechteckDraw, ABoxIsARectangleWithBothEdgesIncluded) {
    TRechteck r("r", false, nullptr);
    r.Draw(surface);
    // The left edge is 224 - 10 = 214 and the top 192 - 10 = 182. Right and bottom are one past
    // the last pixel, 224 + 10 + 1 = 235 and 192 + 10 + 1 = 203.
    EXPECT_EQ(canvas.Log(),
              std::vector<std::string>{"Rectangle(214,182,235,203) pen=000000/1/0/0 brush=FFFFFF/0"});
}

TEST_F(RechteckDraw, TurnedCornersArePixelsOfAPolygon) {
    TQuadrat q("q", false, nullptr);
    Call(q, "drehen", {90.0});
    q.Draw(surface);
    EXPECT_EQ(canvas.Log(), std::vector<std::string>{
                                "Polygon(214,202,234,202,234,182,214,182) pen=000000/1/0/0 brush=FFFFFF/0"});
    EXPECT_EQ(q.CornerPixels()[0], (TPoint{214, 202}));
}

TEST_F(RechteckDraw, AnInvisibleRectangleDrawsNothing) {
    TRechteck r("r", false, nullptr);
    WriteBoolean(r, "sichtbar", false);
    r.Draw(surface);
    // The turn sends the second drawing down the polygon path, which must respect the visibility
    // flag too.
    Call(r, "drehen", {10.0});
    r.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(RechteckDraw, CoordinatesBeyondThirtyTwoBitsFailTheDrawing) {
    TRechteck r("r", false, nullptr);
    // The value fits the attribute, but adding the origin's 224 does not fit 32 bits, so drawing
    // must raise a fault instead of wrapping round.
    Write(r, "rechts", 2147483647);
    EXPECT_EQ(FaultOf([&] { r.Draw(surface); }), TFaultKind::RangeError);
}

TEST(Rechteck, ALocalRectangleLeavesTheWindowItWasAddedTo) {
    TFakePlatformInstalled platform;
    TFenster window("f", false, nullptr);
    TDrawCanvas& surface = window.Form()->Surface();
    TRechteck kept("k", false, nullptr);
    Call(window, "zeichne", {&kept});
    {
        const TKlassenFabrik factory;
        const auto local = factory.CreateObject("quadrat", "lokal", nullptr);
        window.AddToWindow(local.get());
        // Adding a figure a second time must not list it twice; the count of two is the kept
        // rectangle and this square.
        window.AddToWindow(local.get());
        EXPECT_EQ(surface.Figures().size(), 2u);
    }
    // The square was destroyed at the end of the block and must have taken itself off the surface,
    // or the repaint below would follow a dangling pointer.
    EXPECT_EQ(std::vector<TSurfaceFigure*>(surface.Figures().begin(), surface.Figures().end()),
              std::vector<TSurfaceFigure*>{&kept});
    window.Repaint();
    auto& box = static_cast<TFakePaintBox&>(window.Form()->PaintBox());
    EXPECT_EQ(box.Picture().Pixel(214, 182), kBlack);
    EXPECT_EQ(box.Picture().Pixel(215, 183), kWhite);
}
