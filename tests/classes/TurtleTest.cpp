// The turtle: its entries, moves and turns with the trail they lay, the heading's normalisation,
// the pen's range, the box around the trail, the figure operations on trail and position, what it
// draws and what its sensors read, copies.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "classes/URechteck.h"
#include "classes/UTurtle.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

constexpr TColor kRed = Rgb(255, 0, 0);

// Sets the value first and notifies second, so the owner already finds the new value when it
// reacts. The turtle does react: a written x or y lays a segment just as a move does.
void WriteReal(TObjekt& object, std::string_view name, double value) {
    TAttribut& attribute = Attribute(object, name);
    attribute.Value.SetReal(value);
    attribute.NotifyOwner();
}

double ReadReal(const TObjekt& object, std::string_view name) {
    return Attribute(object, name).Value.AsReal();
}

// A method with a Boolean result and no parameters, called the way the interpreter does.
bool Ask(TObjekt& object, std::string_view method) {
    // Looks the method up by name but calls it by number, so the number must be registered for the
    // right method. The checks are EXPECT because ASSERT needs a void function, which is why the
    // null case has its own return.
    TMethode* m = object.FindMethod(method);
    EXPECT_NE(m, nullptr) << method;
    if (!m) return false;
    TStack stack;
    object.CallMethod(m->Number, stack);
    // The call has to leave exactly one entry behind. Checking count and kind before the pop tells
    // a method that pushed nothing from one that pushed another kind.
    EXPECT_EQ(stack.Top(), 1) << method;
    EXPECT_EQ(stack.TopKind(), ValueKind::Boolean) << method;
    return stack.PopBoolean();
}

// For names with an umlaut: ü is two bytes in UTF-8 but one in code page 1252, so the plain
// literal would not match the registered name.
std::string Umlauts(std::string_view utf8) {
    return Utf8ToCp1252(utf8);
}

// Where the turtle is, as its attributes show it, and the trail it laid.
struct TurtleCase {
    const char* what;
    // Runs on a turtle made just for this case, so no row depends on an earlier one.
    std::function<void(TTurtle&)> act;
    double x, y, kurs;
    // The expected segments in the order they were laid; empty when the case draws nothing.
    std::vector<TTrailSegment> trail;
};

// A segment in the pen of a new turtle: black, style 0, width 3. Rows that change the pen spell
// their segment out instead.
TTrailSegment Black3(double x1, double y1, double x2, double y2) {
    return {x1, y1, x2, y2, kBlack, 0, 3};
}

class TurtleMoves : public ::testing::TestWithParam<TurtleCase> {};

TEST_P(TurtleMoves, PositionHeadingAndTrail) {
    SCOPED_TRACE(GetParam().what);
    TTurtle t("t", false, nullptr);
    GetParam().act(t);
    EXPECT_NEAR(ReadReal(t, "x"), GetParam().x, 1e-9);
    EXPECT_NEAR(ReadReal(t, "y"), GetParam().y, 1e-9);
    EXPECT_NEAR(ReadReal(t, "kurs"), GetParam().kurs, 1e-9);
    // Exact, unlike the checks above: accessor and attribute must give the same double, and no
    // rounding is allowed between them.
    EXPECT_EQ(t.X(), ReadReal(t, "x"));
    EXPECT_EQ(t.Y(), ReadReal(t, "y"));
    EXPECT_EQ(t.Heading(), ReadReal(t, "kurs"));
    // ASSERT rather than EXPECT, since the loop uses one index for both lists and would run past
    // the shorter one.
    ASSERT_EQ(t.Trail().size(), GetParam().trail.size());
    for (std::size_t i = 0; i < t.Trail().size(); ++i) {
        const TTrailSegment& got = t.Trail()[i];
        const TTrailSegment& want = GetParam().trail[i];
        EXPECT_NEAR(got.StartX, want.StartX, 1e-9) << "segment " << i;
        EXPECT_NEAR(got.StartY, want.StartY, 1e-9) << "segment " << i;
        EXPECT_NEAR(got.EndX, want.EndX, 1e-9) << "segment " << i;
        EXPECT_NEAR(got.EndY, want.EndY, 1e-9) << "segment " << i;
        EXPECT_EQ(got.Colour, want.Colour) << "segment " << i;
        EXPECT_EQ(got.Style, want.Style) << "segment " << i;
        EXPECT_EQ(got.Width, want.Width) << "segment " << i;
    }
}

