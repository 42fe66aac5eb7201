/*
 * Keeps rectangles and squares in one of two states. While a figure is only its box, changes go to
 * the base class. Once its corners are the shape, the overrides change them in reals and finish
 * with BoxFromCorners, which rounds them into the box. Because the corners themselves are not
 * rounded there, repeated turns do not add up the box's rounding. The square also holds its side
 * as a real beside the whole-numbered attribute and rebuilds its corners from that side.
 */
#include "classes/URechteck.h"

#include "base/UCp1252.h"
#include "base/UNumericFault.h"
#include "base/URounding.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace qor {

namespace {

// BoxAround widens from these, so a box never reaches beyond them on the side no point is.
constexpr std::int32_t kBoxStart = 10000;
// Below this a corner counts as lying on the centre.
constexpr double kShortestRadius = 0.0001;

} // namespace

// Left and bottom come from the smallest coordinates, right and top from the largest. Points
// (10500, 0) and (10600, 5) give left 10000, right 10600, top 5 and bottom 0. An empty span
// returns the start values, so left 10000 then lies beyond right -10000.
TEdges BoxAround(std::span<const TRealPoint> points) {
    std::int32_t minX = kBoxStart, maxX = -kBoxStart, minY = kBoxStart, maxY = -kBoxStart;
    for (const TRealPoint& p : points) {
        if (p.X < minX) minX = RoundToInt32(p.X);
        if (p.X > maxX) maxX = RoundToInt32(p.X);
        if (p.Y < minY) minY = RoundToInt32(p.Y);
        if (p.Y > maxY) maxY = RoundToInt32(p.Y);
    }
    return {static_cast<double>(minX), static_cast<double>(maxX), static_cast<double>(maxY),
            static_cast<double>(minY)};
}

// --- TRechteck ---

TRechteck::TRechteck(std::string_view name, bool asBasePart, TObjekt* owner)
    : TGefuellteFigur(name, true, owner) {
    SetClassId(kIdRechteck);
    SetTypeName("RECHTECK");
    SetDrawable(true);
    // The base constructor gets true whatever the caller passed; the caller's own flag is used
    // only here, after the class id and type name are set.
    MakeSetters(asBasePart);
}

void TRechteck::AttributeChanged(TAttribut* attribute) {
    // A width or height moves the right or bottom edge and then counts as a write of that edge.
    TAttribut* written = attribute;
    // With left 10 a width of 30 puts the right edge at 40. The sum is taken in 64 bits and
    // saturated, so a huge width cannot wrap round. A negative width skips this branch and is
    // passed on as a write of the width itself.
    if (attribute == breite_ && Breite() >= 0) {
        StoreInteger(*rechts_, SaturatedInt32(std::int64_t{Links()} + Breite()));
        written = rechts_;
    } else if (attribute == hoehe_ && Hoehe() >= 0) {
        // Y grows upwards, so the height is subtracted: top 50 and height 20 give bottom 30.
        StoreInteger(*unten_, SaturatedInt32(std::int64_t{Oben()} - Hoehe()));
        written = unten_;
    }
    TGefuellteFigur::AttributeChanged(written);
}

void TRechteck::Draw(TDrawCanvas& surface) {
    // The base's drawing step comes before the visibility test, so it also runs for an invisible
    // rectangle.
    TGefuellteFigur::Draw(surface);
    if (!Sichtbar()) return;
    if (polygonMode_) {
        // CornerPixels() hands out these values, which change only when a visible polygon is
        // drawn.
        for (std::size_t i = 0; i < corners_.size(); ++i)
            cornerPixels_[i] = {surface.ToScreenX(corners_[i].X), surface.ToScreenY(corners_[i].Y)};
        surface.Canvas().Polygon(std::vector<TPoint>(cornerPixels_.begin(), cornerPixels_.end()));
        return;
    }
    // The canvas leaves out the right and bottom edge; one pixel more takes them in.
    surface.Canvas().Rectangle({surface.ToScreenX(Links()), surface.ToScreenY(Oben()),
                                surface.ToScreenX(Rechts() + 1.0), surface.ToScreenY(Unten() - 1.0)});
}

