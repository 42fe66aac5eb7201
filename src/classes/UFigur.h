#pragma once
// The base of every drawable class: the bounding box in the language's coordinates, kept
// consistent with its integer attributes, moving, stretching and mirroring, and the frame of
// rotation the derived figures fill in. TGefuellteFigur adds the fill. Both are classes of the
// language ("FIGUR", "GEFÜLLTEFIGUR") that can be declared but are never drawn.

#include "classes/UFarbe.h"
#include "drawing/UDrawCanvas.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace qor {

// The box: y grows upwards, so after a normalisation Left <= Right and Bottom <= Top.
struct TEdges {
    double Left = -10;
    double Right = 10;
    double Top = 10;
    double Bottom = -10;
    friend bool operator==(const TEdges&, const TEdges&) = default;
};

class TFigur : public TSurfaceFigure {
public:
    // Method numbers of the figure's methods.
    static constexpr std::int32_t kVerschieben = 1;
    static constexpr std::int32_t kEckenSetzen = 7;
    static constexpr std::int32_t kLinksObenSetzen = 8;
    static constexpr std::int32_t kRechtsUntenSetzen = 9;
    static constexpr std::int32_t kStrecken = 30;
    static constexpr std::int32_t kVerschiebenNach = 31;
    static constexpr std::int32_t kDrehen = 45;
    static constexpr std::int32_t kDrehenUm = 146;
    static constexpr std::int32_t kStreckenAn = 147;

    // Coordinates of this magnitude or more are never stored (edges, corners, attributes).
    static constexpr double kCoordinateLimit = 100000;

    TFigur(std::string_view name, bool asBasePart, TObjekt* owner);

    // Slots 0 to 4.
    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    // Sets the outline pen of a visible figure; draws nothing itself.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    // Slots 5 to 10: the geometry that groups hand on to their members.
    virtual void SetTopLeft(std::int32_t x, std::int32_t y);
    virtual void MoveBy(std::int32_t dx, std::int32_t dy);
    // Every new edge of magnitude 100000 or more is not stored.
    virtual void StretchAbout(double factor, double cx, double cy);
    // About the vertical line at x.
    virtual void MirrorX(double x);
    // About the horizontal line at y.
    virtual void MirrorY(double y);
    // A plain figure does not turn; derived figures turn their points.
    virtual void RotateAbout(double cx, double cy, double angle);

    // Puts the edges in order and shows them, rounded, in the integer attributes (edges of
    // magnitude 100000 or more leave theirs alone); width and height from those.
    void Normalize();
    void SetCorners(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void SetBottomRight(std::int32_t right, std::int32_t bottom);
    // The top-left corner lands on (x, y).
    void MoveTo(std::int32_t x, std::int32_t y);
    // About the middle of the box; a factor of magnitude 0.00001 or less changes nothing.
    void Stretch(double factor);
    // Turns (x, y) about (cx, cy) by angle degrees, counter-clockwise.
    static void RotatePoint(double& x, double& y, double cx, double cy, double angle);

    const TEdges& Edges() const { return edges_; }
    void SetEdges(const TEdges& edges) { edges_ = edges; }
    const TEdges& EdgeSnapshot() const { return snapshot_; }

    bool Sichtbar() const { return sichtbar_->Value.AsBoolean(); }
    std::int32_t Links() const { return links_->Value.AsInteger(); }
    std::int32_t Oben() const { return oben_->Value.AsInteger(); }
    std::int32_t Rechts() const { return rechts_->Value.AsInteger(); }
    std::int32_t Unten() const { return unten_->Value.AsInteger(); }
    std::int32_t Breite() const { return breite_->Value.AsInteger(); }
    std::int32_t Hoehe() const { return hoehe_->Value.AsInteger(); }
    TFarbe& Randfarbe() const { return *randfarbe_; }

protected:
    // The attributes, in registration order, for the derived classes to hide, rename and read.
    TAttribut* sichtbar_;
    TAttribut* links_;
    TAttribut* oben_;
    TAttribut* rechts_;
    TAttribut* unten_;
    TAttribut* randstaerke_;
    TAttribut* randart_;
    TAttribut* randfarbeAttribut_;
    TAttribut* breite_;
    TAttribut* hoehe_;
    // The methods derived classes hide.
    TMethode* eckenSetzen_;
    TMethode* linksObenSetzen_;
    TMethode* rechtsUntenSetzen_;
    TMethode* verschiebenNach_;
    TMethode* drehen_;
    TMethode* strecken_;
    TMethode* drehenUm_;
    TMethode* streckenAn_;

    void TakeSnapshot() { snapshot_ = edges_; }

private:
    // The other edge follows a written "links", "rechts", "oben" or "unten" that crossed it.
    void KeepWidthAndHeight(const TAttribut* written);

    TFarbe* randfarbe_;
    TEdges edges_;
    TEdges snapshot_;
};

class TGefuellteFigur : public TFigur {
public:
    TGefuellteFigur(std::string_view name, bool asBasePart, TObjekt* owner);

    // The outline pen, then the fill brush of a visible figure.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    TFarbe& Fuellfarbe() const { return *fuellfarbe_; }
    std::int32_t Fuellart() const { return fuellart_->Value.AsInteger(); }

protected:
    TAttribut* fuellfarbeAttribut_;
    TAttribut* fuellart_;

private:
    TFarbe* fuellfarbe_;
};

// Box arithmetic on integer attributes stays in the 32-bit range: a sum beyond it is held at its end.
std::int32_t SaturatedInt32(std::int64_t value);
// Stores value unless its magnitude is 100000 or more (or it is not a number).
void StoreBelowLimit(double& target, double value);

} // namespace qor