// A new turtle stands at (0, 0) with heading 0 and the pen down. Headings are degrees counted
// anticlockwise from the positive x axis, and y grows upwards.
const TurtleCase kMoves[] = {
    {"new", [](TTurtle&) {}, 0, 0, 0, {}},
    {"vor", [](TTurtle& t) { Call(t, "vor", {100.0}); }, 100, 0, 0, {Black3(0, 0, 100, 0)}},
    {"zurueck", [](TTurtle& t) { Call(t, Umlauts("zurück"), {30.0}); }, -30, 0, 0, {Black3(0, 0, -30, 0)}},
    {"a quarter turn walks straight up",
     [](TTurtle& t) {
         Call(t, "linksdrehen", {90.0});
         Call(t, "vor", {50.0});
     },
     0,
     50,
     90,
     {Black3(0, 0, 0, 50)}},
    {"at an angle",
     [](TTurtle& t) {
         Call(t, "linksdrehen", {30.0});
         // x = 10 * cos 30° = 8.66 and y = 10 * sin 30° = 5.
         Call(t, "vor", {10.0});
     },
     8.660254037844387,
     5,
     30,
     {Black3(0, 0, 8.660254037844387, 5)}},
    {"rechtsdrehen goes below zero", [](TTurtle& t) { Call(t, "rechtsdrehen", {90.0}); }, 0, 0, -90, {}},
    {"rechtsdrehen 450", [](TTurtle& t) { Call(t, "rechtsdrehen", {450.0}); }, 0, 0, -90, {}},
    {"360 stays", [](TTurtle& t) { Call(t, "linksdrehen", {360.0}); }, 0, 0, 360, {}},
    {"370 loses the whole turn",
     [](TTurtle& t) {
         // The first turn ends on exactly 360, which is kept. The second reaches 370, and only
         // then does a whole turn come off, leaving 10.
         Call(t, "linksdrehen", {360.0});
         Call(t, "linksdrehen", {10.0});
     },
     0,
     0,
     10,
     {}},
    {"pen up lays nothing",
     [](TTurtle& t) {
         Call(t, "stiftAuf");
         // This half moves without a segment, so the one laid after stiftAb has to start at x = 50
         // and not at the origin.
         Call(t, "vor", {50.0});
         Call(t, "stiftAb");
         Call(t, "vor", {50.0});
     },
     100,
     0,
     0,
     {Black3(50, 0, 100, 0)}},
    {"setzeXY",
     [](TTurtle& t) {
         // Goes straight to the point and draws on the way, but does not turn the turtle: the
         // heading stays 0.
         Call(t, "setzeXY", {3.5, -2.0});
     },
     3.5,
     -2,
     0,
     {Black3(0, 0, 3.5, -2)}},
    {"a written x moves horizontally",
     [](TTurtle& t) { WriteReal(t, "x", 30); },
     30,
     0,
     0,
     {Black3(0, 0, 30, 0)}},
    {"a written y moves vertically",
     [](TTurtle& t) { WriteReal(t, "y", -5); },
     0,
     -5,
     0,
     {Black3(0, 0, 0, -5)}},
    {"the x setter moves too", [](TTurtle& t) { Call(t, "xSetzen", {7.0}); }, 7, 0, 0, {Black3(0, 0, 7, 0)}},
    {"a written kurs is taken as it is", [](TTurtle& t) { WriteReal(t, "kurs", 400); }, 0, 0, 400, {}},
    {"the next turn normalises it",
     [](TTurtle& t) {
         WriteReal(t, "kurs", 400);
         // Even a turn by 0 normalises: 400 + 0 - 360 = 40. Until then the written 400 stands.
         Call(t, "linksdrehen", {0.0});
     },
     0,
     0,
     40,
     {}},
    {"pen of farbe, randart and linienstaerke",
     [](TTurtle& t) {
         WriteColour(t, "farbe", 255, 0, 0);
         Write(t, "randart", 2);
         // 65535 is the largest width that fits in 16 bits without a sign; larger ones fail the
         // move, as tested further down.
         Write(t, Umlauts("linienstärke"), 65535);
         Call(t, "vor", {5.0});
     },
     5,
     0,
     0,
     {{0, 0, 5, 0, kRed, 2, 65535}}},
    {"verschieben moves trail and position",
     [](TTurtle& t) {
         Call(t, "vor", {10.0});
         // Both ends and the position shift by the same (5, 7): (0, 0) goes to (5, 7) and (10, 0)
         // to (15, 7).
         Call(t, "verschieben", {5, 7});
     },
     15,
     7,
     0,
     {Black3(5, 7, 15, 7)}},
    {"strecken about the middle of the box",
     [](TTurtle& t) {
         Call(t, "vor", {100.0}); // box -10 … 100, middle x 45
         // Each x becomes 45 + (x - 45) * 2, so 0 goes to -45 and 100 to 155. The middle y is 0,
         // so the line stays on the axis.
         Call(t, "strecken", {2.0});
     },
     155,
     0,
     0,
     {Black3(-45, 0, 155, 0)}},
    {"streckenAn keeps trail coordinates below 100000, not the position",
     [](TTurtle& t) {
         Call(t, "vor", {10.0});
         // The trail's end would become 10 * 100000 = 1000000, past the limit, and keeps its 10.
         // The position has no such limit and takes the new value, so the two part company here.
         Call(t, "streckenAn", {0, 0, 100000.0});
     },
     1000000,
     0,
     0,
     {Black3(0, 0, 10, 0)}},
    {"drehen about the middle of the box",
     [](TTurtle& t) {
         Call(t, "vor", {100.0});
         // The centre is (45, 0). The start lies 45 to its left and lands 45 below it; the end
         // lies 55 to its right and lands 55 above it. The heading turns along by 90.
         Call(t, "drehen", {90.0});
     },
     45,
     55,
     90,
     {Black3(45, -45, 45, 55)}},
    {"drehenUm normalises the heading",
     [](TTurtle& t) {
         Call(t, "vor", {10.0});
         // -450 is one whole turn and -90, so (10, 0) lands on (0, -10). The heading loses the
         // whole turn but keeps its sign.
         Call(t, "drehenUm", {0, 0, -450.0});
     },
     0,
     -10,
     -90,
     {Black3(0, 0, 0, -10)}},
    {"mirrored across a vertical line",
     [](TTurtle& t) {
         Call(t, "linksdrehen", {30.0});
         Call(t, "setzeXY", {4.0, 1.0});
         // x becomes 2 * 10 - x, so 0 goes to 20 and 4 to 16. The heading becomes 180 - 30 = 150.
         t.MirrorX(10);
     },
     16,
     1,
     150,
     {Black3(20, 0, 16, 1)}},
    {"mirrored across a horizontal line",
     [](TTurtle& t) {
         Call(t, "linksdrehen", {90.0});
         Call(t, "setzeXY", {4.0, 1.0});
         // y becomes 2 * -1 - y, so 0 goes to -2 and 1 to -3. The heading just changes its sign.
         t.MirrorY(-1);
     },
     4,
     -3,
     -90,
     {Black3(0, -2, 4, -3)}},
    {"allesLoeschen keeps position and heading",
     [](TTurtle& t) {
         Call(t, "linksdrehen", {45.0});
         Call(t, "vor", {10.0});
         // Only the trail goes; the turtle stays at 10 * cos 45° = 7.07 in both directions.
         Call(t, Umlauts("allesLöschen"));
     },
     7.0710678118654755,
     7.0710678118654755,
     45,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TurtleMoves, ::testing::ValuesIn(kMoves));

struct HeadingCase {
    double before;
    double after;
};

class TurtleHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(TurtleHeading, LosesWholeTurnsKeepingItsSign) {
    TTurtle t("t", false, nullptr);
    WriteReal(t, "kurs", GetParam().before);
    // Called directly, because writing kurs does not normalise and a turn would add an angle of
    // its own.
    t.NormalizeHeading();
    EXPECT_EQ(t.Heading(), GetParam().after);
    if (GetParam().after == 0) {
        // -0 compares equal to 0, so the check above cannot see it. A plain remainder produces it:
        // fmod(-360, 360) is -0.
        EXPECT_FALSE(std::signbit(t.Heading())) << "no -0";
    }
}

// 360 itself is kept, while -360 and 720 both end at 0. 360e12 + 10 holds more whole turns than a
// 32-bit integer can count, yet is still exact as a double, so the 10 must survive.
const HeadingCase kHeadings[] = {{370, 10},     {720.5, 0.5}, {-400, -40}, {-90, -90}, {360, 360},
                                 {0, 0},        {720, 0},     {-360, 0},   {-720, 0},  {360e12 + 10, 10},
                                 {359.5, 359.5}};

INSTANTIATE_TEST_SUITE_P(Cases, TurtleHeading, ::testing::ValuesIn(kHeadings));

} // namespace

