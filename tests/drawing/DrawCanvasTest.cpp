// The drawing surface on the recording fake: origin and coordinates, the paint steps, the turtle
// list and its probes, the figures' lifetime and the recorded picture.
#include "../support/FaultOf.h"
#include "TestFigures.h"
#include "base/UNumericFault.h"
#include "drawing/UDrawCanvas.h"
#include "drawing/testing/UFakePlatform.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

constexpr TColor kRed = Rgb(255, 0, 0);
constexpr TColor kGreen = Rgb(0, 255, 0);
constexpr TColor kBlue = Rgb(0, 0, 255);

// Gives each test a fresh platform, a form and its paint box. The members build on one another in
// this order, and the reverse order of destruction lets the form go while the platform that lists
// it still exists.
struct SurfaceFixture : ::testing::Test {
    TFakePlatform platform;
    std::unique_ptr<TZeichenfensterForm> form = platform.CreateZeichenfensterForm();
    // The cast holds because the fake platform builds forms with fake paint boxes. The form owns
    // the box, so this reference is good only as long as the form.
    TFakePaintBox& box = static_cast<TFakePaintBox&>(form->PaintBox());
    // Test figures keep a reference to this list and append to it when probed or drawn, so one
    // list shows the order across several figures. As a fixture member it outlives the figures
    // local to a test.
    std::vector<std::string> log;

    // A surface over the paint box at that size, resized as its window would do.
    std::unique_ptr<TDrawCanvas> SurfaceOfSize(std::int32_t width, std::int32_t height) {
        // The size has to be set first, because Resize takes the new size and the origin from the
        // paint box.
        form->SetBounds(0, 0, width, height);
        auto surface = std::make_unique<TDrawCanvas>(box, platform);
        surface->Resize();
        return surface;
    }
    // Bitmaps of the fake platform draw on recording canvases, which makes this cast valid; it
    // gives tests the call log of the back buffer.
    static TRecordingCanvas& BackCanvas(TDrawCanvas& surface) {
        return static_cast<TRecordingCanvas&>(surface.BackBuffer().Canvas());
    }
    // Reduces the calls to their operation names, for tests that care about which steps ran and
    // not about coordinates or colours.
    static std::vector<std::string> Ops(const TRecordingCanvas& canvas) {
        std::vector<std::string> ops;
        for (const TCanvasCall& call : canvas.Calls)
            ops.push_back(call.Op);
        return ops;
    }
};

struct OriginCase {
    std::int32_t width, height;
    std::int32_t originX, originY;
};

class OriginTable : public SurfaceFixture, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(OriginTable, IsTheMiddleWithHalvesToEven) {
    const OriginCase& c = GetParam();
    auto surface = SurfaceOfSize(c.width, c.height);
    EXPECT_EQ(surface->OriginX(), c.originX);
    EXPECT_EQ(surface->OriginY(), c.originY);
    EXPECT_EQ(surface->BackBuffer().Width(), c.width);
    EXPECT_EQ(surface->BackBuffer().Height(), c.height);
}

// Odd sizes show the rounding: 105 / 2 = 52.5 goes down to 52, 107 / 2 = 53.5 up to 54, and 1 / 2
// = 0.5 down to 0. An empty paint box is allowed and has its origin at 0.
INSTANTIATE_TEST_SUITE_P(Sizes, OriginTable,
                         ::testing::Values(OriginCase{105, 105, 52, 52}, OriginCase{107, 20, 54, 10},
                                           OriginCase{447, 384, 224, 192}, OriginCase{1, 3, 0, 2},
                                           OriginCase{0, 0, 0, 0}));

} // namespace

