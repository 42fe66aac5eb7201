// The figure base: box and attributes kept consistent, methods, clamping and the 100000 rule,
// what Draw sets, copies.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UFigur.h"
#include "classes/UKlassen.h"
#include "drawing/UDrawCanvas.h"
#include "drawing/testing/UFakePlatform.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// A call on a fresh figure and the box expected from it. The box lists left, top, right, bottom,
// width and height, with y growing upwards, so top is normally the larger number.
struct GeometryCase {
    const char* what;
    std::function<void(TFigur&)> act;
    TBox box;
};

class FigurGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(FigurGeometry, KeepsBoxAndAttributesConsistent) {
    // The same on the plain and the filled figure.
    TFigur figure("f", false, nullptr);
    TGefuellteFigur filled("g", false, nullptr);
    // The cast gives both pointers one type, which the braced list needs. Each figure is new for
    // each case, so no case builds on another.
    for (TFigur* f : {&figure, static_cast<TFigur*>(&filled)}) {
        GetParam().act(*f);
        EXPECT_EQ(BoxOf(*f), GetParam().box) << GetParam().what << " on " << f->Name();
    }
}

// Starting point is the box -10, 10, 10, -10, 20 wide and high. An edge written past the opposite
// one pushes that one along and keeps the size: links 50 makes rechts 70. An edge written inside
// the box leaves the other in place: links 5 narrows it to 5. Writing breite changes that number
// alone and no edge.
const GeometryCase kGeometryCases[] = {
    {"new", [](TFigur&) {}, kDefaultBox},
    {"links beyond rechts keeps the width",
     [](TFigur& f) { Write(f, "links", 50); },
     {50, 10, 70, -10, 20, 20}},
    {"links inside narrows", [](TFigur& f) { Write(f, "links", 5); }, {5, 10, 10, -10, 5, 20}},
    {"rechts beyond links", [](TFigur& f) { Write(f, "rechts", -50); }, {-70, 10, -50, -10, 20, 20}},
    {"unten above oben", [](TFigur& f) { Write(f, "unten", 30); }, {-10, 50, 10, 30, 20, 20}},
    {"oben below unten", [](TFigur& f) { Write(f, "oben", -30); }, {-10, -30, 10, -50, 20, 20}},
    {"breite is not acted on", [](TFigur& f) { Write(f, "breite", 50); }, {-10, 10, 10, -10, 50, 20}},
    {"setter like a write", [](TFigur& f) { Call(f, "linksSetzen", {50}); }, {50, 10, 70, -10, 20, 20}},
    {"eckenSetzen puts corners in order",
     [](TFigur& f) {
         Call(f, "eckenSetzen", {10, -10, -10, 10});
     },
     kDefaultBox},
    {"eckenSetzen",
     [](TFigur& f) {
         // The two corners (1, 2) and (3, 4) may come in either order: the smaller x becomes left
         // and the larger y becomes top, which gives 1, 4, 3, 2.
         Call(f, "eckenSetzen", {1, 2, 3, 4});
     },
     {1, 4, 3, 2, 2, 2}},
    {"verschieben",
     [](TFigur& f) {
         Call(f, "verschieben", {3, -4});
     },
     {-7, 6, 13, -14, 20, 20}},
    {"linksObenSetzen",
     [](TFigur& f) {
         Call(f, "linksObenSetzen", {0, 0});
     },
     {0, 0, 20, -20, 20, 20}},
    {"verschiebenNach",
     [](TFigur& f) {
         Call(f, "verschiebenNach", {5, 5});
     },
     {5, 5, 25, -15, 20, 20}},
    {"rechtsUntenSetzen",
     [](TFigur& f) {
         // The top-left corner (-10, 10) stays where it is, so the size becomes 30 + 10 = 40 both
         // ways.
         Call(f, "rechtsUntenSetzen", {30, -30});
     },
     {-10, 10, 30, -30, 40, 40}},
    {"rechtsUntenSetzen crossing",
     [](TFigur& f) {
         // The new corner lies up and to the left of the fixed one at (-10, 10). The two are
         // sorted again, so the former top-left corner ends up as bottom-right.
         Call(f, "rechtsUntenSetzen", {-20, 20});
     },
     {-20, 20, -10, 10, 10, 10}},
    {"strecken 0", [](TFigur& f) { Call(f, "strecken", {0.0}); }, kDefaultBox},
    {"strecken 0.000001", [](TFigur& f) { Call(f, "strecken", {0.000001}); }, kDefaultBox},
    {"strecken 2", [](TFigur& f) { Call(f, "strecken", {2.0}); }, {-20, 20, 20, -20, 40, 40}},
    {"strecken -1 turns the box over", [](TFigur& f) { Call(f, "strecken", {-1.0}); }, kDefaultBox},
    {"strecken 1.25 rounds halves to even",
     [](TFigur& f) { Call(f, "strecken", {1.25}); },
     {-12, 12, 12, -12, 24, 24}},
    {"streckenAn",
     [](TFigur& f) {
         // Distances from the point (10, 10) are halved: left goes from 20 away to 10 away, which
         // is 0, while right and top lie on the point's lines and stay.
         Call(f, "streckenAn", {10, 10, 0.5});
     },
     {0, 10, 10, 0, 10, 10}},
    {"streckenAn beyond 100000 stores nothing",
     [](TFigur& f) {
         // All four edges would land at 1000000 or -1000000, beyond the limit, so none of the
         // attributes is changed.
         Call(f, "streckenAn", {0, 0, 100000.0});
     },
     kDefaultBox},
    {"drehen does not turn a plain figure", [](TFigur& f) { Call(f, "drehen", {90.0}); }, kDefaultBox},
    {"drehenUm",
     [](TFigur& f) {
         Call(f, "drehenUm", {0, 0, 45.0});
     },
     kDefaultBox},
    // An edge at 100000 or more leaves its attribute as it was.
    {"verschieben to the limit",
     [](TFigur& f) {
         // Left becomes 99990 and is stored. Right would be 100010 and keeps its 10, so the width
         // is 10 - 99990 = -99980. A maintainer must expect a negative width here.
         Call(f, "verschieben", {100000, 0});
     },
     {99990, 10, 10, -10, -99980, 20}},
    {"sichtbar changes no geometry", [](TFigur& f) { WriteBoolean(f, "sichtbar", false); }, kDefaultBox},
};