TEST(Turtle, RegistersItsEntriesAndHidesTheBox) {
    TTurtle t("t", false, nullptr);
    EXPECT_EQ(t.ClassId(), kIdTurtle);
    EXPECT_EQ(t.TypeName(), "TURTLE");
    EXPECT_TRUE(t.Drawable());
    const std::vector<std::string> attributes = {
        "sichtbar", "randart", "farbe", Umlauts("linienstärke"), "turtleSichtbar", "x", "y", "kurs"};
    // Compares whole lists, so the order of registration counts as much as the names.
    EXPECT_EQ(Names(t.Attributes(), true), attributes);
    std::vector<std::string> methods = {
        "verschieben",           "strecken",    "drehen",       "drehenUm", "streckenAn", "vor",
        Umlauts("zurück"),       "linksdrehen", "rechtsdrehen", "setzeXY",  "stiftAuf",   "stiftAb",
        Umlauts("allesLöschen"), "aufPunkt",    "vorPunkt"};
    // Each attribute brings a setter named after it. The setters follow the turtle's other
    // methods, in the order of the attributes.
    for (const std::string& a : attributes)
        methods.push_back(a + "Setzen");
    EXPECT_EQ(Names(t.Methods(), true), methods);

    const struct {
        const char* name;
        // CallMethod is given this number and not the name, so a shifted number would run another
        // method.
        std::int32_t number;
        std::vector<std::string> parameters;
        bool boolean;
    } expected[] = {{"vor", 50, {Umlauts("Streckenlänge")}, false},
                    {"linksdrehen", 52, {"Winkel"}, false},
                    {"rechtsdrehen", 53, {"Winkel"}, false},
                    {"stiftAuf", 54, {}, false},
                    {"stiftAb", 55, {}, false},
                    {"aufPunkt", 57, {}, true},
                    {"vorPunkt", 58, {}, true},
                    {"setzeXY", 59, {"x", "y"}, false}};
    for (const auto& e : expected) {
        const TMethode* m = t.FindMethod(e.name);
        ASSERT_NE(m, nullptr) << e.name;
        EXPECT_EQ(m->Number, e.number) << e.name;
        std::vector<std::string> names;
        for (const TParameter& p : m->Parameters) {
            names.push_back(p.Name);
            EXPECT_EQ(p.Kind, ValueKind::Real) << e.name;
        }
        EXPECT_EQ(names, e.parameters) << e.name;
        EXPECT_EQ(m->Result.has_value(), e.boolean) << e.name;
        if (m->Result) {
            EXPECT_EQ(m->Result->Kind, ValueKind::Boolean) << e.name;
        }
    }
    // The two names with umlauts stand outside the table: it holds plain pointers, and the string
    // Umlauts returns would be gone before the loop read it.
    EXPECT_EQ(t.FindMethod(Umlauts("zurück"))->Number, 51);
    EXPECT_EQ(t.FindMethod(Umlauts("allesLöschen"))->Number, 56);
    EXPECT_EQ(Read(t, Umlauts("linienstärke")), 3);
    EXPECT_TRUE(t.TurtleSichtbar());
    EXPECT_TRUE(t.PenDown());
    EXPECT_EQ(ColourOf(t.Farbe()), kBlack);
    EXPECT_EQ(Attribute(t, "farbe").ClassId, kIdFarbe);
    EXPECT_EQ(Attribute(t, "x").Value.Kind(), ValueKind::Real);
    // Names that must not be found on a turtle, neither as attributes here nor as methods below.
    for (const char* hidden : {"links", "breite", "randfarbe"})
        EXPECT_EQ(t.FindAttribute(hidden), nullptr) << hidden;
    for (const char* hidden : {"eckenSetzen", "verschiebenNach", "linksSetzen"})
        EXPECT_EQ(t.FindMethod(hidden), nullptr) << hidden;

    const TKlassenFabrik factory;
    const auto made = factory.CreateObject("Turtle", "k", nullptr);
    ASSERT_NE(dynamic_cast<TTurtle*>(made.get()), nullptr);
    EXPECT_EQ(made->Name(), "k");
}