TEST_F(SurfaceFixture, OriginIsZeroUntilTheFirstResize) {
    // The paint box gets its size before the surface exists, so the constructor can already make
    // the back buffer 105 wide while the origin still waits for Resize.
    form->SetBounds(0, 0, 105, 105);
    TDrawCanvas surface(box, platform);
    EXPECT_EQ(surface.OriginX(), 0);
    EXPECT_EQ(surface.OriginY(), 0);
    EXPECT_EQ(surface.BackBuffer().Width(), 105);
    EXPECT_FALSE(surface.GridVisible);
    EXPECT_EQ(surface.GridSpacing, 0);
    EXPECT_EQ(surface.Background, 0x808081u);
    EXPECT_EQ(surface.GridColour, 0xC0C0C1u);
    EXPECT_EQ(surface.AxisPixel(), kBlack);
}

TEST_F(SurfaceFixture, ConvertsBetweenLanguageCoordinatesAndPixels) {
    auto surface = SurfaceOfSize(105, 105); // origin (52, 52)
    struct Case {
        double value;
        std::int32_t x, y;
    };
    // The value is rounded first, halves to even, then added to the origin for x and subtracted
    // for y. So 1.5 becomes 2 and lands at (54, 50), while -2.5 becomes -2 and lands at (50, 54).
    for (const Case& c : {Case{0.5, 52, 52},
                          {1.5, 54, 50},
                          {-2.5, 50, 54},
                          {-0.5, 52, 52},
                          {10, 62, 42},
                          {-52, 0, 104},
                          {3.4999, 55, 49}})
        EXPECT_EQ((TPoint{surface->ToScreenX(c.value), surface->ToScreenY(c.value)}), (TPoint{c.x, c.y}))
            << c.value;
    EXPECT_EQ(surface->FromScreenX(0), -52);
    EXPECT_EQ(surface->FromScreenY(surface->OriginY() - 10), 10);
    // The way back for y is origin minus pixel: 52 - 104 = -52.
    EXPECT_EQ(surface->FromScreenY(104), -52);
    // The lowest 32-bit value is still accepted, since adding the origin of 52 moves it back into
    // the range.
    EXPECT_EQ(surface->ToScreenX(-2147483648.0), -2147483648 + 52);
}

TEST_F(SurfaceFixture, CoordinatesBeyondThirtyTwoBitsAreARangeFault) {
    auto surface = SurfaceOfSize(105, 105);
    EXPECT_EQ(FaultOf([&] { surface->ToScreenX(3e9); }), TFaultKind::RangeError);
    // The rounded value fits, the pixel does not.
    EXPECT_EQ(FaultOf([&] { surface->ToScreenX(2147483647.0); }), TFaultKind::RangeError);
    // For y the origin is the minuend: 52 + 2147483647 is too large, although the value itself
    // fits.
    EXPECT_EQ(FaultOf([&] { surface->ToScreenY(-2147483647.0); }), TFaultKind::RangeError);
}

