// Ellipses and circles: centre and radii in reals shown in their attributes, the box derived from
// them, turning, the 100000 rule, the turned ellipse's outline and its cache, what they draw, copies.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UEllipse.h"
#include "classes/ULinie.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// What a case compares: centre and radii as the rounded integers a program reads, the angle as a
// real, and the box. The defaulted comparison covers all members, so a case also proves that the
// values it does not touch stay put.
struct EllipseState {
    std::int32_t radiusx, radiusy, mittex, mittey;
    double angle;
    TBox box;
    friend bool operator==(const EllipseState&, const EllipseState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const EllipseState& s) {
        return out << "radii " << s.radiusx << "/" << s.radiusy << " centre " << s.mittex << "/" << s.mittey
                   << " angle " << s.angle << " box " << s.box;
    }
};

// Reads centre and radii through the attributes, not through CentreX or RadiusX, so rounding and
// the values refused at the 100000 limit become visible here.
EllipseState StateOf(const TEllipse& e) {
    return {Read(e, "radiusx"), Read(e, "radiusy"), Read(e, "mittex"),
            Read(e, "mittey"),  e.Angle(),          BoxOf(e)};
}

// One row of the table: act runs on a new ellipse with radii 10 and centre (0, 0), and state is
// the complete result, not just the part that changed.
struct EllipseCase {
    const char* what;
    std::function<void(TEllipse&)> act;
    EllipseState state;
};

class EllipseGeometry : public ::testing::TestWithParam<EllipseCase> {};

// Nothing is drawn here, so the box is the unturned extent in each case, even after drehen. The
// ellipse is built anew per case, so no row depends on an earlier one.
TEST_P(EllipseGeometry, RealsAttributesAndBox) {
    TEllipse e("e", false, nullptr);
    GetParam().act(e);
    EXPECT_EQ(StateOf(e), GetParam().state) << GetParam().what;
}

