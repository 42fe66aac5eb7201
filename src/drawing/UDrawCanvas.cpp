/*
 * Paints figures and turtles into an off-screen bitmap, either in full (Paint) or piecemeal from
 * cached layers (Update), and can run the drawing just for its faults and sensor readings
 * (Refresh). Figures draw through the canvas_ pointer, so redirecting it for a scope sends the
 * same figure code to a layer, a picture recorder or a dry canvas. The layers build on one
 * another: background and grid, then figures, then trails, and redrawing a lower one makes those
 * above it stale. A byte key written by the dry pass tells whether the figures changed. Figures
 * and surfaces point at each other, and whichever is destroyed first removes itself from the
 * other.
 */
#include "drawing/UDrawCanvas.h"

#include "base/UNumericFault.h"
#include "base/URounding.h"
#include "drawing/UPlatform.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace qor {

namespace {

// Callers do their sums in 64 bits and pass them here, so a pixel out of range raises RangeError
// instead of wrapping around.
std::int32_t NarrowPixel(std::int64_t pixel) {
    if (pixel < INT32_MIN || pixel > INT32_MAX) throw TNumericFault(TFaultKind::RangeError);
    return static_cast<std::int32_t>(pixel);
}

std::int32_t HalfToEven(std::int32_t extent) {
    // Dividing by 2.0 keeps the half for the rounding to decide: 401 gives 200.5 and so 200, 403
    // gives 201.5 and so 202.
    return static_cast<std::int32_t>(RoundHalfEven(extent / 2.0));
}

// How many grid lines lie on each side of the origin along an axis (the origin's line is number 0).
std::int32_t GridLineCount(std::int32_t origin, std::int32_t spacing) {
    // With origin 350 and spacing 100 this is 3.5, rounded to 4, so the last line falls at 750,
    // half a spacing beyond a picture 700 wide. The spacing must not be zero; PaintGrid calls this
    // for positive spacings.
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
    // saved_ copies the slot before the body overwrites it. The temporary canvas must outlive this
    // object, and nested swaps unwind in reverse order, each restoring what it found.
    TCanvasSwap(TCanvas*& slot, TCanvas& temporary) : slot_(slot), saved_(slot) { slot_ = &temporary; }
    TCanvasSwap(const TCanvasSwap&) = delete;
    TCanvasSwap& operator=(const TCanvasSwap&) = delete;
    ~TCanvasSwap() { slot_ = saved_; }

private:
    TCanvas*& slot_;
    TCanvas* saved_;
};

// The canvas of the dry pass: draws nothing, reads no pixel, measures text like the canvas it stands
// in for, and writes down each call with the state it uses when given a key. With a key it also
// gathers the pixels the calls could touch, conservatively (TDrawCanvas::TArea).
class TKeyCanvas : public TCanvas {
public:
    TKeyCanvas(TCanvas& measure, std::string* key) : measure_(measure), key_(key) {}
    // Starts a new pass: the area collected so far is dropped, so Area() has to be read before the
    // canvas is handed out again.
    void WriteTo(std::string* key) {
        key_ = key;
        area_ = {};
    }
    const TDrawCanvas::TArea& Area() const { return area_; }
    // Gives the measuring canvas its font back, if a measurement borrowed it.
    void ReturnFont() {
        // The exchange empties saved_, so a second call does nothing and the next measurement
        // saves the font afresh.
        if (saved_) measure_.Font = *std::exchange(saved_, std::nullopt);
    }