TEST_F(SurfaceFixture, PaintsBackgroundGridAndAxesThenFiguresAndTurtles) {
    auto surface = SurfaceOfSize(40, 20); // origin (20, 10)
    surface->GridVisible = true;
    surface->GridSpacing = 10;
    TSquareFigure a("a", 16, kRed, log), b("b", 52, kGreen, log);
    TSquareFigure t1("t1", kTurtleClassId, kBlue, log), t2("t2", kTurtleClassId, kBlue, log);
    // Turtles and figures are added in turn, so the order expected below can only come from the
    // surface sorting them into two lists.
    for (TSquareFigure* f : {&t1, &a, &t2, &b})
        surface->AddFigure(*f);
    surface->Paint();

    const std::string grid = " pen=C0C0C1/1/0/0 brush=808081/0";
    const std::string axis = " pen=C0C0C1/3/0/0 brush=808081/0";
    // Right and bottom of a rectangle are exclusive, so 41 by 21 covers pixels 0..40 and 0..20 and
    // leaves no edge of the 40 by 20 buffer unpainted. The line k = 0 appears twice because both
    // sides of the origin coincide there.
    std::vector<std::string> expected = {
        "Rectangle(0,0,41,21) pen=808081/1/0/0 brush=808081/0",
        // Vertical lines: k = 0 … round(20 / 10), each on both sides of the origin.
        "Line(20,0,20,20)" + grid, "Line(20,0,20,20)" + grid, "Line(30,0,30,20)" + grid,
        "Line(10,0,10,20)" + grid, "Line(40,0,40,20)" + grid, "Line(0,0,0,20)" + grid,
        // Horizontal lines: k = 0 … round(10 / 10).
        "Line(0,10,40,10)" + grid, "Line(0,10,40,10)" + grid, "Line(0,20,40,20)" + grid,
        "Line(0,0,40,0)" + grid,
        // The axes, three pixels wide.
        "Line(20,0,20,20)" + axis, "Line(0,10,40,10)" + axis};
    std::vector<std::string> logged = BackCanvas(*surface).Log();
    ASSERT_GE(logged.size(), expected.size());
    // The squares of the figures follow these calls and are cut off here; their order is checked
    // through the shared log. The assertion above keeps resize from padding a short log with empty
    // strings.
    logged.resize(expected.size());
    EXPECT_EQ(logged, expected);
    // Figures are drawn in the order they were added. Then all turtles probe before the first of
    // them is drawn, and drawing runs backwards through their list.
    EXPECT_EQ(log,
              (std::vector<std::string>{"draw a", "draw b", "probe t1", "probe t2", "draw t2", "draw t1"}));
    // The last call is a turtle's FillRect. The test figures set only the brush, so the pen logged
    // with it is the one the surface left behind.
    EXPECT_EQ(BackCanvas(*surface).Calls.back().Pen.Width, 1); // the axes' width is not left behind
    // The whole back buffer reaches the paint box in one copy.
    EXPECT_EQ(box.Canvas().Log(),
              (std::vector<std::string>{"Draw(0,0,40,20) pen=000000/1/0/0 brush=FFFFFF/0"}));
}

TEST_F(SurfaceFixture, WithoutSpacingOnlyTheAxesAndWithTheGridOffNeither) {
    auto surface = SurfaceOfSize(40, 20);
    surface->GridVisible = true;
    // Zero and negative spacing both mean no grid lines; the background and the two axes remain.
    for (std::int32_t spacing : {0, -5}) {
        surface->GridSpacing = spacing;
        // Calls pile up from paint to paint, so the log is emptied to look at one paint alone.
        BackCanvas(*surface).Calls.clear();
        surface->Paint();
        EXPECT_EQ(Ops(BackCanvas(*surface)), (std::vector<std::string>{"Rectangle", "Line", "Line"}));
        // Call 0 is the background. The width of 3 marks call 1 as an axis, since grid lines are 1
        // wide.
        EXPECT_EQ(BackCanvas(*surface).Calls[1].Pen.Width, 3);
    }
    surface->GridVisible = false;
    surface->GridSpacing = 10;
    BackCanvas(*surface).Calls.clear();
    surface->Paint();
    EXPECT_EQ(Ops(BackCanvas(*surface)), (std::vector<std::string>{"Rectangle"}));
}

TEST_F(SurfaceFixture, ReadBackPixelsAndTheAxisPixelOfTheLastPaintWithTheGridOn) {
    auto surface = SurfaceOfSize(40, 20);
    surface->Paint();
    EXPECT_EQ(surface->BackgroundPixel(), 0x808081u);
    EXPECT_EQ(surface->AxisPixel(), kBlack); // no paint with the grid on yet

    surface->GridVisible = true;
    surface->Background = Rgb(1, 2, 3);
    surface->Paint();
    // The fake's lines leave the pixels alone, so the axis pixel is the background under it.
    EXPECT_EQ(surface->AxisPixel(), Rgb(1, 2, 3));

    // A paint with the grid off renews the background pixel but keeps the axis pixel from the last
    // paint that had axes.
    surface->GridVisible = false;
    surface->Background = Rgb(4, 5, 6);
    surface->Paint();
    EXPECT_EQ(surface->BackgroundPixel(), Rgb(4, 5, 6));
    EXPECT_EQ(surface->AxisPixel(), Rgb(1, 2, 3));
}

