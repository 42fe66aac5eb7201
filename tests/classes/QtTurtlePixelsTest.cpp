// Turtles in a window on the headless Qt platform: the pixels of trail and arrow head, and what
// the sensors read from a real painting.
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UFenster.h"
#include "classes/ULinie.h"
#include "classes/URechteck.h"
#include "classes/UTurtle.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtHeadlessForm.h"
#include "qt/UQtPlatform.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

constexpr TColor kBackground = 0x808081;
constexpr TColor kRed = Rgb(255, 0, 0);
// The origin of a window of the initial size, 447 × 384.
constexpr std::int32_t kOx = 224;
constexpr std::int32_t kOy = 192;

struct QtTurtleFixture : ::testing::Test {
    QtTurtleFixture() : previous(InstallPlatform(std::make_unique<TQtHeadlessPlatform>())) {}
    ~QtTurtleFixture() override {
        window.reset();
        InstallPlatform(std::move(previous));
    }

    std::unique_ptr<TPlatform> previous;
    std::unique_ptr<TFenster> window = std::make_unique<TFenster>("", false, nullptr);

    TColor Pixel(std::int32_t x, std::int32_t y) const {
        return static_cast<TQtBitmapPaintBox&>(window->Form()->PaintBox()).Picture().Pixel(x, y);
    }
    void Show(std::initializer_list<TObjekt*> figures) {
        for (TObjekt* figure : figures)
            window->AddToWindow(figure);
        window->Repaint();
    }
};

// Lifts the pen on the way, so that the turtle leaves no trail.
void PlaceAt(TTurtle& t, double x, double y) {
    Call(t, "stiftAuf");
    Call(t, "setzeXY", {x, y});
}

} // namespace

TEST_F(QtTurtleFixture, TheTrailIsDrawnInItsPenAndTheArrowHeadAsARedOutline) {
    TTurtle t("t", false, nullptr);
    Call(t, "vor", {100.0});
    Show({&t});
    // Three pixels wide along the axis, from the origin to the turtle.
    for (std::int32_t y : {kOy - 1, kOy, kOy + 1})
        EXPECT_EQ(Pixel(kOx + 46, y), kBlack) << y;
    EXPECT_EQ(Pixel(kOx + 46, kOy - 2), kBackground);
    EXPECT_EQ(Pixel(kOx + 46, kOy + 2), kBackground);
    EXPECT_EQ(Pixel(kOx - 5, kOy), Pixel(kOx - 5, kOy - 1)); // no trail behind the start
    EXPECT_NE(Pixel(kOx - 5, kOy), kBlack);
    // The turtle's own pixel, then the head: tip at (120, 0), back corners at (95, ±8.66).
    EXPECT_EQ(Pixel(kOx + 100, kOy), kRed);
    int backEdge = 0;
    for (std::int32_t x = kOx + 94; x <= kOx + 96; ++x)
        backEdge += Pixel(x, kOy + 5) == kRed;
    EXPECT_GE(backEdge, 1);
    EXPECT_NE(Pixel(kOx + 110, kOy), kRed); // an outline, not filled
    EXPECT_NE(Pixel(kOx + 125, kOy), kRed);
}

TEST_F(QtTurtleFixture, SensorsSeeAnOutlineButNeitherBackgroundNorGrid) {
    TRechteck r("r", false, nullptr);
    TTurtle onEdge("edge", false, nullptr); // the rectangle's left edge, over the axis
    PlaceAt(onEdge, -10, 0);
    WriteBoolean(onEdge, "turtleSichtbar", false); // so that its own pixel shows the edge afterwards
    Call(onEdge, "linksdrehen", {180.0});          // facing the axis outside the rectangle
    TTurtle empty("empty", false, nullptr);
    PlaceAt(empty, 33, 5);
    TTurtle onGrid("grid", false, nullptr); // on a grid line
    PlaceAt(onGrid, 30, 5);
    WriteBoolean(onGrid, "turtleSichtbar", false);
    Call(onGrid, "linksdrehen", {90.0});
    Show({&r, &onEdge, &empty, &onGrid});
    ASSERT_EQ(Pixel(kOx - 10, kOy), kBlack);
    EXPECT_TRUE(onEdge.OnPoint());
    EXPECT_FALSE(onEdge.AheadPoint());
    EXPECT_FALSE(empty.OnPoint());
    EXPECT_FALSE(empty.AheadPoint());
    ASSERT_EQ(Pixel(kOx + 30, kOy - 5), 0xC0C0C1u);
    EXPECT_FALSE(onGrid.OnPoint());
    EXPECT_FALSE(onGrid.AheadPoint());
}