    void Rectangle(const TRect& r) override { NoteRect('R', r); }
    void Ellipse(const TRect& r) override { NoteRect('E', r); }
    void Polygon(const std::vector<TPoint>& points) override { NotePoints('P', points); }
    void Polyline(const std::vector<TPoint>& points) override { NotePoints('L', points); }
    void FillRect(const TRect& r) override { NoteRect('F', r); }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        Note('T', {x, y});
        if (!key_) return;
        // The zero byte marks where the text stops, so the bytes of the next call do not run into
        // it.
        key_->append(text).push_back('\0');
        // A glyph may reach a little beyond its box (italics, overhangs): a line's height around it.
        const std::int64_t height = TextHeight(text);
        // For text at (10, 20) that is 30 wide and 12 high, this covers -2 to 52 across and 8 to
        // 44 down.
        Cover(x - height, y - height, std::int64_t{x} + TextWidth(text) + height, y + 2 * height);
    }
    std::int32_t TextWidth(std::string_view text) override { return Measured().TextWidth(text); }
    std::int32_t TextHeight(std::string_view text) override { return Measured().TextHeight(text); }
    // There are no pixels behind this canvas, so a figure that reads one during a dry pass gets
    // this fixed value, not the picture's colour.
    TColor GetPixel(std::int32_t, std::int32_t) override { return kInvalidColor; }
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override {
        Note('S', {x, y, static_cast<std::int32_t>(color)});
        CoverPoints({{x, y}});
    }
    void Draw(std::int32_t x, std::int32_t y, const TBitmap& source) override {
        // A bitmap's pixels are no part of the key: such a call never compares equal.
        Note('D', {x, y, source.Width(), source.Height()});
        if (!key_) return;
        // The counter is shared by all key canvases and is not reset between passes, so drawing
        // the same bitmap twice still gives two different keys and forces a redraw.
        key_->append(std::to_string(++unique_));
        Cover(x, y, std::int64_t{x} + source.Width(), std::int64_t{y} + source.Height());
    }

protected:
    void DrawLine(TPoint from, TPoint to) override {
        Note('-', {from.X, from.Y, to.X, to.Y});
        CoverPoints({from, to});
    }

private:
    TCanvas& Measured() {
        // Saves the measuring canvas's font on the first measurement of a pass only; later ones
        // would save a font this method itself put there. The current font is copied over each
        // time because text size depends on it.
        if (!saved_) saved_ = measure_.Font;
        measure_.Font = Font;
        return measure_;
    }
    template <class T> void Put(const T& value) {
        // Appends the value's raw bytes, which suits plain numbers, enums and the like. Strings
        // must be appended as text instead, since their own bytes may hold a pointer rather than
        // the characters.
        key_->append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void NoteState() {
        Put(Pen.Color), Put(Pen.Width), Put(Pen.Style), Put(Pen.Mode);
        Put(Brush.Color), Put(Brush.Style);
        key_->append(Font.Name).push_back('\0');
        Put(Font.Size), Put(Font.Style), Put(Font.Color);
    }
    void Note(char op, std::initializer_list<std::int32_t> args) {
        if (!key_) return;
        key_->push_back(op);
        for (const std::int32_t arg : args)
            Put(arg);
        NoteState();
    }
    void NoteRect(char op, const TRect& r) {
        Note(op, {r.Left, r.Top, r.Right, r.Bottom});
        // Two opposite corners are enough, because Cover grows one box around both, whichever
        // order they come in.
        CoverPoints({{r.Left, r.Top}, {r.Right, r.Bottom}});
    }
    void NotePoints(char op, const std::vector<TPoint>& points) {
        if (!key_) return;
        key_->push_back(op);
        // The count comes before the points so that the key shows where the list ends and the
        // state begins.
        Put(points.size());
        for (const TPoint& p : points)
            Put(p.X), Put(p.Y);
        NoteState();
        for (const TPoint& p : points)
            CoverPoints({p});
    }
    // The points with as much room around them as the pen can reach.
    void CoverPoints(std::initializer_list<TPoint> points) {
        if (!key_) return;
        // A pen of width 3 reaches 5 pixels, so a point at 10 covers 5 up to but not including 16.
        // Widths below 1 count as 1. The 64-bit reach also keeps the sums at the edge of the
        // 32-bit range from overflowing.
        const std::int64_t reach = std::int64_t{std::max(Pen.Width, 1)} + 2;
        for (const TPoint& p : points)
            Cover(p.X - reach, p.Y - reach, p.X + reach + 1, p.Y + reach + 1);
    }
    void Cover(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        // An empty area is replaced, not merged: merging a first box of 100 to 110 with the
        // initial zeros would stretch it to 0 to 110 and make probes look affected when they are
        // not.
        if (area_.Empty()) {
            area_ = {left, top, right, bottom};
            return;
        }
        area_.Left = std::min(area_.Left, left);
        area_.Top = std::min(area_.Top, top);
        area_.Right = std::max(area_.Right, right);
        area_.Bottom = std::max(area_.Bottom, bottom);
    }

    TCanvas& measure_;
    std::string* key_;
    TDrawCanvas::TArea area_;
    std::optional<TFont> saved_;
    inline static std::uint64_t unique_ = 0;
};

} // namespace