const EllipseCase kEllipseCases[] = {
    {"new", [](TEllipse&) {}, {10, 10, 0, 0, 0, kDefaultBox}},
    {"radiusx", [](TEllipse& e) { Write(e, "radiusx", 30); }, {30, 10, 0, 0, 0, {-30, 10, 30, -10, 60, 20}}},
    {"a negative radius turns the box over",
     [](TEllipse& e) { Write(e, "radiusy", -5); },
     {10, -5, 0, 0, 0, {-10, 5, 10, -5, 20, 10}}},
    {"mittex and mittey",
     [](TEllipse& e) {
         // One value goes in by attribute write, the other through the setter method; both must
         // reach the reals and the box: 5 - 10 = -5 on the left, -5 + 10 = 5 at the top.
         Write(e, "mittex", 5);
         Call(e, "mitteySetzen", {-5});
     },
     {10, 10, 5, -5, 0, {-5, 5, 15, -15, 20, 20}}},
    {"verschieben",
     [](TEllipse& e) {
         Call(e, "verschieben", {3, -4});
     },
     {10, 10, 3, -4, 0, {-7, 6, 13, -14, 20, 20}}},
    {"mittelpunktSetzen keeps the radii",
     [](TEllipse& e) {
         // The unequal radii show that moving the centre leaves the shape alone: the box runs from
         // 5 - 20 = -15 to 5 + 20 = 25 across, but from 15 down to -5.
         Write(e, "radiusx", 20);
         Call(e, "mittelpunktSetzen", {5, 5});
     },
     {20, 10, 5, 5, 0, {-15, 15, 25, -5, 40, 20}}},
    {"strecken about the centre",
     [](TEllipse& e) {
         // The centre is off the origin on purpose: stretching about the origin would move it to
         // 20, while here it stays at 10 and the box becomes 10 - 20 = -10 to 30.
         Write(e, "mittex", 10);
         Call(e, "strecken", {2.0});
     },
     {20, 20, 10, 0, 0, {-10, 20, 30, -20, 40, 40}}},
    {"strecken 0 changes nothing",
     [](TEllipse& e) { Call(e, "strecken", {0.0}); },
     {10, 10, 0, 0, 0, kDefaultBox}},
    {"a negative factor gives negative radii",
     [](TEllipse& e) { Call(e, "strecken", {-1.0}); },
     {-10, -10, 0, 0, 0, kDefaultBox}},
    {"streckenAn moves the centre too",
     [](TEllipse& e) {
         // The centre's distance from the fixed point is stretched as well: 10 + (0 - 10) * 2 =
         // -10, with radii 20.
         Call(e, "streckenAn", {10, 0, 2.0});
     },
     {20, 20, -10, 0, 0, {-30, 20, 10, -20, 40, 40}}},
    {"streckenAn halves to even",
     [](TEllipse& e) {
         // The centre becomes 1 + (0 - 1) * 1.25 = -0.25 and is shown as 0; the radius 12.5 is
         // shown as 12. Width and height follow the rounded edges, so they differ: 12 - (-13) =
         // 25, but 12 - (-12) = 24.
         Call(e, "streckenAn", {1, 0, 1.25});
     },
     {12, 12, 0, 0, 0, {-13, 12, 12, -12, 25, 24}}},
    {"radii of 100000 and more are not stored",
     [](TEllipse& e) {
         // 10 * 10000 is exactly 100000, the first value refused, so radii and box keep what they
         // held before the call.
         Call(e, "streckenAn", {0, 0, 10000.0});
     },
     {10, 10, 0, 0, 0, kDefaultBox}},
    // A radius is limited from above only: -1000000 is stored and shown, while the box edges it
    // gives are too large for the box attributes.
    {"a negative radius of any size is stored",
     [](TEllipse& e) {
         // The factor turns 10 into -1000000. The box edges would be a million from the centre, so
         // the attributes keep the default box.
         Call(e, "streckenAn", {0, 0, -100000.0});
     },
     {-1000000, -1000000, 0, 0, 0, kDefaultBox}},
    {"a centre of 100000 is not shown",
     [](TEllipse& e) {
         // The edges are taken one by one: the left edge 99990 is stored, the right edge 100010 is
         // refused and stays 10. The width then comes from the stored edges, 10 - 99990 = -99980.
         Call(e, "verschieben", {100000, 0});
     },
     {10, 10, 0, 0, 0, {99990, 10, 10, -10, -99980, 20}}},
    {"drehen keeps centre and box until drawn",
     [](TEllipse& e) {
         // The radii differ so that a turned box would show: after 90 degrees the true extent is
         // 20 by 60, yet the box stays 60 by 20.
         Write(e, "radiusx", 30);
         Call(e, "drehen", {90.0});
     },
     {30, 10, 0, 0, 90, {-30, 10, 30, -10, 60, 20}}},
    {"drehen 370", [](TEllipse& e) { Call(e, "drehen", {370.0}); }, {10, 10, 0, 0, 10, kDefaultBox}},
    {"drehen -370", [](TEllipse& e) { Call(e, "drehen", {-370.0}); }, {10, 10, 0, 0, -10, kDefaultBox}},
    {"drehen -90", [](TEllipse& e) { Call(e, "drehen", {-90.0}); }, {10, 10, 0, 0, -90, kDefaultBox}},
    {"drehen 360", [](TEllipse& e) { Call(e, "drehen", {360.0}); }, {10, 10, 0, 0, 0, kDefaultBox}},
    {"drehen 400 after 320",
     [](TEllipse& e) {
         // Angles add up and are reduced by full turns: 320 + 80 = 400 becomes 40.
         Call(e, "drehen", {320.0});
         Call(e, "drehen", {80.0});
     },
     {10, 10, 0, 0, 40, kDefaultBox}},
    {"drehenUm moves the centre",
     [](TEllipse& e) {
         // Turning about the origin by 90 degrees takes the centre from (20, 0) to (0, 20) and
         // adds the same 90 to the ellipse's own angle.
         Write(e, "mittex", 20);
         Call(e, "drehenUm", {0, 0, 90.0});
     },
     {10, 10, 0, 20, 90, {-10, 30, 10, 10, 20, 20}}},
    {"mirrored about x",
     [](TEllipse& e) {
         // The mirror line is x = 5, so the centre goes to 2 * 5 - 0 = 10 and the angle to 180 -
         // 30 = 150.
         Call(e, "drehen", {30.0});
         e.MirrorX(5);
     },
     {10, 10, 10, 0, 150, {0, 10, 20, -10, 20, 20}}},
    {"mirrored about y",
     [](TEllipse& e) {
         // The mirror line is y = -5: the centre goes to 2 * -5 - 0 = -10, and the angle is 360 -
         // 30 = 330, not -30, although drehen does keep negative angles.
         Call(e, "drehen", {30.0});
         e.MirrorY(-5);
     },
     {10, 10, 0, -10, 330, {-10, 0, 10, -20, 20, 20}}},
};

