#include "drawing/UDrawCanvas.h"

#include "base/UNumericFault.h"
#include "base/URounding.h"
#include "drawing/UPlatform.h"

#include <algorithm>
#include <utility>

namespace qor {

namespace {

std::int32_t NarrowPixel(std::int64_t pixel) {
    if (pixel < INT32_MIN || pixel > INT32_MAX) throw TNumericFault(TFaultKind::RangeError);
    return static_cast<std::int32_t>(pixel);
}

std::int32_t HalfToEven(std::int32_t extent) {
    return static_cast<std::int32_t>(RoundHalfEven(extent / 2.0));
}

// How many grid lines lie on each side of the origin along an axis (the origin's line is number 0).
std::int32_t GridLineCount(std::int32_t origin, std::int32_t spacing) {
    return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(origin) / spacing));
}

// Lines outside the picture are drawn and clipped by the canvas. The outermost grid line lies at most
// half a spacing beyond the picture, so every coordinate fits.
void Line(TCanvas& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    canvas.MoveTo(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
    canvas.LineTo(static_cast<std::int32_t>(x2), static_cast<std::int32_t>(y2));
}

// Puts the figure canvas back even when a figure's fault ends the recorded paint.
class TCanvasSwap {
public:
    TCanvasSwap(TCanvas*& slot, TCanvas& temporary) : slot_(slot), saved_(slot) { slot_ = &temporary; }
    TCanvasSwap(const TCanvasSwap&) = delete;
    TCanvasSwap& operator=(const TCanvasSwap&) = delete;
    ~TCanvasSwap() { slot_ = saved_; }

private:
    TCanvas*& slot_;
    TCanvas* saved_;
};

} // namespace

TSurfaceFigure::~TSurfaceFigure() {
    for (TDrawCanvas* surface : surfaces_)
        surface->Forget(*this);
    for (TFigureKeeper* keeper : std::exchange(keepers_, {}))
        keeper->FigureDestroyed(*this);
}

void TSurfaceFigure::AddKeeper(TFigureKeeper& keeper) {
    if (std::find(keepers_.begin(), keepers_.end(), &keeper) == keepers_.end()) keepers_.push_back(&keeper);
}

void TSurfaceFigure::RemoveKeeper(TFigureKeeper& keeper) {
    std::erase(keepers_, &keeper);
}

void TSurfaceFigure::Probe(TDrawCanvas&) {}

TDrawCanvas::TDrawCanvas(TPaintBox& paintBox, TPlatform& platform)
    : paintBox_(paintBox), platform_(platform),
      backBuffer_(platform.CreateBitmap(paintBox.Width(), paintBox.Height())),
      canvas_(&backBuffer_->Canvas()) {}

TDrawCanvas::~TDrawCanvas() {
    for (auto* list : {&figures_, &turtles_})
        for (TSurfaceFigure* figure : *list)
            std::erase(figure->surfaces_, this);
}

void TDrawCanvas::AddFigure(TSurfaceFigure& figure) {
    auto& list = figure.ClassId() == kTurtleClassId ? turtles_ : figures_;
    if (std::find(list.begin(), list.end(), &figure) != list.end()) return;
    list.push_back(&figure);
    figure.surfaces_.push_back(this);
}

void TDrawCanvas::Forget(TSurfaceFigure& figure) {
    std::erase(figures_, &figure);
    std::erase(turtles_, &figure);
}

void TDrawCanvas::Resize() {
    backBuffer_->SetSize(paintBox_.Width(), paintBox_.Height());
    originX_ = HalfToEven(paintBox_.Width());
    originY_ = HalfToEven(paintBox_.Height());
}

std::int32_t TDrawCanvas::ToScreenX(double x) const {
    return NarrowPixel(std::int64_t{RoundToInt32(x)} + originX_);
}

std::int32_t TDrawCanvas::ToScreenY(double y) const {
    return NarrowPixel(std::int64_t{originY_} - RoundToInt32(y));
}

std::int32_t TDrawCanvas::FromScreenX(std::int32_t px) const {
    return NarrowPixel(std::int64_t{px} - originX_);
}

std::int32_t TDrawCanvas::FromScreenY(std::int32_t py) const {
    return NarrowPixel(std::int64_t{originY_} - py);
}

void TDrawCanvas::PaintBackground() {
    TCanvas& canvas = Canvas();
    canvas.Brush = {Background, TBrushStyle::Solid};
    canvas.Pen = {Background, 1, TPenStyle::Solid, TPenMode::Copy};
    canvas.Rectangle({0, 0, paintBox_.Width() + 1, paintBox_.Height() + 1});
    if (PaintingBackBuffer()) backgroundPixel_ = canvas.GetPixel(0, 0);
    canvas.Pen.Color = kBlack;
}

void TDrawCanvas::PaintGrid() {
    TCanvas& canvas = Canvas();
    const std::int64_t width = backBuffer_->Width();
    const std::int64_t height = backBuffer_->Height();
    canvas.Pen.Color = GridColour;
    if (GridSpacing > 0) {
        for (std::int64_t k = 0; k <= GridLineCount(originX_, GridSpacing); ++k) {
            Line(canvas, originX_ + k * GridSpacing, 0, originX_ + k * GridSpacing, height);
            Line(canvas, originX_ - k * GridSpacing, 0, originX_ - k * GridSpacing, height);
        }
        for (std::int64_t k = 0; k <= GridLineCount(originY_, GridSpacing); ++k) {
            Line(canvas, 0, originY_ + k * GridSpacing, width, originY_ + k * GridSpacing);
            Line(canvas, 0, originY_ - k * GridSpacing, width, originY_ - k * GridSpacing);
        }
    }
    canvas.Pen.Width = 3;
    Line(canvas, originX_, 0, originX_, height);
    Line(canvas, 0, originY_, width, originY_);
    canvas.Pen.Width = 1;
    if (PaintingBackBuffer()) axisPixel_ = canvas.GetPixel(originX_, 0);
}

void TDrawCanvas::PaintFigures() {
    for (TSurfaceFigure* figure : figures_)
        figure->Draw(*this);
    // The probes see the figures but none of the turtles of this surface; the recorded picture has
    // no pixels to probe.
    if (PaintingBackBuffer())
        for (TSurfaceFigure* turtle : turtles_)
            turtle->Probe(*this);
    // The turtle added first ends up on top.
    for (auto turtle = turtles_.rbegin(); turtle != turtles_.rend(); ++turtle)
        (*turtle)->Draw(*this);
}

void TDrawCanvas::Paint() {
    PaintBackground();
    if (GridVisible) PaintGrid();
    PaintFigures();
    if (PaintingBackBuffer()) paintBox_.Canvas().Draw(0, 0, *backBuffer_);
}

TVectorPicture TDrawCanvas::RecordPicture() {
    auto recorder = platform_.CreatePictureRecorder(backBuffer_->Width(), backBuffer_->Height());
    {
        TCanvasSwap swap(canvas_, recorder->Canvas());
        Paint();
    }
    return recorder->Finish();
}

void TDrawCanvas::CopyToClipboard() {
    platform_.SetClipboardPicture(RecordPicture());
}

} // namespace qor