TEST_F(SurfaceFixture, ProbesSeeTheFiguresButNoTurtleOfTheList) {
    auto surface = SurfaceOfSize(40, 20);
    TSquareFigure figure("f", 16, kRed, log), t1("t1", kTurtleClassId, kBlue, log),
        t2("t2", kTurtleClassId, kGreen, log), away("away", kTurtleClassId, kGreen, log);
    // With Y = 0 the figure and two turtles share one square from (5, 0) to (6, 1). Both turtles
    // must read the figure's red there; a turtle drawn before the other's probe would show up as
    // blue or green.
    figure.X = t1.X = t2.X = 5;
    away.X = 30;
    for (TSquareFigure* f : {&t1, &t2, &figure, &away})
        surface->AddFigure(*f);
    surface->Paint();
    EXPECT_EQ(t1.Seen, kRed);
    EXPECT_EQ(t2.Seen, kRed);
    EXPECT_EQ(away.Seen, 0x808081u);
    EXPECT_EQ(surface->BackBuffer().Pixel(5, 0), kBlue); // the turtle added first lies on top
}

// The class id decides which list a figure joins. Adding it again changes neither the list nor the
// figure's own record of its surfaces, so one paint draws it once.
TEST_F(SurfaceFixture, AFigureIsAddedOnceAndTurtlesGoToTheirOwnList) {
    auto surface = SurfaceOfSize(40, 20);
    TSquareFigure a("a", 16, kRed, log), t("t", kTurtleClassId, kBlue, log);
    for (TSquareFigure* f : {&a, &t, &a, &t})
        surface->AddFigure(*f);
    EXPECT_EQ(std::vector<TSurfaceFigure*>(surface->Figures().begin(), surface->Figures().end()),
              std::vector<TSurfaceFigure*>{&a});
    EXPECT_EQ(std::vector<TSurfaceFigure*>(surface->Turtles().begin(), surface->Turtles().end()),
              std::vector<TSurfaceFigure*>{&t});
    EXPECT_EQ(a.Surfaces().size(), 1u);
    surface->Paint();
    EXPECT_EQ(log, (std::vector<std::string>{"draw a", "probe t", "draw t"}));
}

TEST_F(SurfaceFixture, FiguresAndSurfacesLetGoOfEachOtherWhenDestroyed) {
    auto first = SurfaceOfSize(40, 20);
    auto second = std::make_unique<TDrawCanvas>(box, platform);
    TSquareFigure kept("kept", 16, kRed, log);
    {
        // The inner scope ends the life of these two while both surfaces still list them. Their
        // destruction has to take them out of each list, or the paint below would call figures
        // that no longer exist.
        TSquareFigure local("local", 16, kGreen, log), turtle("turtle", kTurtleClassId, kBlue, log);
        for (TSquareFigure* f : {&local, &turtle, &kept}) {
            first->AddFigure(*f);
            second->AddFigure(*f);
        }
        EXPECT_EQ(local.Surfaces().size(), 2u);
    }
    EXPECT_EQ(first->Figures().size(), 1u);
    EXPECT_TRUE(first->Turtles().empty());
    EXPECT_EQ(second->Figures().size(), 1u);
    first->Paint();
    EXPECT_EQ(log, (std::vector<std::string>{"draw kept"}));

    // Now the other direction: a surface that goes away first must vanish from the record of the
    // figure that survives it.
    second.reset();
    ASSERT_EQ(kept.Surfaces().size(), 1u);
    EXPECT_EQ(kept.Surfaces()[0], first.get());
    first.reset();
    EXPECT_TRUE(kept.Surfaces().empty());
}