// The generated test names hold just an index, which is why the test prints what on failure.
INSTANTIATE_TEST_SUITE_P(Cases, EllipseGeometry, ::testing::ValuesIn(kEllipseCases));

// The circle's counterpart of EllipseState, with one radius and no angle.
struct KreisState {
    std::int32_t radius, mittex, mittey;
    TBox box;
    friend bool operator==(const KreisState&, const KreisState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const KreisState& s) {
        return out << "radius " << s.radius << " centre " << s.mittex << "/" << s.mittey << " box " << s.box;
    }
};

struct KreisCase {
    const char* what;
    std::function<void(TKreis&)> act;
    KreisState state;
};

class KreisGeometry : public ::testing::TestWithParam<KreisCase> {};

// As for the ellipse: a new circle of radius 10 at (0, 0) for each row, read through its
// attributes and without drawing it.
TEST_P(KreisGeometry, RealsAttributesAndBox) {
    TKreis k("k", false, nullptr);
    GetParam().act(k);
    EXPECT_EQ((KreisState{Read(k, "radius"), Read(k, "mittex"), Read(k, "mittey"), BoxOf(k)}),
              GetParam().state)
        << GetParam().what;
}

const KreisCase kKreisCases[] = {
    {"new", [](TKreis&) {}, {10, 0, 0, kDefaultBox}},
    {"radius", [](TKreis& k) { Write(k, "radius", 5); }, {5, 0, 0, {-5, 5, 5, -5, 10, 10}}},
    {"a negative radius turns the box over",
     [](TKreis& k) { Write(k, "radius", -5); },
     {-5, 0, 0, {-5, 5, 5, -5, 10, 10}}},
    {"mittex", [](TKreis& k) { Write(k, "mittex", 7); }, {10, 7, 0, {-3, 10, 17, -10, 20, 20}}},
    {"verschieben",
     [](TKreis& k) {
         Call(k, "verschieben", {3, -4});
     },
     {10, 3, -4, {-7, 6, 13, -14, 20, 20}}},
    {"mittelpunktSetzen",
     [](TKreis& k) {
         Call(k, "mittelpunktSetzen", {5, 5});
     },
     {10, 5, 5, {-5, 15, 15, -5, 20, 20}}},
    {"strecken 3 about the same centre",
     [](TKreis& k) {
         // The centre is moved first so that a stretch about the origin would be noticed: it stays
         // at 5 and the box spans 5 - 30 = -25 to 5 + 30 = 35.
         Call(k, "mittelpunktSetzen", {5, 5});
         Call(k, "strecken", {3.0});
     },
     {30, 5, 5, {-25, 35, 35, -25, 60, 60}}},
    {"streckenAn",
     [](TKreis& k) {
         Call(k, "streckenAn", {10, 0, 2.0});
     },
     {20, -10, 0, {-30, 20, 10, -20, 40, 40}}},
    {"a radius of 100000 is not stored",
     [](TKreis& k) {
         // 10 * 10000 reaches the limit, so the radius and the box derived from it stay as they
         // were.
         Call(k, "streckenAn", {0, 0, 10000.0});
     },
     {10, 0, 0, kDefaultBox}},
    {"nor is a negative one",
     [](TKreis& k) {
         // The circle's limit applies to the size in both directions: -100000 is refused here,
         // while the ellipse stores a negative radius far beyond it.
         Call(k, "streckenAn", {0, 0, -10000.0});
     },
     {10, 0, 0, kDefaultBox}},
    {"drehen leaves it in place", [](TKreis& k) { Call(k, "drehen", {90.0}); }, {10, 0, 0, kDefaultBox}},
    {"drehenUm turns the centre",
     [](TKreis& k) {
         // The centre goes from (20, 0) to (0, 20); with no angle to keep, that is all a turn does
         // to a circle.
         Write(k, "mittex", 20);
         Call(k, "drehenUm", {0, 0, 90.0});
     },
     {10, 0, 20, {-10, 30, 10, 10, 20, 20}}},
    {"mirrored", [](TKreis& k) { k.MirrorX(5); }, {10, 10, 0, {0, 10, 20, -10, 20, 20}}},
    // Unlike the ellipse's, the circle's attributes show a centre of any size; the box edges of
    // 100000 and more stay as they were.
    {"a centre of 100000 is shown",
     [](TKreis& k) {
         // The right edge 100010 is refused and stays 10 while the left becomes 99990, hence the
         // width 10 - 99990 = -99980.
         Call(k, "verschieben", {100000, 0});
     },
     {10, 100000, 0, {99990, 10, 10, -10, -99980, 20}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KreisGeometry, ::testing::ValuesIn(kKreisCases));

} // namespace

// Moving, stretching and attribute writes each recompute geometry; none of them may reset or round
// the angle.
TEST(Ellipse, TheAngleIsTakenOnlyByTurning) {
    TEllipse e("e", false, nullptr);
    Call(e, "drehen", {12.5});
    Call(e, "verschieben", {1, 1});
    Call(e, "strecken", {2.0});
    Write(e, "radiusx", 3);
    EXPECT_EQ(e.Angle(), 12.5);
}

TEST(Ellipse, CentreAndRadiiKeepTheirFractions) {
    TEllipse e("e", false, nullptr);
    // Both centre coordinates become 1 + (0 - 1) * 1.25 = -0.25 and both radii 12.5, values that
    // the integer attributes cannot hold.
    Call(e, "streckenAn", {1, 1, 1.25});
    EXPECT_EQ(e.CentreX(), -0.25);
    EXPECT_EQ(e.RadiusX(), 12.5);
    EXPECT_EQ(Read(e, "mittex"), 0);
    EXPECT_EQ(Read(e, "radiusx"), 12);
    // The box comes from the reals: -12.75 … 12.25 rounds to -13 … 12.
    EXPECT_EQ(e.Edges(), (TEdges{-12.75, 12.25, 12.25, -12.75}));
    // A written attribute replaces only its own real.
    Write(e, "mittey", 4);
    // Had the write reloaded all reals from the attributes, CentreX would now be 0, the value
    // mittex shows, and the fraction would be lost.
    EXPECT_EQ(e.CentreX(), -0.25);
    EXPECT_EQ(e.CentreY(), 4);
}

// A move whose distance or resulting centre leaves the signed 32 bit range must raise a range
// fault instead of wrapping round.
TEST(Ellipse, MovesBeyondThirtyTwoBitsAreRangeFaults) {
    TEllipse e("e", false, nullptr);
    Call(e, "mittelpunktSetzen", {2147483647, 0}); // the distance still fits
    EXPECT_EQ(e.CentreX(), 2147483647);
    // The centre now stands at 2147483647, so the distance to -2147483648 is -4294967295, too
    // large for 32 bits although the target itself fits. The minimum is written as a subtraction
    // because 2147483648 is no int literal.
    EXPECT_EQ(FaultOf([&] { Call(e, "mittelpunktSetzen", {-2147483647 - 1, 0}); }), TFaultKind::RangeError);
    TKreis k("k", false, nullptr);
    Call(k, "verschieben", {2147483647, 0});
    EXPECT_EQ(Read(k, "mittex"), 2147483647);
    // Here the distance 1 is harmless; it is the new centre, 2147483648, that no longer fits.
    EXPECT_EQ(FaultOf([&] { Call(k, "verschieben", {1, 0}); }), TFaultKind::RangeError);
}

namespace {

// Combines the test base with the fake surface, whose canvas records the calls made while drawing.
// TurnUpright is static and public so that EllipseCache can use it without deriving from this
// fixture.
struct EllipseDraw : ::testing::Test, TFakeSurface {
    // An ellipse of radii 30 and 10, standing upright after a quarter turn.
    static void TurnUpright(TEllipse& e) {
        Write(e, "radiusx", 30);
        Write(e, "radiusy", 10);
        // drehen adds to the present angle, so this gives 90 degrees only for an ellipse that has
        // not been turned before.
        Call(e, "drehen", {90.0});
    }
};

// The direction of p from the centre in the language's coordinates (y upwards), in radians.
double DirectionOf(TPoint p, TPoint centre) {
    // Pixel rows count downwards, so y is negated; otherwise a counter-clockwise outline would
    // seem to run clockwise.
    return std::atan2(-(p.Y - centre.Y), p.X - centre.X);
}

// How often the outline runs round the centre, counter-clockwise positive. No step may go against
// that sense by more than a rounding to pixels can make it.
double TurnsRound(const std::vector<TPoint>& outline, TPoint centre, int sense) {
    // Sums the change of direction from point to point. A closed outline gives a whole number of
    // turns: 1 or -1 for a single round, 2 if it ran round twice.
    double total = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The index wraps so that the step from the last point back to the first is counted too;
        // without it the sum falls short of a full turn.
        double step =
            DirectionOf(outline[(i + 1) % outline.size()], centre) - DirectionOf(outline[i], centre);
        // atan2 jumps from pi to -pi on the left of the centre. Reducing the step undoes that:
        // from 3.1 to -3.1 is -6.2, which becomes about 0.08.
        step = std::remainder(step, 2 * std::numbers::pi);
        if (step * sense < -0.05) ADD_FAILURE() << "point " << i << " goes back";
        total += step;
    }
    return total / (2 * std::numbers::pi);
}

// The largest distance of an outline point from the true ellipse, to first order; the outline is
// rounded to pixels, so at most about 0.71.
double FarthestFromTheEllipse(const std::vector<TPoint>& outline, TPoint centre, double a, double b,
                              double angle) {
    const double beta = angle * std::numbers::pi / 180;
    double farthest = 0;
    for (const TPoint& p : outline) {
        // Relative to the centre and with y upwards, to match the sense in which the angle is
        // counted.
        const double x = p.X - centre.X, y = -(p.Y - centre.Y);
        // Back into the ellipse's own axes.
        const double u = x * std::cos(beta) + y * std::sin(beta);
        const double v = -x * std::sin(beta) + y * std::cos(beta);
        // Zero on the ellipse, positive outside and negative inside. Dividing by a and b requires
        // both to be nonzero, which the caller ensures by leaving early for radii below 10.
        const double f = u * u / (a * a) + v * v / (b * b) - 1;
        // The length of f's gradient turns f into a distance. For a circle of radius 10 and a
        // point 10.5 away, f is 0.1025 and the gradient 0.21, giving about 0.49.
        const double gradient = 2 * std::hypot(u / (a * a), v / (b * b));
        farthest = std::max(farthest, std::abs(f) / gradient);
    }
    return farthest;
}

// Radii, angle and the expected number of outline points. The radii are integers and may be zero
// or negative.
struct OutlineCase {
    std::int32_t a, b;
    double angle;
    std::size_t points;
    friend std::ostream& operator<<(std::ostream& out, const OutlineCase& c) {
        return out << "radii " << c.a << "/" << c.b << " angle " << c.angle;
    }
};

class EllipseOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(EllipseOutline, RunsOnceRoundTheTurnedEllipse) {
    const OutlineCase& c = GetParam();
    const TPoint centre{224, 192};
    const auto outline = TurnedEllipseOutline(c.a, c.b, c.angle, centre);
    // Fatal on a mismatch, since an outline of the wrong length makes the checks below
    // meaningless. Tiny ellipses are checked for this count alone.
    ASSERT_EQ(outline.size(), c.points);
    if (std::min(std::abs(c.a), std::abs(c.b)) < 10) return; // too few pixels to tell the sense
    // A negative radius draws the same ellipse, from the opposite side.
    const int sense = c.a * c.b > 0 ? 1 : -1;
    // One negative radius reverses the run, as with -40/20; two negative ones would cancel out.
    // The sign is therefore that of the product.
    EXPECT_NEAR(TurnsRound(outline, centre, sense), sense, 1e-9);
    // The sizes go in without sign because the ellipse is the same. The limit leaves a little room
    // above the pixel rounding.
    EXPECT_LE(FarthestFromTheEllipse(outline, centre, std::abs(c.a), std::abs(c.b), c.angle), 0.75);
}

// The count is 4 * round(3.14 * (a + b) / 8), kept between 12 and 1000. The sum is signed: -40 and
// 20 give -32 and so 12 points, and 10000 twice would give 31400 but stops at 1000.
INSTANTIATE_TEST_SUITE_P(Table, EllipseOutline,
                         ::testing::Values(OutlineCase{30, 10, 90, 64},     // 4 * round(3.14 * 40 / 8)
                                           OutlineCase{1, 1, 45, 12},       // never fewer than 12
                                           OutlineCase{0, 0, 45, 12},       //
                                           OutlineCase{-10, -10, 45, 12},   // negative radii count as few
                                           OutlineCase{10, 10, 30, 32},     // 4 * round(7.85)
                                           OutlineCase{25, 25, -10, 80},    // 4 * round(19.625)
                                           OutlineCase{100, 20, 33, 188},   // 4 * round(47.1)
                                           OutlineCase{-40, 20, 10, 12},    // 4 * round(-7.85)
                                           OutlineCase{200, -50, 120, 236}, // 4 * round(58.875)
                                           OutlineCase{10000, 10000, 10, 1000}));

} // namespace

