#pragma once
// Rectangles ("RECHTECK") and squares ("QUADRAT"). A rectangle starts axis-parallel and is its box;
// its first turn makes it four corner points, which from then on are the shape: drawn as a polygon,
// moved, stretched and mirrored point by point, with the box derived from them.

#include "classes/UFigur.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace qor {

struct TRealPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TRealPoint&, const TRealPoint&) = default;
};

// The whole-numbered box around points, widened from ±10000: a box never reaches beyond those on a
// side where no point is.
TEdges BoxAround(std::span<const TRealPoint> points);

class TRechteck : public TGefuellteFigur {
public:
    // Corners 1 and 3 (indices 0 and 2) are opposite each other.
    using TCorners = std::array<TRealPoint, 4>;

    TRechteck(std::string_view name, bool asBasePart, TObjekt* owner);

    // A written non-negative "breite" or "höhe" moves "rechts" or "unten".
    void AttributeChanged(TAttribut* attribute) override;
    // The box as a rectangle with both edges included, or the corner polygon.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void StretchAbout(double factor, double cx, double cy) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    void RotateAbout(double cx, double cy, double angle) override;

    // The whole-numbered box around the corners (starting from ±10000), then Normalize.
    void BoxFromCorners();

    bool PolygonMode() const { return polygonMode_; }
    const TCorners& Corners() const { return corners_; }
    const std::array<TPoint, 4>& CornerPixels() const { return cornerPixels_; }

protected:
    // Corner 1 (left, top), 2 (left, bottom), 3 (right, bottom), 4 (right, top) of the box.
    void CornersFromBox();
    void EnterPolygonMode();
    TCorners& MutableCorners() { return corners_; }

private:
    bool polygonMode_ = false;
    TCorners corners_{};
    std::array<TPoint, 4> cornerPixels_{};
};

class TQuadrat : public TRechteck {
public:
    TQuadrat(std::string_view name, bool asBasePart, TObjekt* owner);

    // A written "seitenlänge" sizes the square, about its centre once it is turned.
    void AttributeChanged(TAttribut* attribute) override;
    // "strecken" of a square that is not turned keeps it a square.
    void CallMethod(std::int32_t number, TStack& stack) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    // The side times factor, about the centre; the square is drawn as a polygon from then on.
    void SquareStretch(double factor);

    double Side() const { return side_; }
    std::int32_t Seitenlaenge() const { return seitenlaenge_->Value.AsInteger(); }

private:
    void ShowSide();
    // Every corner at the distance Side / sqrt 2 from the midpoint of corners 1 and 3.
    void CornersAtSide();

    TAttribut* seitenlaenge_;
    TMethode* streckenFaktor_;
    double side_;
};

} // namespace qor
