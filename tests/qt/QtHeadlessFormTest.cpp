// The headless drawing window on its virtual screen.
#include "qt/UQtHeadlessForm.h"
#include "qt/UQtPlatform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Works like the drawing surface: one paint routine draws a red picture with a black frame on any
// canvas; a window paint draws it into a back buffer and copies that onto the paint box, a copy
// records it as a vector picture.
class RedPainter : public TZeichenfensterHandler {
public:
    explicit RedPainter(TPlatform& platform, TZeichenfensterForm& form)
        : platform_(platform), form_(form), backBuffer_(platform.CreateBitmap(0, 0)) {
        // After this the form can call back into the painter, so the back buffer already has to
        // exist; the initialiser list created it.
        form.SetHandler(this);
        // Gives the back buffer, created as 0 by 0, the size of the paint box.
        FormResize();
        // The call above is set-up; only size changes made by the test are to be counted.
        resizes = 0;
    }

    // The picture is finished in the back buffer before one copy brings it into the box at the top
    // left.
    void PaintBoxPaint(TPaintBox& box) override {
        Paint(backBuffer_->Canvas());
        box.Canvas().Draw(0, 0, *backBuffer_);
    }
    void FormResize() override {
        ++resizes;
        backBuffer_->SetSize(form_.PaintBox().Width(), form_.PaintBox().Height());
    }
    void FormClose() override {}
    // Draws the picture afresh through Paint at the size of the back buffer, so the clipboard gets
    // shapes rather than copied pixels.
    void CopyPicture() override {
        auto recorder = platform_.CreatePictureRecorder(backBuffer_->Width(), backBuffer_->Height());
        Paint(recorder->Canvas());
        platform_.SetClipboardPicture(recorder->Finish());
    }
    TPoint FromScreen(TPoint p) const override { return p; }
    int resizes = 0;

private:
    // Sets brush and pen itself because the canvas may be a fresh recorder. The rectangle spans
    // the whole back buffer, so at 200 by 100 the last frame pixel is (199, 99).
    void Paint(TCanvas& canvas) {
        canvas.Brush = {Rgb(255, 0, 0), TBrushStyle::Solid};
        canvas.Pen = {kBlack, 1};
        canvas.Rectangle({0, 0, backBuffer_->Width(), backBuffer_->Height()});
    }

    TPlatform& platform_;
    TZeichenfensterForm& form_;
    std::unique_ptr<TBitmap> backBuffer_;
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

TEST(QtHeadlessForm, PaintsThroughABackBufferAndFollowsTheSize) {
    TQtHeadlessPlatform platform;
    auto form = platform.CreateZeichenfensterForm();
    RedPainter painter(platform, *form);
    form->Invalidate();
    auto& box = static_cast<TQtBitmapPaintBox&>(form->PaintBox());
    // The last pixel of 447 by 384 belongs to the black frame, the one diagonally before it to the
    // red fill.
    EXPECT_EQ(box.Picture().Pixel(446, 383), kBlack);
    EXPECT_EQ(box.Picture().Pixel(445, 382), Rgb(255, 0, 0));
    form->SetWidth(200);
    form->SetHeight(100);
    // One call for each of the two setters.
    EXPECT_EQ(painter.resizes, 2);
    EXPECT_EQ(box.Width(), 200);
    EXPECT_EQ(box.Height(), 100);
    form->Invalidate();
    EXPECT_EQ(box.Picture().Pixel(199, 99), kBlack);

    form->KopierenDrucken1Click();
    const QByteArray svg = QGuiApplication::clipboard()->mimeData()->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("fill=\"#ff0000\""));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 200 100\""));
    form->PaintingEnabled = false;
    box.Canvas().SetPixel(0, 0, kBlack);
    box.Repaint();
    EXPECT_EQ(box.Picture().Pixel(0, 0), kBlack); // a disabled paint leaves the box as it was
}

TEST(QtHeadlessForm, ClampingAndMovingOnTheVirtualWorkArea) {
    TQtHeadlessPlatform platform;
    auto form = platform.CreateZeichenfensterForm();
    const TScreenMetrics screen = form->ScreenMetrics();
    // -5 is raised to 0, 2000 lowered to 1070 so that ten pixels stay on the screen of 1080, 5
    // raised to the minimum of 10, and 5000 cut to 1080.
    EXPECT_EQ(ClampToScreen({-5, 2000, 5, 5000}, screen), (TWindowBounds{0, 1070, 10, 1080}));
    form->MoveWindowBy(-10000, 0);
    // A move that leaves the allowed range is dropped, not shortened: the form stays at 1920 - 447
    // = 1473 and does not go to 0.
    EXPECT_EQ(form->Left(), 1473);
    // 1473 + 437 = 1910 is the last allowed position, ten pixels before the right edge.
    form->MoveWindowBy(437, 10);
    EXPECT_EQ(form->Left(), 1910);
    EXPECT_EQ(form->Top(), 10);
    // The axes are judged separately: 1911 is too far right and leaves Left as it was, while Top
    // still moves from 10 to 1070.
    form->MoveWindowBy(1, 1060);
    EXPECT_EQ(form->Left(), 1910);
    EXPECT_EQ(form->Top(), 1070);
}