TEST(Turtle, TheTrailGrowsByThirtyWhenFull) {
    TTurtle t("t", false, nullptr);
    EXPECT_EQ(t.TrailCapacity(), 10);
    const struct {
        std::size_t segments;
        std::int32_t capacity;
    } steps[] = {{10, 10}, {11, 40}, {40, 40}, {41, 70}};
    // The steps build on one another: the same turtle goes on, and the inner loop lays just the
    // segments still missing. Segment 11 takes the capacity from 10 to 40, segment 41 from 40 to
    // 70.
    for (const auto& step : steps) {
        while (t.Trail().size() < step.segments)
            Call(t, "vor", {1.0});
        EXPECT_EQ(t.TrailCapacity(), step.capacity) << step.segments << " segments";
        // The vector may reserve more than the reported capacity, but not less.
        EXPECT_GE(t.Trail().capacity(), static_cast<std::size_t>(step.capacity));
    }
    Call(t, Umlauts("allesLöschen"));
    EXPECT_TRUE(t.Trail().empty());
    EXPECT_EQ(t.TrailCapacity(), 10);
    // 41 moves of length 1; emptying the trail did not move the turtle.
    EXPECT_EQ(t.X(), 41);
}

TEST(Turtle, APenOutsideSixteenBitsFailsTheMoveAfterTheTurtleMoved) {
    const struct {
        const char* attribute;
        std::int32_t value;
    } cases[] = {{"linienstärke", 70000}, {"linienstärke", -1}, {"randart", 65536}, {"randart", -5}};
    for (const auto& c : cases) {
        TTurtle t("t", false, nullptr);
        Write(t, Umlauts(c.attribute), c.value);
        EXPECT_EQ(FaultOf([&] { Call(t, "vor", {10.0}); }), TFaultKind::RangeError) << c.attribute;
        // The position is set before the pen is checked, so the fault leaves a turtle that has
        // moved but laid nothing. Reordering the move would show here.
        EXPECT_EQ(ReadReal(t, "x"), 10) << c.attribute;
        EXPECT_TRUE(t.Trail().empty()) << c.attribute;
        // With the pen up nothing is laid, so nothing is checked.
        Call(t, "stiftAuf");
        Call(t, "vor", {10.0});
        EXPECT_EQ(t.X(), 20);
    }
}

