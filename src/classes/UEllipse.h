#pragma once
// Ellipses ("ELLIPSE") and circles ("KREIS"): filled figures given by a centre and radii in reals,
// from which they derive the bounding box. An ellipse can be turned; a turned one is drawn as a
// polygon that is computed once and kept until the values it was computed from change, because a
// running program redraws it after every statement.

#include "classes/UFigur.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qor {

class TEllipse : public TGefuellteFigur {
public:
    static constexpr std::int32_t kMittelpunktSetzen = 31;
    // A turned ellipse is drawn with radii of at most this many pixels.
    static constexpr std::int32_t kLargestTurnedRadius = 10000;

    TEllipse(std::string_view name, bool asBasePart, TObjekt* owner);

    // The unturned extent from the reals, after a written radius or centre was taken over.
    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    // Unturned: the platform's ellipse in the box. Turned: the outline polygon, from the cache when
    // its key still holds; a new outline also brings the box up to date.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    // Everything but the polygon cache.
    void Assign(const TObjekt& source) override;

    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    // Centre and radii about (px, py); a negative factor gives negative radii (the same ellipse).
    void StretchAbout(double factor, double px, double py) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    // The centre turns about (px, py); the angle keeps its sign and stays below 360 in magnitude.
    void RotateAbout(double px, double py, double angle) override;

    // The integer attributes show the rounded reals, but none of 100000 or more.
    void AttributesFromReals();
    void MoveCentreTo(std::int32_t x, std::int32_t y);
    // The box of the outline last computed, taken about the centre.
    void BoxFromPolygon();

    double RadiusX() const { return radiusX_; }
    double RadiusY() const { return radiusY_; }
    double CentreX() const { return centreX_; }
    double CentreY() const { return centreY_; }
    double Angle() const { return angle_; }
    // The outline in pixels last computed for a turned drawing; empty until then.
    const std::vector<TPoint>& Outline() const { return outline_; }

private:
    // What an outline was computed from.
    struct TOutlineKey {
        std::int32_t RadiusX;
        std::int32_t RadiusY;
        std::int32_t CentreX;
        std::int32_t CentreY;
        TPoint PixelCentre;
        double Angle;
    };

    bool OutlineValid(const TDrawCanvas& surface) const;
    void ComputeOutline(const TDrawCanvas& surface);

    TAttribut* radiusx_;
    TAttribut* radiusy_;
    TAttribut* mittex_;
    TAttribut* mittey_;
    double radiusX_ = 10;
    double radiusY_ = 10;
    double centreX_ = 0;
    double centreY_ = 0;
    double angle_ = 0;
    std::optional<TOutlineKey> outlineKey_;
    std::vector<TPoint> outline_;
};

// The outline of an ellipse with the radii a and b turned by angle degrees about the pixel centre:
// 12 to 1000 points, about one per two pixels of circumference, running once round the ellipse.
std::vector<TPoint> TurnedEllipseOutline(std::int32_t a, std::int32_t b, double angle, TPoint centre);

class TKreis : public TGefuellteFigur {
public:
    static constexpr std::int32_t kMittelpunktSetzen = 31;

    TKreis(std::string_view name, bool asBasePart, TObjekt* owner);

    // The box from the integer attributes, after a written radius or centre was taken over.
    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    // The platform's ellipse about the centre.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void StretchAbout(double factor, double px, double py) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    // Only the centre turns.
    void RotateAbout(double px, double py, double angle) override;

    // The integer attributes show the rounded reals; a value beyond 32 bits is a range fault.
    void AttributesFromReals();
    void MoveCentreTo(std::int32_t x, std::int32_t y);

    double Radius() const { return radius_; }
    double CentreX() const { return centreX_; }
    double CentreY() const { return centreY_; }

private:
    TAttribut* radiusAttribut_;
    TAttribut* mittex_;
    TAttribut* mittey_;
    double radius_ = 10;
    double centreX_ = 0;
    double centreY_ = 0;
};

} // namespace qor