TEST_F(QtTurtleFixture, SensorsDoNotSeeTheTurtlesOfTheWindowOrTheirTrails) {
    TTurtle drawer("drawer", false, nullptr);
    PlaceAt(drawer, 0, 30);
    Call(drawer, "stiftAb");
    Call(drawer, "vor", {100.0});
    TTurtle watcher("watcher", false, nullptr);
    PlaceAt(watcher, 50, 30);
    WriteBoolean(watcher, "turtleSichtbar", false);
    TTurtle underHead("underHead", false, nullptr); // on the back edge of the drawer's arrow head
    PlaceAt(underHead, 95, 35);
    Show({&drawer, &watcher, &underHead});
    ASSERT_EQ(Pixel(kOx + 50, kOy - 30), kBlack); // trail and head are there in the picture
    ASSERT_EQ(Pixel(kOx + 95, kOy - 35), kRed);
    EXPECT_FALSE(watcher.OnPoint());
    EXPECT_FALSE(drawer.OnPoint());
    EXPECT_FALSE(underHead.OnPoint());
    // A figure at the same place is seen.
    TRechteck r("r", false, nullptr);
    Call(r, "verschieben", {50, 30});
    Show({&r});
    EXPECT_TRUE(watcher.OnPoint());
}

TEST_F(QtTurtleFixture, TheAxisColourOfTheLastPaintWithTheGridOnStaysEmpty) {
    TRechteck r("r", false, nullptr);
    WriteColour(r, Cp<"füllfarbe">(), 193, 192, 192); // the grid and axis colour
    TTurtle t("t", false, nullptr);
    Show({&r, &t});
    EXPECT_FALSE(t.OnPoint());
    Call(*window, "gitteraus");
    window->Repaint();
    EXPECT_EQ(Pixel(kOx + 30, kOy - 30), kBackground); // the grid is gone
    EXPECT_FALSE(t.OnPoint());
    WriteColour(r, Cp<"füllfarbe">(), 194, 192, 192);
    window->Repaint();
    EXPECT_TRUE(t.OnPoint());
}

