#pragma once
// The drawing window without a desktop: a window on a virtual screen whose outer size is its client
// size and whose paint box is a bitmap. The command line's runs and the tests use it; its pixels
// come from the same canvas as those of a window on screen.

#include "drawing/UVirtualZeichenfensterForm.h"
#include "qt/UQtBitmap.h"

namespace qor {

// A paint box that keeps its picture in a bitmap of its size.
class TQtBitmapPaintBox : public TPaintBox {
public:
    TQtBitmapPaintBox(TZeichenfensterForm& form, std::int32_t width, std::int32_t height)
        : form_(form), picture_(width, height) {}

    std::int32_t Width() const override { return picture_.Width(); }
    std::int32_t Height() const override { return picture_.Height(); }
    TQtCanvas& Canvas() override { return picture_.Canvas(); }
    void Repaint() override { form_.PbPaint(); }
    const TBitmap* KeptPicture() const override { return &picture_; }

    TQtBitmap& Picture() { return picture_; }

private:
    TZeichenfensterForm& form_;
    TQtBitmap picture_;
};

class TQtHeadlessZeichenfensterForm : public TVirtualZeichenfensterForm {
public:
    explicit TQtHeadlessZeichenfensterForm(const TScreenMetrics& screen);

    // No event loop to wait for: paints at once.
    void Invalidate() override { paintBox_.Repaint(); }
    TQtBitmapPaintBox& PaintBox() override { return paintBox_; }
    TScreenMetrics ScreenMetrics() const override { return screen_; }

protected:
    void ResizePaintBox(std::int32_t width, std::int32_t height) override {
        paintBox_.Picture().SetSize(width, height);
    }

private:
    TScreenMetrics screen_;
    TQtBitmapPaintBox paintBox_;
};

} // namespace qor