// Forget changes the surface's lists but not surfaces_, so the first loop is not disturbed. The
// keepers are moved out before they are told, so a keeper that calls RemoveKeeper from
// FigureDestroyed does not alter the list being walked.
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

bool TSurfaceFigure::ProbeReads(TDrawCanvas&, const TRect&) {
    return true;
}

void TSurfaceFigure::DrawTrail(TDrawCanvas& surface, std::size_t from) {
    if (from == 0) Draw(surface);
}

void TSurfaceFigure::CheckPixels(TDrawCanvas& surface) {
    Draw(surface);
}

// canvas_ is initialised from backBuffer_, which works because the class declares backBuffer_
// first; keep that order of members.
TDrawCanvas::TDrawCanvas(TPaintBox& paintBox, TPlatform& platform)
    : paintBox_(paintBox), platform_(platform),
      backBuffer_(platform.CreateBitmap(paintBox.Width(), paintBox.Height())),
      canvas_(&backBuffer_->Canvas()) {}

// Removes this surface from each figure's list, otherwise a figure destroyed later would call
// Forget on a surface that is gone.
TDrawCanvas::~TDrawCanvas() {
    for (auto* list : {&figures_, &turtles_})
        for (TSurfaceFigure* figure : *list)
            std::erase(figure->surfaces_, this);
}

void TDrawCanvas::AddFigure(TSurfaceFigure& figure) {
    auto& list = figure.ClassId() == kTurtleClassId ? turtles_ : figures_;
    if (std::find(list.begin(), list.end(), &figure) != list.end()) return;
    list.push_back(&figure);
    // The link back lets the figure's destructor find this surface. It is added after the
    // duplicate check, so it stays one entry per surface.
    figure.surfaces_.push_back(this);
}

void TDrawCanvas::Forget(TSurfaceFigure& figure) {
    std::erase(figures_, &figure);
    std::erase(turtles_, &figure);
}

void TDrawCanvas::Resize() {
    // Taken before anything moves, so that the probe record hears of a resize only when a size or
    // the origin really changed. The first call usually changes the origin, which starts at (0,
    // 0).
    const TProbeGeometry before = Geometry();
    backBuffer_->SetSize(paintBox_.Width(), paintBox_.Height());
    originX_ = HalfToEven(paintBox_.Width());
    originY_ = HalfToEven(paintBox_.Height());
    ForgetLayers();
    if (probes_ && Geometry() != before) probes_->SurfaceResized();
}

void TDrawCanvas::UseProbeRecord(TProbeRecord& record) {
    probes_ = &record;
    // The number identifies this surface in the record and goes along with each Store and Recorded
    // call.
    probeSurface_ = record.AttachSurface();
}

TProbeGeometry TDrawCanvas::Geometry() const {
    return {paintBox_.Width(),     paintBox_.Height(), backBuffer_->Width(),
            backBuffer_->Height(), originX_,           originY_};
}

// Drops what is known about the layers but keeps their bitmaps, which Layer resizes when they are
// next needed. An absent staticKey_ equals no key, so the static layer is drawn again.
void TDrawCanvas::ForgetLayers() {
    staticKey_.reset();
    figureLayerValid_ = false;
    trailLayerValid_ = false;
    shown_ = TShown::Unknown;
    pictureChanged_ = true;
}