INSTANTIATE_TEST_SUITE_P(Cases, FigurGeometry, ::testing::ValuesIn(kGeometryCases));

} // namespace

TEST(Figur, AttributesAndMethodsInRegistrationOrder) {
    TFigur figure("f", false, nullptr);
    EXPECT_EQ(figure.ClassId(), kIdFigur);
    EXPECT_EQ(figure.TypeName(), "FIGUR");
    EXPECT_FALSE(figure.Drawable());
    const std::vector<std::string> attributes = {
        "sichtbar",         "links",   "oben",      "rechts", "unten",
        Cp<"randstärke">(), "randart", "randfarbe", "breite", Cp<"höhe">()};
    EXPECT_EQ(Names(figure.Attributes(), false), attributes);
    std::vector<std::string> methods = {
        "verschieben",     "eckenSetzen", "linksObenSetzen", "rechtsUntenSetzen", "strecken",
        "verschiebenNach", "drehen",      "drehenUm",        "streckenAn"};
    // The figure's own methods come first, then one setter for each attribute in attribute order.
    for (const std::string& a : attributes)
        methods.push_back(a + "Setzen");
    EXPECT_EQ(Names(figure.Methods(), false), methods);
    EXPECT_EQ(figure.FindMethod("drehenUm")->Parameters[0].Name, "X-Koord. Drehpunkt");
    EXPECT_EQ(figure.FindMethod("strecken")->Parameters[0].Name, "Streckugsfaktor");
    EXPECT_EQ(figure.FindMethod("strecken")->Parameters[0].Kind, ValueKind::Real);
    EXPECT_EQ(figure.FindAttribute("randfarbe")->ClassId, kIdFarbe);
    EXPECT_EQ(ColourOf(figure.Randfarbe()), kBlack);
    EXPECT_EQ(figure.Randfarbe().Owner(), &figure);
    EXPECT_EQ(Read(figure, Cp<"randstärke">()), 1);
    EXPECT_TRUE(figure.Sichtbar());
}

TEST(GefuellteFigur, AddsFillColourAndStyleAfterTheFigure) {
    TGefuellteFigur filled("g", false, nullptr);
    EXPECT_EQ(filled.ClassId(), kIdGefuellteFigur);
    EXPECT_EQ(filled.TypeName(), "GEFÜLLTEFIGUR"_cp);
    EXPECT_FALSE(filled.Drawable());
    const auto attributes = Names(filled.Attributes(), false);
    ASSERT_EQ(attributes.size(), 12u);
    EXPECT_EQ(attributes[10], Cp<"füllfarbe">());
    EXPECT_EQ(attributes[11], Cp<"füllart">());
    const auto methods = Names(filled.Methods(), false);
    // Nine figure methods and twelve setters. If the base had made its setters as well as the
    // derived class, ten of them would appear twice.
    EXPECT_EQ(methods.size(), 9u + 12u); // one setter each, made once
    EXPECT_EQ(methods.back(), Cp<"füllartSetzen">());
    EXPECT_EQ(ColourOf(filled.Fuellfarbe()), kWhite);
    EXPECT_EQ(filled.Fuellart(), 0);
}