TEST(Turtle, ARealBeyondItsRangeIsAFault) {
    TTurtle t("t", false, nullptr);
    Call(t, "stiftAuf");
    Call(t, "vor", {1e308});
    // 2e308 is above the largest double, about 1.8e308. Here the position keeps its old value,
    // unlike a move that fails on its pen.
    EXPECT_EQ(FaultOf([&] { Call(t, "vor", {1e308}); }), TFaultKind::FloatOverflow);
    EXPECT_EQ(t.X(), 1e308);
    // 1e19 is more than a signed 64-bit integer holds, about 9.22e18. The largest heading case
    // above, 360e12 + 10, stays below that and passes.
    EXPECT_EQ(FaultOf([&] { Call(t, "linksdrehen", {1e19}); }), TFaultKind::RangeError);
    // With the pen down the box takes the position as a whole number, which must fit in 32 bits.
    TTurtle down("d", false, nullptr);
    // 3e9 exceeds 2147483647. The position has been written by then, which the next line checks.
    EXPECT_EQ(FaultOf([&] { Call(down, "vor", {3e9}); }), TFaultKind::RangeError);
    EXPECT_EQ(ReadReal(down, "x"), 3e9);
}

TEST(Turtle, TheBoxSurroundsTheTrail) {
    TTurtle t("t", false, nullptr);
    Call(t, "setzeXY", {12.5, 0.0}); // halves to even
    // The box starts as the square from -10 to 10 and its right edge moves out to 12. The last two
    // values stay at 20 during moves; they are worked out anew only when the box is derived from
    // the trail.
    EXPECT_EQ(BoxOf(t), (TBox{-10, 10, 12, -10, 20, 20}));
    Call(t, "setzeXY", {-20.0, -30.0});
    // A move can only widen the box: left and bottom go out to the new point, while top and right
    // keep 10 and 12.
    EXPECT_EQ((std::array{t.Links(), t.Oben(), t.Rechts(), t.Unten()}), (std::array{-20, 10, 12, -30}));
    // A move with the pen up leaves the box alone.
    Call(t, "stiftAuf");
    Call(t, "setzeXY", {500.0, 500.0});
    EXPECT_EQ(t.Rechts(), 12);
    // Turning derives the box from the trail alone.
    Call(t, "drehenUm", {0, 0, 0.0});
    // The edges keep the exact 12.5, where the box below has the rounded 12. Its last two values
    // are now 12 + 20 = 32 and 0 + 30 = 30.
    EXPECT_EQ(t.Edges(), (TEdges{-20, 12.5, 0, -30}));
    EXPECT_EQ(BoxOf(t), (TBox{-20, 0, 12, -30, 32, 30}));
}