std::int32_t TDrawCanvas::ToScreenX(double x) const {
    // With the origin at 200, x = 2.5 rounds to 2 and gives pixel 202. The sum is made in 64 bits
    // and checked afterwards.
    return NarrowPixel(std::int64_t{RoundToInt32(x)} + originX_);
}

std::int32_t TDrawCanvas::ToScreenY(double y) const {
    // Subtracting turns the axis over: with the origin at 150, y = 10.4 rounds to 10 and gives
    // pixel 140.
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
    // The pen has the background's colour so that the rectangle's outline does not show.
    canvas.Pen = {Background, 1, TPenStyle::Solid, TPenMode::Copy};
    canvas.Rectangle({0, 0, paintBox_.Width() + 1, paintBox_.Height() + 1});
    // A recorder has no pixels to read, so the last real reading is kept. When UpdateStaticLayer
    // calls this method, the pixel comes from the static layer instead of the back buffer.
    if (!recording_) backgroundPixel_ = canvas.GetPixel(0, 0);
    canvas.Pen.Color = kBlack;
}

void TDrawCanvas::PaintGrid() {
    TCanvas& canvas = Canvas();
    const std::int64_t width = backBuffer_->Width();
    const std::int64_t height = backBuffer_->Height();
    canvas.Pen.Color = GridColour;
    if (GridSpacing > 0) {
        // With origin 200 and spacing 50 the count is 4, giving lines at 200 to 400 and at 200
        // down to 0. k is 64 bits wide, so the products are too.
        for (std::int64_t k = 0; k <= GridLineCount(originX_, GridSpacing); ++k) {
            Line(canvas, originX_ + k * GridSpacing, 0, originX_ + k * GridSpacing, height);
            Line(canvas, originX_ - k * GridSpacing, 0, originX_ - k * GridSpacing, height);
        }
        for (std::int64_t k = 0; k <= GridLineCount(originY_, GridSpacing); ++k) {
            Line(canvas, 0, originY_ + k * GridSpacing, width, originY_ + k * GridSpacing);
            Line(canvas, 0, originY_ - k * GridSpacing, width, originY_ - k * GridSpacing);
        }
    }
    // The axes go over the grid lines, three pixels wide. The width must return to 1 afterwards
    // because the figures inherit the pen.
    canvas.Pen.Width = 3;
    Line(canvas, originX_, 0, originX_, height);
    Line(canvas, 0, originY_, width, originY_);
    canvas.Pen.Width = 1;
    if (!recording_) axisPixel_ = canvas.GetPixel(originX_, 0);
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
    // While recording, the paint ends here: the paint box and the flags about the back buffer stay
    // untouched.
    if (!PaintingBackBuffer()) return;
    paintBox_.Canvas().Draw(0, 0, *backBuffer_);
    // Update's record of the back buffer no longer holds; the layers still do.
    shown_ = TShown::Unknown;
    pictureChanged_ = false;
}

TVectorPicture TDrawCanvas::RecordPicture() {
    // The recorder takes the back buffer's size, and the inner scope puts canvas_ back before
    // Finish is called. recording_ is cleared on both ways out, since left set it would stop later
    // paints from reading back their pixels.
    auto recorder = platform_.CreatePictureRecorder(backBuffer_->Width(), backBuffer_->Height());
    {
        TCanvasSwap swap(canvas_, recorder->Canvas());
        recording_ = true;
        try {
            Paint();
        } catch (...) {
            recording_ = false;
            throw;
        }
        recording_ = false;
    }
    return recorder->Finish();
}

void TDrawCanvas::CopyToClipboard() {
    platform_.SetClipboardPicture(RecordPicture());
}

// ---------------------------------------------------------------------------------------------
// Painting on demand

void TDrawCanvas::PrepareForFigures(TCanvas& canvas) const {
    // Must match the state PaintBackground and PaintGrid leave behind. A figure that sets no pen
    // or brush of its own would otherwise look different in a layer than in a full paint.
    canvas.Brush = {Background, TBrushStyle::Solid};
    canvas.Pen = {GridVisible ? GridColour : kBlack, 1, TPenStyle::Solid, TPenMode::Copy};
}