TEST_F(EllipseDraw, AnUnturnedEllipseIsThePlatformEllipseInItsBox) {
    TEllipse e("e", false, nullptr);
    Write(e, "radiusx", 30);
    Write(e, "mittex", 5);
    // Pen and brush get different colours so that a mix-up of outline and fill would show.
    WriteColour(e, "randfarbe", 1, 2, 3);
    WriteColour(e, Cp<"füllfarbe">(), 4, 5, 6);
    Write(e, Cp<"füllart">(), 2);
    e.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Ellipse");
    // The origin is pixel (224, 192). With the centre at 5 the box runs from 224 + 5 - 30 = 199 to
    // 259 across and from 192 - 10 = 182 to 202 down.
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<std::int32_t>{199, 182, 259, 202}));
    EXPECT_EQ(canvas.Calls[0].Pen, (TPen{Rgb(1, 2, 3), 1, TPenStyle::Solid, TPenMode::Copy}));
    EXPECT_EQ(canvas.Calls[0].Brush, (TBrush{Rgb(4, 5, 6), TBrushStyle::Horizontal}));
    // The outline is computed for turned ellipses; without an angle it must stay empty.
    EXPECT_TRUE(e.Outline().empty());
}

TEST_F(EllipseDraw, ATurnedEllipseIsItsOutlineAndTakesItsBoxFromIt) {
    TEllipse e("e", false, nullptr);
    TurnUpright(e);
    EXPECT_EQ(BoxOf(e), (TBox{-30, 10, 30, -10, 60, 20})); // the unturned extent until drawn
    e.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
    ASSERT_EQ(e.Outline().size(), 64u);
    std::vector<std::int32_t> points;
    for (const TPoint& p : e.Outline())
        points.insert(points.end(), {p.X, p.Y});
    // The polygon's arguments are the x and y of the points in turn, so this proves that the
    // stored outline is exactly what was drawn.
    EXPECT_EQ(canvas.Calls[0].Args, points);
    EXPECT_EQ(e.Outline()[0], (TPoint{224, 192 - 30})); // u = 0 is the end of the long axis, now on top
    // Width and height have changed places: drawing replaced the unturned extent by that of the
    // outline, in the language's coordinates.
    EXPECT_EQ(BoxOf(e), (TBox{-10, 30, 10, -30, 20, 60}));
}

