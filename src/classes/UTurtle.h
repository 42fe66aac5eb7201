#pragma once
// Turtle graphics ("TURTLE"): a pen with a position and a heading that leaves a trail of line
// segments while it is down, and two sensors that read the last painting of its surface. Its box
// surrounds the trail. A surface keeps turtles in a list of their own, probes them after the other
// figures are drawn and draws them last.

#include "classes/UFarbe.h"
#include "classes/UFigur.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

// One piece of trail, drawn with the pen that was in force when it was laid.
struct TTrailSegment {
    double StartX = 0;
    double StartY = 0;
    double EndX = 0;
    double EndY = 0;
    TColor Colour = kBlack;
    std::uint16_t Style = 0;
    std::uint16_t Width = 0;
    friend bool operator==(const TTrailSegment&, const TTrailSegment&) = default;
};

class TTurtle : public TFigur {
public:
    static constexpr std::int32_t kVor = 50;
    static constexpr std::int32_t kZurueck = 51;
    static constexpr std::int32_t kLinksdrehen = 52;
    static constexpr std::int32_t kRechtsdrehen = 53;
    static constexpr std::int32_t kStiftAuf = 54;
    static constexpr std::int32_t kStiftAb = 55;
    static constexpr std::int32_t kAllesLoeschen = 56;
    static constexpr std::int32_t kAufPunkt = 57;
    static constexpr std::int32_t kVorPunkt = 58;
    static constexpr std::int32_t kSetzeXY = 59;

    // The trail starts with room for this many segments and grows by the step when full, so that
    // long drawings do not reallocate on every move.
    static constexpr std::int32_t kTrailStart = 10;
    static constexpr std::int32_t kTrailStep = 30;

    TTurtle(std::string_view name, bool asBasePart, TObjekt* owner);

    // A written "x" or "y" moves the turtle there (laying trail when the pen is down); a written
    // "kurs" becomes the heading as it is.
    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    // The trail in order, then the red arrow head when "turtleSichtbar".
    void Draw(TDrawCanvas& surface) override;
    TTrailKey TrailKey() const override;
    void DrawTrail(TDrawCanvas& surface, std::size_t from) override;
    void DrawHead(TDrawCanvas& surface) override;
    TRect HeadArea(TDrawCanvas& surface) override;
    // The probe's two points, the trail's extremes and the head: a paint converts nothing else.
    void CheckPixels(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    // The trail and the position move, stretch, mirror and turn with the box.
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void StretchAbout(double factor, double cx, double cy) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    void RotateAbout(double cx, double cy, double angle) override;

    // Reads the pixels under the turtle and one unit ahead of it: something is there when the
    // pixel is neither the background nor the axis colour of the surface's last paint.
    void Probe(TDrawCanvas& surface) override;
    bool ProbeReads(TDrawCanvas& surface, const TRect& area) override;
    std::uint8_t ProbeReadings() const override;
    void SetProbeReadings(std::uint8_t readings) override;

    // Goes to (x, y); with the pen down it widens the box and lays a segment in the pen of
    // "farbe", "randart" and "linienstärke". A style or width outside 0 … 65535 is a range fault
    // after the turtle has moved, and no segment is laid.
    void MoveToTarget(double x, double y);
    // A heading beyond 0 … 360 loses its whole turns, keeping its sign: 370 gives 10, -400 gives -40.
    void NormalizeHeading();
    // The box around every segment's end points; an empty trail leaves the box alone.
    void BoxFromTrail();

    double X() const { return x_; }
    double Y() const { return y_; }
    double Heading() const { return heading_; }
    bool PenDown() const { return penDown_; }
    bool OnPoint() const { return onPoint_; }
    bool AheadPoint() const { return aheadPoint_; }
    const std::vector<TTrailSegment>& Trail() const { return trail_; }
    std::int32_t TrailCapacity() const { return trailCapacity_; }
    TFarbe& Farbe() const { return *farbe_; }
    bool TurtleSichtbar() const { return turtleSichtbar_->Value.AsBoolean(); }
    // Copies that a group makes of a turtle hide their arrow head.
    void SetTurtleSichtbar(bool visible) { turtleSichtbar_->Value.SetBoolean(visible); }

private:
    // Along the heading; a negative distance walks backwards.
    void Walk(double distance);
    void AppendSegment(const TTrailSegment& segment);
    void ClearTrail();
    // The trail changed other than by growing.
    void TrailEdited();
    void WidenBounds(const TTrailSegment& segment);
    // The head's corners (tip, then the two back corners) and the point one unit ahead, computed
    // once for each position and heading: the probe, the check and the drawing all need them.
    struct THead {
        double X, Y, Heading;
        std::array<std::pair<double, double>, 3> Outline;
        std::pair<double, double> Ahead;
    };
    const THead& Head() const;
    void WidenBoxTo(double x, double y);
    // One coordinate of both ends of every segment across the line at a.
    void MirrorTrail(double a, double TTrailSegment::*start, double TTrailSegment::*end);
    // "x", "y" and "kurs" as the position and heading are now.
    void ShowPosition();
    // What the surface has at the point (x, y), compared with its background and axis pixels.
    static bool SomethingAt(TDrawCanvas& surface, double x, double y);

    TFarbe* farbe_;
    TAttribut* linienstaerke_;
    TAttribut* turtleSichtbar_;
    TAttribut* xAttribut_;
    TAttribut* yAttribut_;
    TAttribut* kurs_;

    double x_ = 0;
    double y_ = 0;
    double heading_ = 0;
    bool penDown_ = true;
    bool onPoint_ = false;
    bool aheadPoint_ = false;
    // Its storage at least doubles when it grows, so that a long walk copies each segment a few
    // times at most; the capacity the language counts (TrailCapacity) grows by kTrailStep.
    std::vector<TTrailSegment> trail_;
    std::int32_t trailCapacity_ = kTrailStart;
    mutable std::optional<THead> head_;
    std::uint64_t trailRevision_ = 0;
    // The smallest and largest coordinates of the trail's end points, while boundsValid_.
    bool boundsValid_ = true;
    double minX_ = 0;
    double maxX_ = 0;
    double minY_ = 0;
    double maxY_ = 0;
};

} // namespace qor
