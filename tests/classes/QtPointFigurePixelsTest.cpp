// Ellipses, circles, lines and triangles in real pixels: painted by a drawing surface on the
// headless Qt platform, read back from its back buffer.
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UEllipse.h"
#include "classes/ULinie.h"
#include "qt/UQtPlatform.h"

#include <gtest/gtest.h>
#include <string>

using namespace qor;
using namespace qor::test;

namespace {

constexpr TColor kBackground = TDrawCanvas::kInitialBackground;

// A surface of 100 × 100 pixels without grid, the origin at (50, 50).
struct QtSurface : ::testing::Test {
    QtSurface() {
        form->SetBounds(0, 0, 100, 100);
        surface.Resize();
    }

    void PaintWith(TSurfaceFigure& figure) {
        surface.AddFigure(figure);
        surface.Paint();
    }
    TColor Pixel(std::int32_t x, std::int32_t y) const { return surface.BackBuffer().Pixel(x, y); }
    // Pixels of that colour in the rectangle from (left, top) to (right, bottom), both included.
    int Count(TColor colour, std::int32_t left, std::int32_t top, std::int32_t right,
              std::int32_t bottom) const {
        int count = 0;
        for (std::int32_t y = top; y <= bottom; ++y)
            for (std::int32_t x = left; x <= right; ++x)
                count += Pixel(x, y) == colour;
        return count;
    }
    int CountAll(TColor colour) const { return Count(colour, 0, 0, 99, 99); }

    TQtHeadlessPlatform platform;
    std::unique_ptr<TZeichenfensterForm> form = platform.CreateZeichenfensterForm();
    TDrawCanvas surface{form->PaintBox(), platform};
};

} // namespace

TEST_F(QtSurface, ANewCircleIsAWhiteDiscWithABlackRimInsideItsBox) {
    ASSERT_EQ(surface.OriginX(), 50);
    TKreis k("k", false, nullptr);
    PaintWith(k);
    // The platform ellipse in (40, 40) … (60, 60), right and bottom left out.
    EXPECT_EQ(Count(kBlack, 40, 40, 59, 59), CountAll(kBlack));
    EXPECT_EQ(Count(kWhite, 40, 40, 59, 59), CountAll(kWhite));
    EXPECT_EQ(Pixel(50, 50), kWhite);
    for (const TPoint rim : {TPoint{40, 50}, {59, 50}, {50, 40}, {50, 59}})
        EXPECT_EQ(Pixel(rim.X, rim.Y), kBlack) << rim.X << "," << rim.Y;
    for (const TPoint corner : {TPoint{40, 40}, {59, 40}, {40, 59}, {59, 59}})
        EXPECT_EQ(Pixel(corner.X, corner.Y), kBackground) << corner.X << "," << corner.Y;
}

TEST_F(QtSurface, AnUprightEllipseIsTallAndNarrow) {
    TEllipse e("e", false, nullptr);
    Write(e, "radiusx", 30);
    Write(e, "radiusy", 10);
    Call(e, "drehen", {90.0});
    PaintWith(e);
    // The outline runs through (40 … 60, 20 … 80), both edges included.
    EXPECT_EQ(Count(kBlack, 40, 20, 60, 80), CountAll(kBlack));
    EXPECT_EQ(Pixel(50, 25), kWhite);
    EXPECT_EQ(Pixel(50, 75), kWhite);
    EXPECT_EQ(Pixel(30, 50), kBackground);
    EXPECT_EQ(Pixel(65, 50), kBackground);
    EXPECT_GT(Count(kBlack, 50, 19, 50, 21), 0); // the top of the long axis
    EXPECT_GT(Count(kBlack, 39, 50, 41, 50), 0); // the left end of the short one
}

TEST_F(QtSurface, TheOutlineOfABarelyTurnedEllipseCoversAlmostTheSamePixels) {
    TEllipse upright("u", false, nullptr);
    Write(upright, "radiusx", 20);
    Write(upright, "radiusy", 12);
    TEllipse turned("t", false, nullptr);
    turned.Assign(upright);
    Call(turned, "drehen", {0.001}); // enough to be drawn as the outline
    PaintWith(upright);
    const int ellipseWhite = CountAll(kWhite);
    std::vector<TColor> first;
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < 100; ++x)
            first.push_back(Pixel(x, y));

    TQtHeadlessPlatform otherPlatform;
    auto otherForm = otherPlatform.CreateZeichenfensterForm();
    otherForm->SetBounds(0, 0, 100, 100);
    TDrawCanvas other{otherForm->PaintBox(), otherPlatform};
    other.Resize();
    other.AddFigure(turned);
    other.Paint();
    ASSERT_EQ(turned.Outline().size(), 52u);
    int differing = 0, polygonWhite = 0;
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < 100; ++x) {
            differing += other.BackBuffer().Pixel(x, y) != first[static_cast<std::size_t>(y * 100 + x)];
            polygonWhite += other.BackBuffer().Pixel(x, y) == kWhite;
        }
    // The platform's ellipse lies in (30 … 69, 38 … 61), the outline's in (30 … 70, 38 … 62): they
    // differ along the rim, never by a band.
    EXPECT_GT(ellipseWhite, 600);
    EXPECT_NEAR(polygonWhite, ellipseWhite, ellipseWhite / 10);
    EXPECT_LT(differing, 150);
}

TEST_F(QtSurface, ANewLineIsOnePixelWideWithoutItsEndPixel) {
    TLinie l("l", false, nullptr);
    PaintWith(l);
    // From (40, 40) down to the right, (60, 60) left out.
    for (std::int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(Pixel(40 + i, 40 + i), kBlack) << i;
    EXPECT_EQ(CountAll(kBlack), 20);
    EXPECT_EQ(CountAll(kBackground), 100 * 100 - 20);
}

TEST_F(QtSurface, LineColourWidthAndStyle) {
    TLinie l("l", false, nullptr);
    WriteColour(l, "farbe", 255, 0, 0);
    Call(l, "endpunkteSetzen", {-20, 0, 20, 0}); // from (30, 50) to (70, 50)
    Write(l, Cp<"linienStärke">(), 3);
    PaintWith(l);
    const TColor red = Rgb(255, 0, 0);
    EXPECT_EQ(Count(red, 31, 49, 68, 51), 38 * 3); // three rows wide
    EXPECT_EQ(Pixel(50, 48), kBackground);
    EXPECT_EQ(Pixel(50, 52), kBackground);

    Write(l, "linienart", 5); // "unsichtbar"
    surface.Paint();
    EXPECT_EQ(CountAll(red), 0);
}

TEST_F(QtSurface, ATriangleIsFilledInsideItsOutline) {
    TDreieck d("d", false, nullptr);
    WriteColour(d, Cp<"füllfarbe">(), 0, 0, 255);
    PaintWith(d);
    // Corners at (40, 50), (50, 40) and (60, 50).
    const TColor blue = Rgb(0, 0, 255);
    EXPECT_EQ(Pixel(50, 46), blue);
    EXPECT_EQ(Pixel(50, 40), kBlack);
    EXPECT_EQ(Pixel(50, 50), kBlack); // on the base
    EXPECT_EQ(Pixel(50, 52), kBackground);
    EXPECT_EQ(Pixel(42, 42), kBackground); // beside the left side
    EXPECT_EQ(Count(blue, 40, 40, 60, 50), CountAll(blue));
    EXPECT_GT(CountAll(blue), 60);
}