TEST(Turtle, TurningWithoutATrailKeepsTheBox) {
    TTurtle t("t", false, nullptr);
    Call(t, "stiftAuf");
    Call(t, "vor", {50.0});
    // There are no trail points to derive a box from, so the default one stays and its middle (0,
    // 0) is the centre: (50, 0) turns to (0, 50).
    Call(t, "drehen", {90.0});
    EXPECT_EQ(BoxOf(t), kDefaultBox);
    EXPECT_NEAR(t.X(), 0, 1e-9); // turned about the middle of the box
    EXPECT_NEAR(t.Y(), 50, 1e-9);
}

TEST(Turtle, CloneCopiesTrailPenAndPositionWithItsOwnColour) {
    TTurtle t("t", false, nullptr);
    WriteColour(t, "farbe", 0, 0, 255);
    Write(t, Umlauts("linienstärke"), 7);
    // Eleven segments, one more than the first capacity, so the copy has to take over the grown 40
    // as well.
    for (int i = 0; i < 11; ++i)
        Call(t, "vor", {2.0});
    Call(t, "linksdrehen", {15.0});
    Call(t, "stiftAuf");
    WriteBoolean(t, "turtleSichtbar", false);
    const auto copy = t.Clone("k", nullptr);
    auto& turtle = dynamic_cast<TTurtle&>(*copy);
    EXPECT_EQ(turtle.Trail(), t.Trail());
    EXPECT_EQ(turtle.TrailCapacity(), 40);
    EXPECT_EQ(turtle.X(), 22);
    EXPECT_EQ(ReadReal(turtle, "x"), 22);
    EXPECT_EQ(ReadReal(turtle, "kurs"), 15);
    EXPECT_FALSE(turtle.PenDown());
    EXPECT_FALSE(turtle.TurtleSichtbar());
    EXPECT_EQ(Read(turtle, Umlauts("linienstärke")), 7);
    EXPECT_EQ(BoxOf(turtle), BoxOf(t));
    // Recolouring the copy must leave the original blue, which shows that the two do not share one
    // colour object.
    WriteColour(turtle, "farbe", 1, 2, 3);
    EXPECT_EQ(ColourOf(t.Farbe()), Rgb(0, 0, 255));
    // Assigning a new turtle empties the trail again.
    const TTurtle fresh("f", false, nullptr);
    // Takes over the empty trail and also resets what the copy had: capacity back to 10, position
    // to 0 and the pen down again.
    turtle.Assign(fresh);
    EXPECT_TRUE(turtle.Trail().empty());
    EXPECT_EQ(turtle.TrailCapacity(), 10);
    EXPECT_EQ(ReadReal(turtle, "x"), 0);
    EXPECT_TRUE(turtle.PenDown());
}