// A long trail drawn in one go (a step back, a window shown again) leaves out the segments that a
// later one draws again and those outside the picture; the picture must be the one the trail
// showed while it grew, segment by segment. The turtle goes round one square again and again in
// pens that come back, so that equal segments lie under others and only the last of them may
// count, and now and then walks out of the picture, where it goes round a square too.
TEST(QtTurtleTrail, DrawnInOneGoItShowsWhatItShowedAsItGrew) {
    TQtHeadlessPlatform platform;
    const auto surfaceOf = [&](std::unique_ptr<TZeichenfensterForm>& form) {
        form = platform.CreateZeichenfensterForm();
        auto surface = std::make_unique<TDrawCanvas>(form->PaintBox(), platform);
        surface->Resize();
        return surface;
    };
    std::unique_ptr<TZeichenfensterForm> grownForm;
    std::unique_ptr<TZeichenfensterForm> wholeForm;
    const auto grown = surfaceOf(grownForm);
    const auto whole = surfaceOf(wholeForm);
    TTurtle t("t", false, nullptr);
    grown->AddFigure(t);
    grown->Update();
    for (int round = 0; round < 25; ++round) {
        WriteColour(t, "farbe", 60 * (round % 3), 0, 200 - 60 * (round % 3));
        Write(t, Utf8ToCp1252("linienstärke"), 1 + 4 * (round % 2));
        Write(t, "randart", round % 5 == 3 ? 1 : 0);
        for (int side = 0; side < 4; ++side) {
            Call(t, "vor", {side == 3 && round == 24 ? 20.0 : 40.0});
            Call(t, "linksdrehen", {90.0});
            grown->Update(); // a few new segments at a time, each drawn
        }
        if (round % 4 == 1) {
            // Out of the picture, round a small square there that draws nothing, and back.
            Call(t, "linksdrehen", {45.0});
            Call(t, "vor", {400.0});
            for (int side = 0; side < 4; ++side) {
                Call(t, "vor", {10.0});
                Call(t, "linksdrehen", {90.0});
            }
            Call(t, "linksdrehen", {180.0});
            Call(t, "vor", {400.0});
            Call(t, "linksdrehen", {135.0});
            grown->Update();
        }
    }
    // Up along the right edge, two pixels outside it: the wide pen still reaches into the picture.
    Call(t, "stiftAuf");
    Call(t, "setzeXY", {224.0, -50.0});
    Call(t, "stiftAb");
    Write(t, Utf8ToCp1252("linienstärke"), 5);
    Call(t, "linksdrehen", {90.0});
    Call(t, "vor", {100.0});
    Call(t, "linksdrehen", {90.0});
    Call(t, "vor", {30.0});
    grown->Update();
    ASSERT_NE(static_cast<const TQtBitmap&>(grown->BackBuffer()).Image().pixel(446, kOy) & 0xFFFFFF,
              static_cast<QRgb>(kBackground))
        << "the segment outside should reach into the picture";
    ASSERT_GE(t.Trail().size(), 100u);
    whole->AddFigure(t);
    whole->Update();
    const QImage& expected = static_cast<const TQtBitmap&>(grown->BackBuffer()).Image();
    const QImage& actual = static_cast<const TQtBitmap&>(whole->BackBuffer()).Image();
    EXPECT_EQ(actual, expected);
    // The last round's pen lies on top where the rounds overlap.
    EXPECT_EQ(actual.pixel(kOx + 10, kOy) & 0xFFFFFF, static_cast<QRgb>(0x0000C8))
        << "blue, the last round's";
}

// A refresh probes the static layer instead of drawing the figures when no figure reaches the
// probed pixels; a wide line's round end reaches beyond its end point. At every place along the
// line, across its end and past it, the sensors must read what a full paint gives them.
TEST(QtTurtleSensors, ARefreshReadsWhatAPaintReadsAcrossTheEndOfAWideLine) {
    TQtHeadlessPlatform platform;
    const std::unique_ptr<TZeichenfensterForm> form = platform.CreateZeichenfensterForm();
    TDrawCanvas surface(form->PaintBox(), platform);
    surface.Resize();
    TLinie line("line", false, nullptr);
    Call(line, "endpunkteSetzen", {-20, 0, 20, 0});
    Write(line, Utf8ToCp1252("linienStärke"), 9);
    WriteColour(line, "farbe", 255, 0, 0); // black would count as the axes' colour
    TTurtle t("t", false, nullptr);
    surface.AddFigure(line);
    surface.AddFigure(t);
    int seenPastTheEnd = 0;
    bool seenAtLast = true;
    for (double x = 10; x <= 34; x += 1) {
        PlaceAt(t, x, 0);
        surface.Refresh();
        const std::pair refreshed{t.OnPoint(), t.AheadPoint()};
        surface.Paint();
        EXPECT_EQ(refreshed, std::pair(t.OnPoint(), t.AheadPoint())) << x;
        seenPastTheEnd += x > 20 && t.OnPoint();
        seenAtLast = t.OnPoint() || t.AheadPoint();
    }
    EXPECT_GT(seenPastTheEnd, 0) << "the line's end should reach beyond its end point";
    EXPECT_FALSE(seenAtLast) << "the walk should leave the line behind";
}