TEST(Figur, MovingByARoundingBeyondThirtyTwoBitsIsARangeFault) {
    TFigur figure("f", false, nullptr);
    // Left has to travel from -10 to 2147483647, a distance of 2147483657, which is more than a
    // 32-bit integer holds. The call faults instead of wrapping round.
    EXPECT_EQ(FaultOf([&] { Call(figure, "verschiebenNach", {2147483647, 0}); }), TFaultKind::RangeError);
}

TEST(Figur, AnUnknownMethodNumberDoesNothing) {
    TFigur figure("f", false, nullptr);
    TStack stack;
    stack.PushInteger(5);
    figure.CallMethod(999, stack);
    // The pushed value is still there: an unknown number must not take arguments off the stack.
    EXPECT_EQ(stack.Top(), 1);
    EXPECT_EQ(BoxOf(figure), kDefaultBox);
}

// Edges are listed left, right, top, bottom, unlike a box. The integers round halves to even:
// -12.5 gives -12, and after the move -11.5 gives -12 and 13.5 gives 14, so the box is 26 wide
// although the edges are 25 apart.
TEST(Figur, EdgesKeepFractionsUntilTheNextAttributeChange) {
    TFigur figure("f", false, nullptr);
    Call(figure, "streckenAn", {0, 0, 1.25});
    EXPECT_EQ(figure.Edges(), (TEdges{-12.5, 12.5, 12.5, -12.5}));
    EXPECT_EQ(BoxOf(figure), (TBox{-12, 12, 12, -12, 24, 24}));
    Call(figure, "verschieben", {1, 0});
    EXPECT_EQ(figure.Edges(), (TEdges{-11.5, 13.5, 12.5, -12.5}));
    EXPECT_EQ(BoxOf(figure), (TBox{-12, 12, 14, -12, 26, 24}));
    // Any attribute change takes the box from the integer attributes; "strecken" ends with one.
    WriteBoolean(figure, "sichtbar", true);
    EXPECT_EQ(figure.Edges(), (TEdges{-12, 14, 12, -12}));
    EXPECT_EQ(figure.EdgeSnapshot(), figure.Edges());
    Call(figure, "strecken", {1.25});
    // Stretched about the centre (1, 0) of the integer box: left is 1 - 13 * 1.25 = -15.25, stored
    // as -15, and right is 17.25, stored as 17.
    EXPECT_EQ(figure.Edges(), (TEdges{-15, 17, 15, -15}));
}

TEST(Figur, MirrorsAboutALine) {
    TFigur figure("f", false, nullptr);
    Call(figure, "verschieben", {20, 0}); // 10 … 30
    figure.MirrorX(0);
    EXPECT_EQ(BoxOf(figure), (TBox{-30, 10, -10, -10, 20, 20}));
    // Each y becomes 2 * 20 - y, so -10 turns into the new top 50 and 10 into the new bottom 30.
    figure.MirrorY(20);
    EXPECT_EQ(BoxOf(figure), (TBox{-30, 50, -10, 30, 20, 20}));
}

TEST(Figur, RotatePointTurnsCounterClockwise) {
    double x = 10, y = 0;
    TFigur::RotatePoint(x, y, 0, 0, 90);
    // Compared with a tolerance because the sine and cosine of a right angle do not come out exact
    // in floating point.
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);
    x = 30, y = 20;
    TFigur::RotatePoint(x, y, 20, 20, 180);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 20, 1e-12);
}

namespace {
// Gives each test a new fake canvas and surface, so no pen, brush or recorded call carries over.
struct FigurDraw : ::testing::Test, TFakeSurface {};
} // namespace