TDrawCanvas::TStaticKey TDrawCanvas::CurrentStaticKey() const {
    // The colours and grid settings are public fields that change without notice, so their values
    // are compared on each use.
    return {Background, GridColour, GridVisible, GridSpacing, Geometry()};
}

TCanvas& TDrawCanvas::DryCanvas(std::string* key) {
    if (!dryCanvas_) dryCanvas_ = std::make_unique<TKeyCanvas>(backBuffer_->Canvas(), nullptr);
    // The cast holds because dryCanvas_ is created here and nowhere else. Each call redirects the
    // key and clears the collected area.
    static_cast<TKeyCanvas&>(*dryCanvas_).WriteTo(key);
    return *dryCanvas_;
}

void TDrawCanvas::DryDrawFigures(std::string* key) {
    // Returns without touching the dry canvas, which may not exist yet or may hold the area of an
    // older pass; Refresh therefore checks for figures before it asks for the area.
    if (figures_.empty()) return;
    auto& dry = static_cast<TKeyCanvas&>(DryCanvas(key));
    PrepareForFigures(dry);
    // The font a figure inherits is part of what it draws; a dry pass without a key only checks.
    if (key) dry.Font = backBuffer_->Canvas().Font;
    // Returns the borrowed font on a fault as well. Without it the back buffer's canvas would keep
    // the font of the last measurement, and figures inheriting that font would draw differently.
    struct TGiveBack {
        TKeyCanvas& Canvas;
        ~TGiveBack() { Canvas.ReturnFont(); }
    } giveBack{dry};
    TCanvasSwap swap(canvas_, dry);
    for (TSurfaceFigure* figure : figures_)
        figure->Draw(*this);
}

// Gives a bitmap of the back buffer's size but promises nothing about its content, so callers
// repaint it whole.
TBitmap& TDrawCanvas::Layer(std::unique_ptr<TBitmap>& layer) {
    const std::int32_t width = backBuffer_->Width();
    const std::int32_t height = backBuffer_->Height();
    if (!layer)
        layer = platform_.CreateBitmap(width, height);
    else if (layer->Width() != width || layer->Height() != height)
        layer->SetSize(width, height);
    return *layer;
}

bool TDrawCanvas::UpdateStaticLayer() {
    const TStaticKey key = CurrentStaticKey();
    if (staticLayer_ && staticKey_ == key) return false;
    TBitmap& layer = Layer(staticLayer_);
    {
        TCanvasSwap swap(canvas_, layer.Canvas());
        PaintBackground();
        if (GridVisible) PaintGrid();
    }
    staticKey_ = key;
    // The figure layer starts as a copy of the static layer, so it is out of date now even if no
    // figure changed.
    figureLayerValid_ = false;
    return true;
}

void TDrawCanvas::UpdateFigureLayer(const std::string& key) {
    const bool staticChanged = UpdateStaticLayer();
    if (figureLayerValid_ && !staticChanged && key == figureKey_) return;
    TBitmap& layer = Layer(figureLayer_);
    // Both flags drop before drawing starts, so a figure's fault leaves the half-drawn layer
    // marked invalid. The trail layer goes too because it is painted over this one.
    figureLayerValid_ = false;
    trailLayerValid_ = false;
    layer.Canvas().Draw(0, 0, *staticLayer_);
    PrepareForFigures(layer.Canvas());
    {
        TCanvasSwap swap(canvas_, layer.Canvas());
        for (TSurfaceFigure* figure : figures_)
            figure->Draw(*this);
    }
    figureKey_ = key;
    figureLayerValid_ = true;
}

void TDrawCanvas::ProbeLayer(TBitmap& layer) {
    // Probes read through Canvas(), so the swap makes them see this layer, which has no turtles on
    // it, instead of the back buffer.
    TCanvasSwap swap(canvas_, layer.Canvas());
    for (TSurfaceFigure* turtle : turtles_)
        turtle->Probe(*this);
}