TEST_F(SurfaceFixture, TheRecordedPictureLeavesThePaintBoxAndTheSensorsAlone) {
    auto surface = SurfaceOfSize(40, 20);
    surface->GridVisible = true;
    surface->GridSpacing = 10;
    TSquareFigure figure("f", 16, kRed, log), turtle("t", kTurtleClassId, kBlue, log);
    surface->AddFigure(figure);
    surface->AddFigure(turtle);
    surface->Paint();
    // State from before the recording, to compare with afterwards: a probe or a copy to the paint
    // box would change it.
    const TColor seen = turtle.Seen;
    const std::size_t boxCalls = box.Canvas().Calls.size();
    log.clear();

    // The new colour is set without a paint. The picture must already show 090909, while
    // BackgroundPixel still reports 808081 from the last paint.
    surface->Background = Rgb(9, 9, 9);
    surface->CopyToClipboard();
    ASSERT_EQ(platform.Clipboard.size(), 1u);
    const TVectorPicture& picture = platform.Clipboard[0];
    EXPECT_EQ(picture.Width, 40);
    EXPECT_EQ(picture.Height, 20);
    // Searching backwards from position 0 can only match at the very start, so the background must
    // be the first call recorded.
    EXPECT_EQ(picture.Data.rfind("Rectangle(0,0,41,21) pen=090909/1/0/0 brush=090909/0\n", 0), 0u);
    EXPECT_NE(picture.Data.find("Line(20,0,20,20) pen=C0C0C1/3/0/0"), std::string::npos);
    // Blue is the high byte in the log, so FF0000 is the square drawn in kBlue and 0000FF the one
    // drawn in kRed. The pen width of 1 shows that the axes' width is reset here as well.
    EXPECT_NE(picture.Data.find("FillRect(0,0,2,2) pen=C0C0C1/1/0/0 brush=FF0000/0"), std::string::npos);
    EXPECT_NE(picture.Data.find("brush=0000FF/0"), std::string::npos); // the turtle is in it
    EXPECT_EQ(log, (std::vector<std::string>{"draw f", "draw t"}));    // no probe
    EXPECT_EQ(turtle.Seen, seen);
    EXPECT_EQ(surface->BackgroundPixel(), 0x808081u);
    EXPECT_EQ(box.Canvas().Calls.size(), boxCalls);
    // Recording sends Canvas() elsewhere for a while; afterwards it must lead to the back buffer
    // again.
    EXPECT_EQ(&surface->Canvas(), &surface->BackBuffer().Canvas());
}

TEST_F(SurfaceFixture, AFaultWhileRecordingPutsTheBackBufferCanvasBack) {
    struct Faulty : TSquareFigure {
        using TSquareFigure::TSquareFigure;
        // Throws in the middle of the recording, at a point where Canvas() is not the back
        // buffer's. The fault has to reach the caller, and the canvas must be restored on that way
        // out too, or later drawing would miss the back buffer.
        void Draw(TDrawCanvas&) override { throw TNumericFault(TFaultKind::RangeError); }
    };
    auto surface = SurfaceOfSize(40, 20);
    Faulty figure("f", 16, kRed, log);
    surface->AddFigure(figure);
    EXPECT_EQ(FaultOf([&] { surface->RecordPicture(); }), TFaultKind::RangeError);
    EXPECT_EQ(&surface->Canvas(), &surface->BackBuffer().Canvas());
}

TEST_F(SurfaceFixture, ResizeFollowsThePaintBox) {
    auto surface = SurfaceOfSize(447, 384);
    form->SetBounds(0, 0, 200, 101);
    surface->Resize();
    EXPECT_EQ(surface->BackBuffer().Width(), 200);
    EXPECT_EQ(surface->BackBuffer().Height(), 101);
    EXPECT_EQ(surface->OriginX(), 100);
    EXPECT_EQ(surface->OriginY(), 50); // 50.5 to the even neighbour
    // The first paint of this surface, so call 0 is its background, one pixel larger each way than
    // the new 200 by 101.
    surface->Paint();
    EXPECT_EQ(BackCanvas(*surface).Calls[0].Args, (std::vector<std::int32_t>{0, 0, 201, 102}));
}