TEST_F(EllipseDraw, RadiiBeyondTenThousandAreDrawnAtTenThousand) {
    TEllipse e("e", false, nullptr);
    // Both radii lie below 100000 and are stored; the smaller limit of 10000 applies in drawing.
    // Both are cut to it, so the result is a circle and its box is square.
    Write(e, "radiusx", 50000);
    Write(e, "radiusy", 20000);
    Call(e, "drehen", {90.0});
    e.Draw(surface);
    EXPECT_EQ(e.Outline().size(), 1000u);
    EXPECT_EQ(BoxOf(e), (TBox{-10000, 10000, 10000, -10000, 20000, 20000}));
}

TEST_F(EllipseDraw, TurnedBackToNoAngleItIsThePlatformEllipseAgain) {
    TEllipse e("e", false, nullptr);
    TurnUpright(e);
    // 90 + 270 = 360 is reduced to 0, which selects the platform ellipse again, with the box 224 -
    // 30 = 194 to 254.
    Call(e, "drehen", {270.0});
    e.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Ellipse");
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<std::int32_t>{194, 182, 254, 202}));
}

TEST_F(EllipseDraw, AnInvisibleEllipseDrawsNothingAndSetsNoPen) {
    TEllipse e("e", false, nullptr);
    TurnUpright(e);
    WriteBoolean(e, "sichtbar", false);
    // A pen unlike one the ellipse would set, so that any change to it is noticed. The ellipse is
    // turned, so the empty outline shows that hiding it skips that computation as well.
    const TPen pen{Rgb(9, 9, 9), 7, TPenStyle::Dash};
    canvas.Pen = pen;
    e.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Pen, pen);
    EXPECT_TRUE(e.Outline().empty());
}

