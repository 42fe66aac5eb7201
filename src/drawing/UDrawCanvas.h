#pragma once
// The drawing surface of one drawing window: the figures added to the window, painted into an
// off-screen back buffer over the background, grid and axes, then copied to the paint box in one
// go. It converts between the language's coordinates (origin in the middle, y upwards, one unit a
// pixel) and pixels, keeps the pixels the turtles' sensors compare with, and records the same
// paint as a vector picture for the clipboard.

#include "drawing/UBitmap.h"
#include "drawing/UCanvas.h"
#include "drawing/UPaintBox.h"
#include "drawing/UVectorPicture.h"
#include "runtime/UObjekt.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace qor {

class TDrawCanvas;
class TPlatform;
class TSurfaceFigure;

// Turtles (this class id) are kept in a list of their own: they are drawn last and read the
// picture before that.
inline constexpr std::int32_t kTurtleClassId = 62;

// Something besides a surface that keeps figures it does not own (a group keeps the figures it
// swallowed). It hears of a figure's end so that it lets go of it.
class TFigureKeeper {
public:
    // Runs in the figure's destructor: only the figure's address still means anything.
    virtual void FigureDestroyed(const TSurfaceFigure& figure) = 0;

protected:
    ~TFigureKeeper() = default;
};

// A language object as a surface keeps it. The surface does not own it; the two know each other,
// so that a figure destroyed while still on a surface (a local of a user method added to a global
// window) leaves that surface, and a surface destroyed first leaves its figures.
class TSurfaceFigure : public TObjekt {
public:
    ~TSurfaceFigure() override;

    // The sensor probe: runs while the surface paints, after the figures are drawn and before any
    // turtle is. Only turtles read the picture here.
    virtual void Probe(TDrawCanvas& surface);

    // The surfaces this figure was added to, oldest first.
    std::span<TDrawCanvas* const> Surfaces() const { return surfaces_; }

    // A keeper is told once when this figure is destroyed; adding it again changes nothing.
    void AddKeeper(TFigureKeeper& keeper);
    void RemoveKeeper(TFigureKeeper& keeper);
    std::span<TFigureKeeper* const> Keepers() const { return keepers_; }

protected:
    TSurfaceFigure(std::string_view name, TObjekt* owner) : TObjekt(name, owner) {}

private:
    friend class TDrawCanvas;
    std::vector<TDrawCanvas*> surfaces_;  // not owned
    std::vector<TFigureKeeper*> keepers_; // not owned
};

class TDrawCanvas {
public:
    static constexpr TColor kInitialBackground = 0x808081;
    static constexpr TColor kInitialGridColour = 0xC0C0C1;

    // A back buffer of the paint box's size now; the origin stays at (0, 0) until Resize.
    TDrawCanvas(TPaintBox& paintBox, TPlatform& platform);
    TDrawCanvas(const TDrawCanvas&) = delete;
    TDrawCanvas& operator=(const TDrawCanvas&) = delete;
    // Lets go of every figure; the figures themselves stay.
    ~TDrawCanvas();

    TColor Background = kInitialBackground;
    TColor GridColour = kInitialGridColour;
    bool GridVisible = false;
    // Distance of the grid lines in pixels; 0 or less draws the axes only.
    std::int32_t GridSpacing = 0;

    // A turtle goes to Turtles, anything else to Figures; a figure already there is not added again.
    void AddFigure(TSurfaceFigure& figure);
    std::span<TSurfaceFigure* const> Figures() const { return figures_; }
    std::span<TSurfaceFigure* const> Turtles() const { return turtles_; }

    // The back buffer takes the paint box's size; the origin moves to its middle (halves to even).
    void Resize();
    std::int32_t OriginX() const { return originX_; }
    std::int32_t OriginY() const { return originY_; }

    // Language coordinates to pixels: round(x) + OriginX and OriginY - round(y), halves to even.
    // TNumericFault(RangeError) when the rounded value or the pixel does not fit in 32 bits.
    std::int32_t ToScreenX(double x) const;
    std::int32_t ToScreenY(double y) const;
    // A pixel in the language's coordinates.
    std::int32_t FromScreenX(std::int32_t px) const;
    std::int32_t FromScreenY(std::int32_t py) const;

    // Where figures draw: the back buffer's canvas, or the recorder's while a picture is recorded.
    TCanvas& Canvas() const { return *canvas_; }
    TBitmap& BackBuffer() const { return *backBuffer_; }
    TPaintBox& PaintBox() const { return paintBox_; }

    // Read back in the last paint into the back buffer: the pixel at (0, 0) after the background,
    // and the pixel at (OriginX, 0) after the axes of a paint with the grid on (black until then).
    TColor BackgroundPixel() const { return backgroundPixel_; }
    TColor AxisPixel() const { return axisPixel_; }

    // Background, grid and axes, the figures, the turtles' probes, the turtles last to first; then
    // the back buffer onto the paint box. A figure's fault (TNumericFault) ends the paint and passes on.
    void Paint();
    // The same paint recorded as a vector picture of the back buffer's size; the paint box, the read
    // back pixels and the turtles' sensors stay as the last real paint left them.
    TVectorPicture RecordPicture();
    // RecordPicture onto the platform's clipboard.
    void CopyToClipboard();

private:
    void PaintBackground();
    void PaintGrid();
    void PaintFigures();
    bool PaintingBackBuffer() const { return canvas_ == &backBuffer_->Canvas(); }
    void Forget(TSurfaceFigure& figure);

    TPaintBox& paintBox_;
    TPlatform& platform_;
    std::unique_ptr<TBitmap> backBuffer_;
    TCanvas* canvas_;
    std::vector<TSurfaceFigure*> figures_; // not owned
    std::vector<TSurfaceFigure*> turtles_; // not owned
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    TColor backgroundPixel_ = kBlack;
    TColor axisPixel_ = kBlack;

    friend class TSurfaceFigure;
};

} // namespace qor