bool TDrawCanvas::ProbesOutside(const TArea& area) {
    if (area.Empty()) return true;
    // The area is kept in 64 bits but ProbeReads takes a 32-bit rectangle, so a bound of
    // 2147483650 becomes 2147483647 instead of wrapping to a negative number.
    const auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const TRect rect{clamp(area.Left), clamp(area.Top), clamp(area.Right), clamp(area.Bottom)};
    for (TSurfaceFigure* turtle : turtles_)
        if (turtle->ProbeReads(*this, rect)) return false;
    return true;
}

void TDrawCanvas::CheckTurtlePixels() {
    // Asking for the dry canvas clears its area, so this must come after Refresh has used the area
    // of the figures' pass.
    TCanvasSwap swap(canvas_, DryCanvas(nullptr));
    for (TSurfaceFigure* turtle : turtles_)
        turtle->CheckPixels(*this);
}

void TDrawCanvas::RefreshFromRecord(std::span<const std::uint8_t> readings) {
    // A computing refresh less the figures' dry pass, the figure layer and the probes. The dry pass
    // only raises faults and the recorded refresh had none (a failing refresh records nothing): the
    // same state draws the same way, so it would raise none now. BackgroundPixel and AxisPixel come
    // from the static layer; the turtles' own pixel checks still run.
    UpdateStaticLayer();
    // Reading i belongs to turtle i, the order in which Refresh stored them. Recorded was given
    // the number of turtles for this.
    for (std::size_t i = 0; i < turtles_.size(); ++i)
        turtles_[i]->SetProbeReadings(readings[i]);
    CheckTurtlePixels();
}

void TDrawCanvas::Refresh() {
    pictureChanged_ = true;
    refreshFailed_ = false;
    // Counted before anything can throw, so a refresh that fails uses up its number too and later
    // ones keep their place in the record.
    const std::uint64_t ordinal = refreshes_++;
    try {
        if (turtles_.empty()) {
            // Without turtles there is nothing to probe, so the figures run without a key, for
            // their faults alone, and an empty set of readings is stored.
            DryDrawFigures(nullptr);
            if (probes_) probes_->Store(probeSurface_, ordinal, Geometry(), {});
            return;
        }
        if (probes_)
            if (const auto readings = probes_->Recorded(probeSurface_, ordinal, Geometry(), turtles_.size()))
                return RefreshFromRecord(*readings);
        scratchKey_.clear();
        DryDrawFigures(&scratchKey_);
        if (!figures_.empty() && ProbesOutside(static_cast<const TKeyCanvas&>(*dryCanvas_).Area())) {
            // No figure reaches a pixel a probe reads: there the figure layer is the static layer.
            UpdateStaticLayer();
            ProbeLayer(*staticLayer_);
        } else {
            UpdateFigureLayer(scratchKey_);
            ProbeLayer(*figureLayer_);
        }
        CheckTurtlePixels();
        // Reached only if no figure, probe or pixel check raised a fault, so the readings stored
        // are those of a complete refresh.
        if (probes_) {
            readings_.clear();
            for (const TSurfaceFigure* turtle : turtles_)
                readings_.push_back(turtle->ProbeReadings());
            probes_->Store(probeSurface_, ordinal, Geometry(), readings_);
        }
    } catch (...) {
        refreshFailed_ = true;
        throw;
    }
}