TEST_F(FigurDraw, AVisibleFigureSetsThePenAndAFilledOneTheBrush) {
    TGefuellteFigur filled("g", false, nullptr);
    Write(filled, Cp<"randstärke">(), 4);
    Write(filled, "randart", 2);
    WriteColour(filled, "randfarbe", 1, 2, 3);
    WriteColour(filled, Cp<"füllfarbe">(), 4, 5, 6);
    Write(filled, Cp<"füllart">(), 6);
    filled.Draw(surface);
    // The written numbers select the styles: randart 2 is Dot and füllart 6 is Cross.
    EXPECT_EQ(canvas.Pen, (TPen{Rgb(1, 2, 3), 4, TPenStyle::Dot, TPenMode::Copy}));
    EXPECT_EQ(canvas.Brush, (TBrush{Rgb(4, 5, 6), TBrushStyle::Cross}));
    EXPECT_TRUE(canvas.Calls.empty()); // it draws nothing itself

    TFigur plain("f", false, nullptr);
    // Clears what the filled figure left behind, so that an unchanged brush shows that the plain
    // figure does not touch it.
    canvas.Brush = TBrush{};
    plain.Draw(surface);
    EXPECT_EQ(canvas.Pen, (TPen{kBlack, 1, TPenStyle::Solid, TPenMode::Copy}));
    EXPECT_EQ(canvas.Brush, TBrush{});
}

TEST_F(FigurDraw, AnInvisibleFigureSetsNeitherPenNorBrush) {
    TGefuellteFigur filled("g", false, nullptr);
    Write(filled, Cp<"randstärke">(), 4);
    WriteBoolean(filled, "sichtbar", false);
    // Pen and brush differ from the figure's own settings, so that setting either one would show
    // up.
    const TPen pen{Rgb(9, 9, 9), 7, TPenStyle::Dash};
    const TBrush brush{Rgb(8, 8, 8), TBrushStyle::Clear};
    canvas.Pen = pen;
    canvas.Brush = brush;
    filled.Draw(surface);
    EXPECT_EQ(canvas.Pen, pen);
    EXPECT_EQ(canvas.Brush, brush);
}

TEST(Figur, CloneCopiesGeometryAndColoursIntoColoursOfItsOwn) {
    TGefuellteFigur source("g", false, nullptr);
    WriteColour(source, "randfarbe", 1, 2, 3);
    WriteColour(source, Cp<"füllfarbe">(), 4, 5, 6);
    Write(source, Cp<"füllart">(), 3);
    Write(source, "randart", 1);
    Write(source, Cp<"randstärke">(), 5);
    WriteBoolean(source, "sichtbar", false);
    // Has to stay the last change to the source: a later attribute write would take the edges from
    // the integers again, and the test would no longer see fractions being copied.
    Call(source, "streckenAn", {0, 0, 1.25}); // fractions in the edges

    const auto copy = source.Clone("k", nullptr);
    auto& filled = dynamic_cast<TGefuellteFigur&>(*copy);
    EXPECT_EQ(filled.Name(), "k");
    EXPECT_EQ(filled.Edges(), source.Edges());
    EXPECT_EQ(BoxOf(filled), BoxOf(source));
    EXPECT_EQ(ColourOf(filled.Randfarbe()), Rgb(1, 2, 3));
    EXPECT_EQ(ColourOf(filled.Fuellfarbe()), Rgb(4, 5, 6));
    EXPECT_EQ(filled.Fuellart(), 3);
    EXPECT_EQ(Read(filled, "randart"), 1);
    EXPECT_EQ(Read(filled, Cp<"randstärke">()), 5);
    EXPECT_FALSE(filled.Sichtbar());
    EXPECT_NE(&filled.Randfarbe(), &source.Randfarbe());
    EXPECT_EQ(filled.Randfarbe().Owner(), &filled);

    // Writing the copy's colour must not reach the source, which it would if the two shared one
    // colour object.
    WriteColour(filled, "randfarbe", 9, 9, 9);
    EXPECT_EQ(ColourOf(source.Randfarbe()), Rgb(1, 2, 3));
}

// The target has no fill, so just the geometry and the outline colour are carried over. The
// snapshot has to follow as well, not only the edges in use.
TEST(Figur, AssignTakesTheFigurePartOfAFilledSource) {
    TGefuellteFigur source("g", false, nullptr);
    Call(source, "verschieben", {5, 5});
    WriteColour(source, "randfarbe", 1, 2, 3);
    TFigur target("f", false, nullptr);
    target.Assign(source);
    EXPECT_EQ(BoxOf(target), BoxOf(source));
    EXPECT_EQ(ColourOf(target.Randfarbe()), Rgb(1, 2, 3));
    EXPECT_EQ(target.EdgeSnapshot(), source.Edges());
}