namespace {

// A change made between two drawings and whether it must lead to a new outline. It receives the
// surface too, because one case leaves the ellipse alone and moves the origin.
struct CacheCase {
    const char* what;
    std::function<void(TEllipse&, TFakeSurface&)> change;
    bool recomputed;
};

class EllipseCache : public ::testing::TestWithParam<CacheCase>, public TFakeSurface {};

// Only a new outline brings the box up to date, so after an attribute write has set the unturned
// extent, the box tells whether the next drawing computed the outline again.
TEST_P(EllipseCache, KeepsTheOutlineWhileItsKeyHolds) {
    TEllipse e("e", false, nullptr);
    EllipseDraw::TurnUpright(e);
    e.Draw(surface);
    const std::vector<TPoint> first = e.Outline();
    // A colour is no part of the key, so this write sets the box back to 60 by 20 without making
    // the outline stale.
    WriteColour(e, Cp<"füllfarbe">(), 1, 1, 1);
    GetParam().change(e, *this);
    // Taken after the change, which may itself move or resize the box; the comparison must see the
    // effect of the second drawing alone.
    const TEdges unturned = e.Edges();
    e.Draw(surface);
    EXPECT_EQ(e.Edges() != unturned, GetParam().recomputed) << GetParam().what;
    if (!GetParam().recomputed) {
        EXPECT_EQ(e.Outline(), first);
    }
    // The polygon is drawn again in both cases; keeping the outline saves the computation, not the
    // drawing.
    EXPECT_EQ(canvas.Calls.back().Args.size(), 2 * e.Outline().size());
}

// Together the rows mark out the key: centre, radii, angle and the surface's origin. Calls that
// leave these values equal keep the outline, and angles count as equal within a millionth of a
// degree.
const CacheCase kCacheCases[] = {
    {"nothing", [](TEllipse&, TFakeSurface&) {}, false},
    {"verschieben 0, 0",
     [](TEllipse& e, TFakeSurface&) {
         Call(e, "verschieben", {0, 0});
     },
     false},
    {"strecken 1", [](TEllipse& e, TFakeSurface&) { Call(e, "strecken", {1.0}); }, false},
    {"a turn within a millionth of a degree",
     [](TEllipse& e, TFakeSurface&) { Call(e, "drehen", {0.0000009}); }, false},
    {"a turn beyond it", [](TEllipse& e, TFakeSurface&) { Call(e, "drehen", {0.0000011}); }, true},
    {"verschieben",
     [](TEllipse& e, TFakeSurface&) {
         Call(e, "verschieben", {1, 0});
     },
     true},
    {"mittey", [](TEllipse& e, TFakeSurface&) { Write(e, "mittey", -1); }, true},
    {"radiusx", [](TEllipse& e, TFakeSurface&) { Write(e, "radiusx", 31); }, true},
    {"radiusy", [](TEllipse& e, TFakeSurface&) { Write(e, "radiusy", 9); }, true},
    {"the origin moved",
     [](TEllipse&, TFakeSurface& s) {
         // The outline is kept in pixels, so a moved origin makes it stale although the ellipse
         // has not changed.
         s.form->SetBounds(0, 0, 200, 100);
         s.surface.Resize();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Changes, EllipseCache, ::testing::ValuesIn(kCacheCases));

} // namespace

TEST_F(EllipseDraw, CloneTakesTheGeometryButNotTheOutline) {
    TEllipse e("e", false, nullptr);
    TurnUpright(e);
    Call(e, "streckenAn", {1, 1, 1.25});
    WriteColour(e, Cp<"füllfarbe">(), 4, 5, 6);
    // Drawn before cloning, so the source holds an outline and a drawn box which the copy must not
    // take over.
    e.Draw(surface);
    const auto copy = e.Clone("k", nullptr);
    // A cast to a reference throws if Clone returned another class, so the test fails here at
    // once.
    auto& ellipse = dynamic_cast<TEllipse&>(*copy);
    EXPECT_EQ(ellipse.Name(), "k");
    EXPECT_EQ((std::vector{ellipse.CentreX(), ellipse.CentreY(), ellipse.RadiusX(), ellipse.RadiusY(),
                           ellipse.Angle()}),
              (std::vector{e.CentreX(), e.CentreY(), e.RadiusX(), e.RadiusY(), e.Angle()}));
    EXPECT_EQ(StateOf(ellipse).radiusx, 38); // 37.5, halves to even
    EXPECT_TRUE(ellipse.Outline().empty());
    EXPECT_EQ(ellipse.Edges(), (TEdges{-37.75, 37.25, 12.25, -12.75})); // unturned, not the drawn box
    EXPECT_EQ(ColourOf(ellipse.Fuellfarbe()), Rgb(4, 5, 6));
    // Equal colours are not enough: a shared colour object would let a change to the copy recolour
    // the source.
    EXPECT_NE(&ellipse.Fuellfarbe(), &e.Fuellfarbe());
    ellipse.Draw(surface);
    // Same geometry and same origin, so the copy's own computation must arrive at the same points.
    EXPECT_EQ(ellipse.Outline(), e.Outline());
    EXPECT_EQ(BoxOf(ellipse), BoxOf(e));
}

TEST_F(EllipseDraw, ACircleIsDrawnFromItsRealsNotItsAttributes) {
    TKreis k("k", false, nullptr);
    WriteColour(k, "randfarbe", 1, 2, 3);
    Write(k, Cp<"randstärke">(), 3);
    Call(k, "streckenAn", {1, 0, 1.25}); // centre (-0.25, 0), radius 12.5; shown as 0 and 12
    k.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Ellipse");
    // The left edge tells the two sources apart: 224 - 12.75 gives 211, while the shown centre 0
    // and radius 12 would give 212.
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<std::int32_t>{211, 180, 236, 204}));
    EXPECT_EQ(canvas.Calls[0].Pen, (TPen{Rgb(1, 2, 3), 3, TPenStyle::Solid, TPenMode::Copy}));