void TDrawCanvas::Update() {
    scratchKey_.clear();
    DryDrawFigures(&scratchKey_);
    if (turtles_.empty()) {
        const bool staticChanged = UpdateStaticLayer();
        // The key alone does not suffice: figureKey_ may describe the figure layer, and the back
        // buffer may hold turtles or a full paint, so shown_ has to confirm what is there.
        if (staticChanged || shown_ != TShown::Figures || scratchKey_ != figureKey_) {
            // The figure layer is not kept without turtles: the figures go straight to the back buffer.
            figureLayerValid_ = false;
            // Stays Unknown if a figure raises a fault below, which makes the next Update draw
            // from the start.
            shown_ = TShown::Unknown;
            TCanvas& canvas = backBuffer_->Canvas();
            canvas.Draw(0, 0, *staticLayer_);
            PrepareForFigures(canvas);
            for (TSurfaceFigure* figure : figures_)
                figure->Draw(*this);
            figureKey_ = scratchKey_;
            shown_ = TShown::Figures;
        }
    } else {
        UpdateFigureLayer(scratchKey_);
        ProbeLayer(*figureLayer_);
        try {
            ComposeTurtles();
        } catch (...) {
            trailLayerValid_ = false;
            shown_ = TShown::Unknown;
            throw;
        }
    }
    // A fault leaves before this line, so the picture still counts as changed and can be tried
    // again.
    pictureChanged_ = false;
}

// Brings the back buffer up to date with the turtles, over a figure layer that must already be
// current. If nothing but the front turtle changed, and its trail at most grew, it adds to the old
// picture; otherwise it rebuilds the trail layer and copies it over.
void TDrawCanvas::ComposeTurtles() {
    std::vector<TSurfaceFigure::TTrailKey> keys;
    keys.reserve(turtles_.size());
    for (const TSurfaceFigure* turtle : turtles_)
        keys.push_back(turtle->TrailKey());
    TSurfaceFigure& top = *turtles_.front();
    const TSurfaceFigure::TTrailKey& now = keys.front();
    bool grown = trailLayerValid_ && shown_ == TShown::Composed && trailTurtles_ == turtles_;
    // The other turtles must match completely, heads included, because their heads are painted
    // into the trail layer and cannot be lifted out again.
    for (std::size_t i = 1; grown && i < keys.size(); ++i)
        grown = keys[i].Known && keys[i] == trailKeys_[i];
    if (grown) {
        const TSurfaceFigure::TTrailKey& before = trailKeys_.front();
        // Position, heading and HeadVisible may differ here, since this turtle's head is redrawn
        // each time. A shorter trail or a new Revision means that old segments are wrong and
        // forces a rebuild.
        grown = now.Known && before.Known && now.Revision == before.Revision &&
                now.Visible == before.Visible && now.Length >= before.Length;
    }
    TCanvas& back = backBuffer_->Canvas();
    // Cleared until the end, so a fault halfway through leaves neither the layer nor the back
    // buffer looking reusable.
    trailLayerValid_ = false;
    shown_ = TShown::Unknown;
    if (grown) {
        // The head's old place as the trails left it, then the new segments on both.
        back.DrawPart(headArea_, *trailLayer_);
        // If the trail had 40 segments and now has 43, drawing starts at index 40. With equal
        // lengths the turtle only turned or changed its head, and no segment is drawn.
        const std::size_t from = trailKeys_.front().Length;
        if (now.Length > from) {
            {
                // The segments go onto the layer as well as the back buffer, so that the layer can
                // restore the pixels under the head next time.
                TCanvasSwap swap(canvas_, trailLayer_->Canvas());
                top.DrawTrail(*this, from);
            }
            top.DrawTrail(*this, from);
        }
    } else {
        TBitmap& layer = Layer(trailLayer_);
        layer.Canvas().Draw(0, 0, *figureLayer_);
        {
            TCanvasSwap swap(canvas_, layer.Canvas());
            // The turtle added first ends up on top.
            for (std::size_t i = turtles_.size() - 1; i > 0; --i)
                turtles_[i]->Draw(*this);
            top.DrawTrail(*this, 0);
        }
        back.Draw(0, 0, layer);
    }
    // The head goes onto the back buffer alone, after all trails. Its area is remembered so that
    // the next call can erase it from the trail layer.
    top.DrawHead(*this);
    headArea_ = top.HeadArea(*this);
    trailTurtles_.assign(turtles_.begin(), turtles_.end());
    trailKeys_ = std::move(keys);
    trailLayerValid_ = true;
    shown_ = TShown::Composed;
}

} // namespace qor
