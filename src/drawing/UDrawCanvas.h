#pragma once
// The drawing surface of one drawing window: the figures added to the window, painted into an
// off-screen back buffer over the background, grid and axes, then copied to the paint box in one
// go. It converts between the language's coordinates (origin in the middle, y upwards, one unit a
// pixel) and pixels, keeps the pixels the turtles' sensors compare with, and records the same
// paint as a vector picture for the clipboard.

#include "drawing/UBitmap.h"
#include "drawing/UCanvas.h"
#include "drawing/UPaintBox.h"
#include "drawing/UProbeRecord.h"
#include "drawing/UVectorPicture.h"
#include "runtime/UObjekt.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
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
    // What the last probe read, in a few bits, and setting the sensors to such a reading again
    // (a replay that takes the readings a run recorded). Figures without sensors read nothing.
    virtual std::uint8_t ProbeReadings() const { return 0; }
    virtual void SetProbeReadings(std::uint8_t) {}
    // Whether the probe may read a pixel in the area (right and bottom excluded). The default says
    // yes; false only where certain, and never a fault.
    virtual bool ProbeReads(TDrawCanvas& surface, const TRect& area);

    // --- for figures of the turtle list, so that a surface can paint only what a turtle added ---
    // What the figure's picture depends on. Two equal known keys draw the same; a key that differs
    // only by a longer trail and the head (same Revision) draws the old trail plus the new
    // segments. The default key is unknown, which never matches.
    struct TTrailKey {
        bool Known = false;
        bool Visible = false;
        bool HeadVisible = false;
        double X = 0;
        double Y = 0;
        double Heading = 0;
        std::uint64_t Revision = 0; // changes whenever the trail changes other than by growing
        std::size_t Length = 0;
        friend bool operator==(const TTrailKey&, const TTrailKey&) = default;
    };
    virtual TTrailKey TrailKey() const { return {}; }
    // Draw is DrawTrail from 0, then DrawHead. DrawTrail(from) draws the trail's segments from that
    // index on; the default draws the whole figure for 0 and nothing else.
    virtual void DrawTrail(TDrawCanvas& surface, std::size_t from);
    virtual void DrawHead(TDrawCanvas&) {}
    // The pixels DrawHead may touch, an empty rectangle when it draws nothing.
    virtual TRect HeadArea(TDrawCanvas&) { return {}; }
    // Raises the fault (TNumericFault) that the probe and Draw would raise on this surface,
    // without drawing. The default draws on the surface's canvas, which the surface has made one
    // that keeps nothing.
    virtual void CheckPixels(TDrawCanvas& surface);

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
    // --- painting on demand: a run refreshes often, the picture is needed seldom ---
    // The refresh of a run that paints on demand: raises what Paint would raise and leaves the
    // turtles' sensors, BackgroundPixel and AxisPixel as Paint would leave them, but draws neither
    // the trails nor the turtles and leaves the back buffer and the paint box alone. Costs a dry
    // pass over the figures, and a redraw of them only while turtles are on the surface and
    // the figures changed.
    void Refresh();
    // The back buffer may lag behind the figures: set by Refresh and Resize, cleared by Paint and
    // Update. Cheap enough to ask every frame.
    bool PictureChanged() const { return pictureChanged_; }
    // Brings the back buffer to what Paint paints, pixel for pixel, as cheaply as the changes
    // allow: background, grid and axes are kept in a layer of their own and drawn only when they
    // change; the figures are drawn only when they changed; where only the turtle drawn last has
    // moved or turned, only its new segments and its head are drawn. The paint box is left alone.
    // A fault passes on like Paint's.
    void Update();
    // The last Refresh ended in a fault.
    bool RefreshFailed() const { return refreshFailed_; }
    // From now on Refresh records the probes' readings in the run's record, and takes them from
    // there while the record replays (see UProbeRecord.h). The record outlives the surface.
    void UseProbeRecord(TProbeRecord& record);
    TProbeGeometry Geometry() const;
    // While a vector picture is recorded; figures then draw every call they make.
    bool RecordingPicture() const { return recording_; }

    // The same paint recorded as a vector picture of the back buffer's size; the paint box, the read
    // back pixels and the turtles' sensors stay as the last real paint left them.
    TVectorPicture RecordPicture();
    // RecordPicture onto the platform's clipboard.
    void CopyToClipboard();

    // Pixels in 64 bits, right and bottom excluded: what a figure's calls may touch.
    struct TArea {
        std::int64_t Left = 0;
        std::int64_t Top = 0;
        std::int64_t Right = 0;
        std::int64_t Bottom = 0;
        bool Empty() const { return Right <= Left || Bottom <= Top; }
    };