    // Without this the ellipse recorded by the first drawing would still be in the list.
    canvas.Calls.clear();
    WriteBoolean(k, "sichtbar", false);
    k.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST(Kreis, CloneCopiesRealsAndAttributes) {
    TKreis k("k", false, nullptr);
    // Gives the centre -0.25 and the radius 12.5, so a clone that rebuilt its reals from the
    // attributes would end up with 0 and 12.
    Call(k, "streckenAn", {1, 0, 1.25});
    Call(k, "verschieben", {0, 7});
    Write(k, Cp<"füllart">(), 1);
    const auto copy = k.Clone("c", nullptr);
    auto& kreis = dynamic_cast<TKreis&>(*copy);
    EXPECT_EQ((std::vector{kreis.CentreX(), kreis.CentreY(), kreis.Radius()}),
              (std::vector{-0.25, 7.0, 12.5}));
    EXPECT_EQ((std::vector{Read(kreis, "mittex"), Read(kreis, "mittey"), Read(kreis, "radius")}),
              (std::vector{0, 7, 12}));
    EXPECT_EQ(BoxOf(kreis), BoxOf(k));
    EXPECT_EQ(kreis.Fuellart(), 1);
}

TEST(Kreis, AssignedATriangleTakesItsOutlineAndFillButKeepsItsOwnGeometry) {
    // A triangle stands where a circle is expected (364 is a multiple of 52).
    TDreieck d("d", false, nullptr);
    // Moves the triangle well away from the circle, so that geometry taken over by mistake would
    // show in centre and box.
    Call(d, "verschieben", {100, 100});
    Write(d, Cp<"randstärke">(), 3);
    WriteColour(d, Cp<"füllfarbe">(), 4, 5, 6);
    TKreis k("k", false, nullptr);
    Write(k, "mittex", 20);
    k.Assign(d);
    EXPECT_EQ(Read(k, Cp<"randstärke">()), 3);
    EXPECT_EQ(ColourOf(k.Fuellfarbe()), Rgb(4, 5, 6));
    EXPECT_EQ((std::vector{k.CentreX(), k.CentreY(), k.Radius()}), (std::vector{20.0, 0.0, 10.0}));
    // Still 20 - 10 to 20 + 10, derived from the circle's own reals.
    EXPECT_EQ(BoxOf(k), (TBox{10, 10, 30, -10, 20, 20}));
}
