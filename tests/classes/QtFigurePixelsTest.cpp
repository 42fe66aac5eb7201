// Real pixels: window objects on the headless Qt platform, figures drawn through the Qt canvas.
#include "ClassTestSupport.h"
#include "classes/UFenster.h"
#include "classes/URechteck.h"
#include "qt/UQtHeadlessForm.h"
#include "qt/UQtPlatform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

constexpr TColor kBackground = 0x808081;
constexpr TColor kGrid = 0xC0C0C1;

struct QtWindowFixture : ::testing::Test {
    QtWindowFixture() : previous(InstallPlatform(std::make_unique<TQtHeadlessPlatform>())) {}
    ~QtWindowFixture() override {
        window.reset();
        InstallPlatform(std::move(previous));
    }

    std::unique_ptr<TPlatform> previous;
    // The default window of a run has an empty name.
    std::unique_ptr<TFenster> window = std::make_unique<TFenster>("", false, nullptr);

    const TQtBitmap& Picture() const {
        return static_cast<TQtBitmapPaintBox&>(window->Form()->PaintBox()).Picture();
    }
    TColor Pixel(std::int32_t x, std::int32_t y) const { return Picture().Pixel(x, y); }

    // Pixels of the square from (left, top) to (right, bottom), both included, that are not black on
    // the border and white inside.
    int OutlineMisses(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const {
        int misses = 0;
        for (std::int32_t y = top; y <= bottom; ++y)
            for (std::int32_t x = left; x <= right; ++x) {
                const bool border = x == left || x == right || y == top || y == bottom;
                misses += Pixel(x, y) != (border ? kBlack : kWhite);
            }
        return misses;
    }
    int BlackAround(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const {
        int black = 0;
        for (std::int32_t x = left - 1; x <= right + 1; ++x)
            black += (Pixel(x, top - 1) == kBlack) + (Pixel(x, bottom + 1) == kBlack);
        for (std::int32_t y = top; y <= bottom; ++y)
            black += (Pixel(left - 1, y) == kBlack) + (Pixel(right + 1, y) == kBlack);
        return black;
    }
};

} // namespace

TEST_F(QtWindowFixture, ANewRectangleIsABlackOutlineFilledWhiteAroundTheOrigin) {
    ASSERT_EQ(Picture().Width(), 447);
    ASSERT_EQ(Picture().Height(), 384);
    TRechteck r("r", false, nullptr);
    window->AddToWindow(&r); // repaints at once

    // 21 × 21 pixels: -10 … 10 both ways about the origin (224, 192).
    EXPECT_EQ(OutlineMisses(214, 182, 234, 202), 0);
    EXPECT_EQ(BlackAround(214, 182, 234, 202), 0);
    // Background, grid lines every 10 pixels from the origin, axes three pixels wide.
    EXPECT_EQ(Pixel(210, 178), kBackground);
    EXPECT_EQ(Pixel(204, 178), kGrid);
    EXPECT_EQ(Pixel(210, 172), kGrid);
    for (std::int32_t x : {223, 224, 225})
        EXPECT_EQ(Pixel(x, 50), kGrid) << x;
    for (std::int32_t y : {191, 192, 193})
        EXPECT_EQ(Pixel(50, y), kGrid) << y;
    EXPECT_EQ(Pixel(222, 50), kBackground);
    EXPECT_EQ(Pixel(50, 190), kBackground);
    const TDrawCanvas& surface = window->Form()->Surface();
    EXPECT_EQ(surface.BackgroundPixel(), kBackground);
    EXPECT_EQ(surface.AxisPixel(), kGrid);
}

TEST_F(QtWindowFixture, GitterausRemovesGridAndAxes) {
    TRechteck r("r", false, nullptr);
    window->AddToWindow(&r);
    Call(*window, "gitteraus");
    EXPECT_EQ(Pixel(204, 178), kGrid); // only the next repaint shows it
    window->Repaint();
    for (const TPoint p : {TPoint{204, 178}, {210, 172}, {224, 50}, {50, 192}, {224, 0}})
        EXPECT_EQ(Pixel(p.X, p.Y), kBackground) << p.X << "," << p.Y;
    EXPECT_EQ(OutlineMisses(214, 182, 234, 202), 0);
    EXPECT_EQ(window->Form()->Surface().AxisPixel(), kGrid); // from the last paint with the grid on
}

TEST_F(QtWindowFixture, ATurnedRectangleIsDrawnAsItsPolygon) {
    TRechteck r("r", false, nullptr);
    Call(r, "drehen", {45.0});
    window->AddToWindow(&r);
    // The corners now lie on the axes, about 14 pixels out; the old corners are empty.
    EXPECT_EQ(Pixel(224, 192), kWhite);
    EXPECT_EQ(Pixel(224, 192 - 12), kWhite);
    EXPECT_EQ(Pixel(224 + 12, 192), kWhite);
    EXPECT_NE(Pixel(216, 184), kWhite); // near the old top-left corner, outside the turned square
    EXPECT_NE(Pixel(216, 184), kBlack);
    int black = 0;
    for (std::int32_t y = 192 - 16; y <= 192 - 12; ++y)
        black += Pixel(224, y) == kBlack;
    EXPECT_GE(black, 1); // the outline crosses the vertical axis near the top corner
}

TEST_F(QtWindowFixture, TheHeadlessWindowBehavesLikeOneOnTheVirtualScreen) {
    TZeichenfensterForm& form = window->Form()->Form();
    EXPECT_EQ((TWindowBounds{form.Left(), form.Top(), form.Width(), form.Height()}),
              (TWindowBounds{1920 - 447, 0, 447, 384}));
    Write(*window, "breite", 5);
    EXPECT_EQ(Read(*window, "breite"), 10);
    EXPECT_EQ(Picture().Width(), 10);
    Write(*window, "breite", 201);
    Write(*window, "oben", 5000);
    EXPECT_EQ(form.Top(), 1080 - 10);
    Call(*window, "verschiebe", {-10000, 0});
    EXPECT_EQ(form.Left(), 1473);
    WriteString(*window, "name", "Bild");
    EXPECT_EQ(form.Caption(), "Bild x:-100 y:192");

    // The rectangle follows the origin, now at (100, 192).
    TRechteck r("r", false, nullptr);
    window->AddToWindow(&r);
    EXPECT_EQ(OutlineMisses(90, 182, 110, 202), 0);
}

TEST_F(QtWindowFixture, KopierenPutsAVectorPictureOfTheDrawingOnTheClipboard) {
    TRechteck r("r", false, nullptr);
    window->AddToWindow(&r);
    window->Form()->Form().KopierenDrucken1Click();
    const QByteArray svg = QGuiApplication::clipboard()->mimeData()->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 447 384\"")) << svg.left(400).toStdString();
    // As #rrggbb: red 129 and 193.
    EXPECT_TRUE(svg.contains("fill=\"#818080\""));
    EXPECT_TRUE(svg.contains("stroke=\"#c1c0c0\""));
    EXPECT_TRUE(svg.contains("#ffffff"));
}