namespace {
// The second base supplies surface and canvas. GoogleTest builds a new fixture for each test, so
// every log starts empty.
struct TurtleDraw : ::testing::Test, TFakeSurface {};
} // namespace

TEST_F(TurtleDraw, TheTrailInItsOwnPensThenTheRedArrowHead) {
    TTurtle t("t", false, nullptr);
    Call(t, "vor", {100.0});
    // Changed after the first segment was laid: that one stays black and solid in the log, and
    // only the second is green with style 1.
    WriteColour(t, "farbe", 0, 255, 0);
    Write(t, "randart", 1);
    Call(t, "setzeXY", {100.0, 10.0});
    t.Draw(surface);
    // Origin at (224, 192); the arrow's tip 20 ahead at (120, 0), its back corners at
    // (95, ±8.66).
    EXPECT_EQ(canvas.Log(), (std::vector<std::string>{
                                "Line(224,192,324,192) pen=000000/3/0/0 brush=FFFFFF/0",
                                "Line(324,192,324,182) pen=00FF00/3/1/0 brush=FFFFFF/0",
                                "Line(344,182,319,173) pen=0000FF/2/0/0 brush=FFFFFF/0",
                                "Line(319,173,319,191) pen=0000FF/2/0/0 brush=FFFFFF/0",
                                "Line(319,191,344,182) pen=0000FF/2/0/0 brush=FFFFFF/0",
                                "SetPixel(324,182,255) pen=0000FF/2/0/0 brush=FFFFFF/0",
                            }));
}

TEST_F(TurtleDraw, TheArrowHeadFollowsTheHeading) {
    TTurtle t("t", false, nullptr);
    Call(t, "linksdrehen", {90.0});
    t.Draw(surface);
    // Tip (0, 20); back corners at 210 and 330 degrees: (-8.66, -5) and (8.66, -5).
    EXPECT_EQ(canvas.Log(), (std::vector<std::string>{
                                "Line(224,172,215,197) pen=0000FF/2/0/0 brush=FFFFFF/0",
                                "Line(215,197,233,197) pen=0000FF/2/0/0 brush=FFFFFF/0",
                                "Line(233,197,224,172) pen=0000FF/2/0/0 brush=FFFFFF/0",
                                "SetPixel(224,192,255) pen=0000FF/2/0/0 brush=FFFFFF/0",
                            }));
}

