#pragma once
// Lines ("LINIE") and triangles ("DREIECK"): figures given by points in reals, from which they
// derive the bounding box. A line is drawn with its own pen ("farbe", "linienStärke", "linienart")
// and has no fill; a triangle is a filled polygon.

#include "classes/UFigur.h"
#include "classes/URechteck.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qor {

class TLinie : public TFigur {
public:
    static constexpr std::int32_t kPunkt1Setzen = 70;
    static constexpr std::int32_t kPunkt2Setzen = 71;
    static constexpr std::int32_t kEndpunkteSetzen = 72;

    TLinie(std::string_view name, bool asBasePart, TObjekt* owner);

    // A written end point coordinate moves that end point and the box with it.
    void AttributeChanged(TAttribut* attribute) override;
    // The end point methods, then the figure's for every number.
    void CallMethod(std::int32_t number, TStack& stack) override;
    // Sets the line's pen even when it is invisible; draws the line only when it is visible.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void StretchAbout(double factor, double px, double py) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    void RotateAbout(double px, double py, double angle) override;

    // After a method moved an end point: the attributes and the box follow.
    void EndpointsChanged();

    const TRealPoint& End1() const { return end1_; }
    const TRealPoint& End2() const { return end2_; }
    TFarbe& Farbe() const { return *farbe_; }

private:
    // The box around the end points, in reals.
    void BoxFromEndpoints();

    TAttribut* x1_;
    TAttribut* y1_;
    TAttribut* x2_;
    TAttribut* y2_;
    TAttribut* farbeAttribut_;
    TAttribut* linienStaerke_;
    TFarbe* farbe_;
    TRealPoint end1_{-10, 10};
    TRealPoint end2_{10, -10};
};

class TDreieck : public TGefuellteFigur {
public:
    static constexpr std::int32_t kSpiegleX = 20;
    static constexpr std::int32_t kSpiegleY = 21;
    static constexpr std::int32_t kEckenSetzen3 = 101;

    using TPoints = std::array<TRealPoint, 3>;

    TDreieck(std::string_view name, bool asBasePart, TObjekt* owner);

    // The figure's methods, then the mirrors through the box's centre and the three corners.
    void CallMethod(std::int32_t number, TStack& stack) override;
    // The polygon through the three points.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void StretchAbout(double factor, double px, double py) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    void RotateAbout(double px, double py, double angle) override;

    // The whole-numbered box around the points (starting from ±10000), then Normalize.
    void BoxFromPoints();

    const TPoints& Points() const { return points_; }
    const std::array<TPoint, 3>& PointPixels() const { return pointPixels_; }

private:
    TPoints points_{{{-10, 0}, {0, 10}, {10, 0}}};
    std::array<TPoint, 3> pointPixels_{};
};

} // namespace qor
