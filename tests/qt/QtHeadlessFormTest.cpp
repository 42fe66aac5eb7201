// The headless drawing window on its virtual screen.
#include "qt/UQtHeadlessForm.h"
#include "qt/UQtPlatform.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Paints the paint box red and counts resizes.
class RedPainter : public TZeichenfensterHandler {
public:
    void PaintBoxPaint(TPaintBox& box) override {
        box.Canvas().Brush = {Rgb(255, 0, 0), TBrushStyle::Solid};
        box.Canvas().FillRect({0, 0, box.Width(), box.Height()});
    }
    void FormResize() override { ++resizes; }
    void FormClose() override {}
    void CopyPicture() override {}
    TPoint FromScreen(TPoint p) const override { return p; }
    int resizes = 0;
};

} // namespace

TEST(QtHeadlessForm, OpensAtTheTopRightOfTheVirtualScreen) {
    TQtHeadlessPlatform platform;
    EXPECT_EQ(platform.ScreenMetrics(), SingleScreen(1920, 1080));
    auto form = platform.CreateZeichenfensterForm();
    EXPECT_EQ(form->Width(), 447);
    EXPECT_EQ(form->Height(), 384);
    EXPECT_EQ(form->PaintBox().Width(), 447); // no frame: outer size is the client size
    EXPECT_EQ(form->PaintBox().Height(), 384);
    EXPECT_EQ(form->Left(), 1920 - 447);
    EXPECT_EQ(form->Top(), 0);
    EXPECT_EQ(form->Caption(), "Zeichenfenster");
    EXPECT_FALSE(form->Visible());
}

TEST(QtHeadlessForm, PaintBoxKeepsItsPictureAndFollowsTheSize) {
    TQtHeadlessPlatform platform;
    auto form = platform.CreateZeichenfensterForm();
    RedPainter painter;
    form->SetHandler(&painter);
    form->Invalidate();
    auto& box = static_cast<TQtBitmapPaintBox&>(form->PaintBox());
    EXPECT_EQ(box.Picture().Pixel(446, 383), Rgb(255, 0, 0));
    form->SetWidth(200);
    form->SetHeight(100);
    EXPECT_EQ(painter.resizes, 2);
    EXPECT_EQ(box.Width(), 200);
    EXPECT_EQ(box.Height(), 100);
    form->PaintingEnabled = false;
    box.Canvas().SetPixel(0, 0, kBlack);
    box.Repaint();
    EXPECT_EQ(box.Picture().Pixel(0, 0), kBlack); // a disabled paint leaves the box as it was
}

TEST(QtHeadlessForm, ClampingAndMovingOnTheVirtualWorkArea) {
    TQtHeadlessPlatform platform;
    auto form = platform.CreateZeichenfensterForm();
    const TScreenMetrics screen = form->ScreenMetrics();
    EXPECT_EQ(ClampToScreen({-5, 2000, 5, 5000}, screen), (TWindowBounds{0, 1070, 10, 1080}));
    form->MoveWindowBy(-10000, 0);
    EXPECT_EQ(form->Left(), 1473);
    form->MoveWindowBy(437, 10);
    EXPECT_EQ(form->Left(), 1910);
    EXPECT_EQ(form->Top(), 10);
    form->MoveWindowBy(1, 1060);
    EXPECT_EQ(form->Left(), 1910);
    EXPECT_EQ(form->Top(), 1070);
}