TEST_F(TurtleDraw, HiddenHeadOrHiddenTurtle) {
    TTurtle t("t", false, nullptr);
    Call(t, "vor", {10.0});
    WriteBoolean(t, "turtleSichtbar", false);
    t.Draw(surface);
    EXPECT_EQ(canvas.Log(),
              std::vector<std::string>{"Line(224,192,234,192) pen=000000/3/0/0 brush=FFFFFF/0"});
    // Clears the first drawing's line, so the check at the end sees the second drawing alone.
    canvas.Calls.clear();
    WriteBoolean(t, "turtleSichtbar", true);
    // Hides the trail as well, even though the head has just been switched on again.
    WriteBoolean(t, "sichtbar", false);
    t.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(TurtleDraw, AFarPositionFailsTheDrawing) {
    TTurtle t("t", false, nullptr);
    Call(t, "stiftAuf");
    // The pen must be up: with it down this move would already fail on the box, and the drawing
    // would not be what is tested.
    Call(t, "vor", {3e9});
    EXPECT_EQ(FaultOf([&] { t.Draw(surface); }), TFaultKind::RangeError);
}

TEST_F(TurtleDraw, SensorsReadTheLastPaintingOfTheFigures) {
    // The fake keeps pixels of rectangles only: the background, and the rectangle -10 … 10 with its
    // black outline and white inside.
    TRechteck r("r", false, nullptr);
    TTurtle inside("inside", false, nullptr), edge("edge", false, nullptr),
        outside("outside", false, nullptr);
    // Stands on the right edge of the rectangle, a black pixel, with the background ahead of it.
    Call(edge, "setzeXY", {10.0, 0.0});
    Call(outside, "setzeXY", {-11.0, 0.0}); // heading into the left edge
    surface.AddFigure(r);
    for (TTurtle* t : {&inside, &edge, &outside})
        surface.AddFigure(*t);
    EXPECT_FALSE(Ask(inside, "aufPunkt")); // nothing painted yet
    surface.Paint();
    EXPECT_TRUE(Ask(inside, "aufPunkt"));
    EXPECT_TRUE(Ask(inside, "vorPunkt"));
    // Until a paint with the grid on, the axis pixel is black, so black counts as empty.
    EXPECT_FALSE(Ask(edge, "aufPunkt"));
    // The pixel ahead is (-10, 0), on the black left edge, so it counts as empty for the same
    // reason.
    EXPECT_FALSE(Ask(outside, "vorPunkt"));
    EXPECT_FALSE(Ask(outside, "aufPunkt"));

    surface.GridVisible = true; // the fake draws no lines: the axis pixel is the background's
    surface.Paint();
    // The axis pixel now has the background's colour, so black no longer counts as empty and both
    // edge pixels are seen. The two points on the background still read as empty.
    EXPECT_TRUE(Ask(edge, "aufPunkt"));
    EXPECT_FALSE(Ask(edge, "vorPunkt"));
    EXPECT_TRUE(Ask(outside, "vorPunkt"));
    EXPECT_FALSE(Ask(outside, "aufPunkt"));

    // They answer from the last painting, not from where the turtle stands now.
    Call(inside, "setzeXY", {-11.0, 0.0});
    EXPECT_TRUE(Ask(inside, "aufPunkt"));
    // Only this painting reads the pixel at the new place, (-11, 0), which is background, and the
    // answer turns to false.
    surface.Paint();
    EXPECT_FALSE(Ask(inside, "aufPunkt"));
    // A point outside the picture reads as no colour, which is neither background nor axis.
    Call(inside, "setzeXY", {1000.0, 0.0});
    surface.Paint();
    EXPECT_TRUE(Ask(inside, "aufPunkt"));
}