std::unique_ptr<TObjekt> TRechteck::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TRechteck::Assign(const TObjekt& source) {
    TGefuellteFigur::Assign(source);
    const auto* rectangle = dynamic_cast<const TRechteck*>(&source);
    // A source of another class hands over only what the base's Assign takes from it; mode and
    // corners stay as they were.
    if (!rectangle) return;
    polygonMode_ = rectangle->polygonMode_;
    corners_ = rectangle->corners_;
}

void TRechteck::CornersFromBox() {
    const TEdges& e = Edges();
    // The corners go round the box in order, so the polygon's sides do not cross and indices 0 and
    // 2 are a diagonal.
    corners_ = {{{e.Left, e.Top}, {e.Left, e.Bottom}, {e.Right, e.Bottom}, {e.Right, e.Top}}};
}

// Fill the corners before calling this: from here on Draw and the moving methods read them instead
// of the box. Only Assign from an unturned rectangle clears the flag again.
void TRechteck::EnterPolygonMode() {
    polygonMode_ = true;
}

void TRechteck::BoxFromCorners() {
    SetEdges(BoxAround(corners_));
    Normalize();
}

void TRechteck::MoveBy(std::int32_t dx, std::int32_t dy) {
    if (!polygonMode_) return TGefuellteFigur::MoveBy(dx, dy);
    for (TRealPoint& c : corners_) {
        c.X += dx;
        c.Y += dy;
    }
    BoxFromCorners();
}

void TRechteck::StretchAbout(double factor, double cx, double cy) {
    if (!polygonMode_) return TGefuellteFigur::StretchAbout(factor, cx, cy);
    for (TRealPoint& c : corners_) {
        // About centre 5 with factor 2, a corner at 15 goes to 5 + 10 * 2 = 25.
        StoreBelowLimit(c.X, cx + (c.X - cx) * factor);
        StoreBelowLimit(c.Y, cy + (c.Y - cy) * factor);
    }
    BoxFromCorners();
}

// With the axis at 3, a corner at 5 lands at 1. Mirroring reverses the direction in which the
// corners go round, but opposite corners stay opposite, which CornersAtSide relies on.
void TRechteck::MirrorX(double x) {
    if (!polygonMode_) return TGefuellteFigur::MirrorX(x);
    for (TRealPoint& c : corners_)
        c.X = 2 * x - c.X;
    BoxFromCorners();
}

void TRechteck::MirrorY(double y) {
    if (!polygonMode_) return TGefuellteFigur::MirrorY(y);
    for (TRealPoint& c : corners_)
        c.Y = 2 * y - c.Y;
    BoxFromCorners();
}

void TRechteck::RotateAbout(double cx, double cy, double angle) {
    // The first turn, even by angle 0, makes the corners the shape. They must be taken from the
    // box before the loop turns them.
    if (!polygonMode_) {
        CornersFromBox();
        EnterPolygonMode();
    }
    for (TRealPoint& c : corners_)
        RotatePoint(c.X, c.Y, cx, cy, angle);
    BoxFromCorners();
}

// --- TQuadrat ---

TQuadrat::TQuadrat(std::string_view name, bool asBasePart, TObjekt* owner) : TRechteck(name, true, owner) {
    SetClassId(kIdQuadrat);
    SetTypeName("QUADRAT");
    // Registers "strecken" anew under the same number with a real factor; the inherited entry is
    // hidden further down.
    streckenFaktor_ = &RegisterMethod("strecken", kStrecken).AddParameter("Faktor", ValueKind::Real, 0);
    seitenlaenge_ = &RegisterAttribute("seitenlänge"_cp, ValueKind::Integer);
    // The side starts as the width of the box the base constructors left, so it has to be read
    // after they have run.
    seitenlaenge_->Value.SetInteger(Rechts() - Links());
    side_ = seitenlaenge_->Value.AsInteger();
    for (TAttribut* box : {links_, rechts_, oben_, unten_, breite_, hoehe_})
        box->Hidden = true;
    for (TMethode* replaced : {eckenSetzen_, rechtsUntenSetzen_, strecken_})
        replaced->Hidden = true;
    MakeSetters(asBasePart);
}