private:
    // What the static layer shows.
    struct TStaticKey {
        TColor Background = 0;
        TColor GridColour = 0;
        bool GridVisible = false;
        std::int32_t GridSpacing = 0;
        TProbeGeometry Geometry;
        friend bool operator==(const TStaticKey&, const TStaticKey&) = default;
    };
    // What the back buffer shows, as far as Update knows.
    enum class TShown { Unknown, Figures, Composed };

    void PaintBackground();
    void PaintGrid();
    void PaintFigures();
    bool PaintingBackBuffer() const { return canvas_ == &backBuffer_->Canvas(); }
    void Forget(TSurfaceFigure& figure);

    // The canvas state background and grid leave for the figures.
    void PrepareForFigures(TCanvas& canvas) const;
    TStaticKey CurrentStaticKey() const;
    // A dry pass over the figures: raises their faults; with a key, writes down every drawing call
    // with its pen, brush and font, so that equal keys draw equal pixels.
    void DryDrawFigures(std::string* key);
    // The canvas of the dry pass, made once.
    TCanvas& DryCanvas(std::string* key);
    TBitmap& Layer(std::unique_ptr<TBitmap>& layer);
    // True when the static layer had to be drawn again.
    bool UpdateStaticLayer();
    // Static layer and figures in the figure layer, which the probes read.
    void UpdateFigureLayer(const std::string& key);
    void ProbeLayer(TBitmap& layer);
    // Whether no turtle's probe reads a pixel in the area the figures may touch.
    bool ProbesOutside(const TArea& area);
    void CheckTurtlePixels();
    // The rest of a refresh whose probes read what the record says.
    void RefreshFromRecord(std::span<const std::uint8_t> readings);
    void ComposeTurtles();
    void ForgetLayers();

    TPaintBox& paintBox_;
    TPlatform& platform_;
    std::unique_ptr<TBitmap> backBuffer_;
    TCanvas* canvas_;
    bool recording_ = false;
    std::vector<TSurfaceFigure*> figures_; // not owned
    std::vector<TSurfaceFigure*> turtles_; // not owned
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    TColor backgroundPixel_ = kBlack;
    TColor axisPixel_ = kBlack;

    std::unique_ptr<TCanvas> dryCanvas_;
    bool pictureChanged_ = true;
    bool refreshFailed_ = false;
    std::unique_ptr<TBitmap> staticLayer_;
    std::optional<TStaticKey> staticKey_;
    std::unique_ptr<TBitmap> figureLayer_;
    bool figureLayerValid_ = false;
    std::string figureKey_; // of the figure layer, or of the back buffer while it shows Figures
    std::string scratchKey_;
    // The turtles without the head of the one drawn last, over the figure layer.
    std::unique_ptr<TBitmap> trailLayer_;
    bool trailLayerValid_ = false;
    std::vector<TSurfaceFigure*> trailTurtles_;
    std::vector<TSurfaceFigure::TTrailKey> trailKeys_;
    TShown shown_ = TShown::Unknown;
    TRect headArea_;

    TProbeRecord* probes_ = nullptr; // not owned
    std::size_t probeSurface_ = 0;
    std::uint64_t refreshes_ = 0;
    std::vector<std::uint8_t> readings_;

    friend class TSurfaceFigure;
};

} // namespace qor