void TQuadrat::AttributeChanged(TAttribut* attribute) {
    TRechteck::AttributeChanged(attribute);
    // Moving the left or top edge carries the opposite edge along, so the side is kept: with side
    // 20, left 5 gives right 25 and top 5 gives bottom -15.
    TEdges edges = Edges();
    if (attribute == links_)
        edges.Right = edges.Left + side_;
    else if (attribute == oben_)
        edges.Bottom = edges.Top - side_;
    SetEdges(edges);
    Normalize();
    if (attribute != seitenlaenge_) return;

    // A written -5 counts as 5, and 0 becomes 2. The sign is changed in 64 bits because the
    // smallest 32-bit integer has no positive counterpart in 32 bits.
    std::int64_t side = Seitenlaenge();
    if (side < 0) side = -side;
    if (side == 0) side = 2;
    StoreInteger(*seitenlaenge_, SaturatedInt32(side));
    side_ = static_cast<double>(side);
    if (PolygonMode()) {
        CornersAtSide(); // about the centre, keeping the turn
    } else {
        // From the top-left corner.
        const double left = Links(), top = Oben();
        MutableCorners() = {
            {{left, top}, {left, top - side_}, {left + side_, top - side_}, {left + side_, top}}};
    }
    // Both branches have set the corners, so the box can be taken from them even while the square
    // is not yet in polygon mode.
    BoxFromCorners();
}

void TQuadrat::CallMethod(std::int32_t number, TStack& stack) {
    // The base does not see this number, so the snapshot is taken and the factor popped here, each
    // once.
    if (number != kStrecken) return TRechteck::CallMethod(number, stack);
    TakeSnapshot();
    const double factor = stack.PopReal();
    if (PolygonMode())
        Stretch(factor);
    else
        SquareStretch(factor);
}

// The real side is multiplied, not the shown one: 10 times 1.26 is 12.6 and shows as 13, and a
// further factor of 10 gives 126, not 130. An unturned square needs corners from its box first,
// because CornersAtSide takes its directions from them.
void TQuadrat::SquareStretch(double factor) {
    side_ = CheckedReal(side_ * factor);
    ShowSide();
    if (!PolygonMode()) {
        CornersFromBox();
        EnterPolygonMode();
    }
    CornersAtSide();
    BoxFromCorners();
}

void TQuadrat::ShowSide() {
    // A side at or above the limit leaves the attribute at its last value, while side_ holds the
    // real length.
    if (side_ < kCoordinateLimit) StoreInteger(*seitenlaenge_, RoundToInt32(side_));
}

void TQuadrat::CornersAtSide() {
    TCorners& corners = MutableCorners();
    // Computed before the corners are overwritten, from two opposite ones. Around centre (0, 0)
    // with side 10, the top-left corner ends at (-5, 5).
    const TRealPoint centre{(corners[0].X + corners[2].X) / 2, (corners[0].Y + corners[2].Y) / 2};
    const auto atCentre = [&](const TRealPoint& c) {
        return std::hypot(c.X - centre.X, c.Y - centre.Y) < kShortestRadius;
    };
    if (std::ranges::all_of(corners, atCentre)) {
        // Shrunk to its centre ("strecken"(0)) the square has no directions left to grow along:
        // it grows back unturned about that centre instead of staying a point of any side.
        const double half = side_ / 2;
        corners = {{{centre.X - half, centre.Y + half},
                    {centre.X - half, centre.Y - half},
                    {centre.X + half, centre.Y - half},
                    {centre.X + half, centre.Y + half}}};
        return;
    }
    // The unit direction times the half diagonal: no overflow for any finite side.
    const double halfDiagonal = side_ / std::numbers::sqrt2;
    for (TRealPoint& c : corners) {
        const double dx = c.X - centre.X;
        const double dy = c.Y - centre.Y;
        // The lower bound prevents a division by zero when a single corner lies on the centre;
        // that corner then stays there.
        const double r = std::max(std::hypot(dx, dy), kShortestRadius);
        c = {centre.X + dx / r * halfDiagonal, centre.Y + dy / r * halfDiagonal};
    }
}

std::unique_ptr<TObjekt> TQuadrat::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TQuadrat::Assign(const TObjekt& source) {
    // The shown side is derived from the copied real side, and both are in place before the base
    // parts are assigned.
    if (const auto* square = dynamic_cast<const TQuadrat*>(&source)) {
        side_ = square->side_;
        ShowSide();
    }
    TRechteck::Assign(source);
}

} // namespace qor
