/*
 * Keeps ellipses and circles as real-valued centres and radii and mirrors them into rounded
 * integer attributes and a bounding box. A written attribute flows into its real through
 * AttributeChanged; a geometric operation changes the reals first, then refreshes the attributes
 * and the box. Passing nullptr to AttributeChanged takes over no attribute and only rebuilds the
 * box, so fractions survive. The ellipse derives its box from the reals, the circle from its
 * integer attributes, which therefore have to be refreshed first. A turned ellipse also caches a
 * pixel outline with the key it was computed from, and Draw replaces both when the key no longer
 * matches.
 */
#include "classes/UEllipse.h"

#include "base/URounding.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace qor {

namespace {

// In degrees: an angle of smaller magnitude is drawn as the platform's ellipse instead of a
// polygon.
constexpr double kUnturned = 0.00001;
// In degrees: how far the angle may drift before a cached outline is computed again.
constexpr double kSameAngle = 0.000001;
// The outline has about one point per two pixels of circumference, within these bounds.
constexpr double kFewestPoints = 12;
// Like the lower bound a multiple of 4, so a clamped count still splits evenly into quarters.
constexpr double kMostPoints = 1000;
// Degrees to radians as the outline has always used it; not quite pi / 180.
constexpr double kOutlineRadiansPerDegree = 0.017453292;
// BoxFromPolygon widens from these.
constexpr std::int32_t kBoxStart = 10000;

// The point given by the last two Integer arguments, popped y first.
TPoint PopPoint(TStack& stack) {
    // Needs its own statement: members in braces are evaluated from left to right, so two pops
    // there would put y into X.
    const std::int32_t y = stack.PopInteger();
    return {stack.PopInteger(), y};
}

// "verschieben" and "mittelpunktSetzen", which ellipses and circles answer alike; false for any
// other number.
template <class TCentred> bool CallCentreMethod(TCentred& figure, std::int32_t number, TStack& stack) {
    // Decided before anything is popped, because after false the caller hands the same stack to
    // the base class, which needs the arguments untouched.
    if (number != TFigur::kVerschieben && number != TCentred::kMittelpunktSetzen) return false;
    const TPoint p = PopPoint(stack);
    if (number == TFigur::kVerschieben)
        figure.MoveBy(p.X, p.Y);
    else
        figure.MoveCentreTo(p.X, p.Y);
    return true;
}

// A radius is stored when it stays below the limit; unlike a coordinate, a negative one always does.
void StoreRadius(double& radius, double value) {
    // NaN fails the comparison and negative infinity fails isfinite; in both cases the old radius
    // stays.
    if (value < TFigur::kCoordinateLimit && std::isfinite(value)) radius = value;
}

} // namespace

// Builds one quarter of the parameter range and reuses each step for the other three. Radii 100
// and 50 give 3.14 * 150 / 8 = 58.875, rounded to 59, so 236 points with 59 in each quarter. The
// lower bound keeps q at 3 or more, so the step never divides by zero. A point that does not fit
// 32 bits raises a range fault.
std::vector<TPoint> TurnedEllipseOutline(std::int32_t a, std::int32_t b, double angle, TPoint centre) {
    const double ra = a, rb = b; // a negative radius draws the same ellipse
    const double n = std::clamp(4 * RoundHalfEven(3.14 * (ra + rb) / 8), kFewestPoints, kMostPoints);
    const std::int32_t q = static_cast<std::int32_t>(n) / 4;
    const double step = (std::numbers::pi / 2) / q;
    const double beta = angle * kOutlineRadiansPerDegree;
    // The turned half-axes as pixel offsets: (c, d) for a, and (e, g), 90 degrees further on, for
    // b. The y parts are negated because pixels count downwards, so a positive angle turns
    // counter-clockwise: at 90 degrees the tip of a lies straight above the centre.
    const double c = ra * std::cos(beta);
    const double d = -ra * std::sin(beta);
    const double e = rb * std::cos(beta + std::numbers::pi / 2);
    const double g = -rb * std::sin(beta + std::numbers::pi / 2);
    std::vector<TPoint> points(static_cast<std::size_t>(4 * q));
    double t = 0;
    // One parameter value fills the same place in each quarter, so the points run once round.
    for (std::int32_t i = 0; i < q; ++i) {
        for (std::int32_t k = 0; k < 4; ++k) {
            const double u = t + k * std::numbers::pi / 2;
            // With q = 59, step 0 fills places 0, 59, 118 and 177, the four ends of the axes.
            points[static_cast<std::size_t>(i + k * q)] = {
                RoundToInt32(c * std::cos(u) + e * std::sin(u) + centre.X),
                RoundToInt32(d * std::cos(u) + g * std::sin(u) + centre.Y)};
        }
        t += step;
    }
    return points;
}

// --- TEllipse ---

TEllipse::TEllipse(std::string_view name, bool asBasePart, TObjekt* owner)
    : TGefuellteFigur(name, true, owner) {
    SetClassId(kIdEllipse);
    SetTypeName("ELLIPSE");
    SetDrawable(true);
    RegisterMethod("mittelpunktSetzen", kMittelpunktSetzen)
        .AddParameter("x", ValueKind::Integer, 0)
        .AddParameter("y", ValueKind::Integer, 0);
    // The pointers are kept because AttributeChanged recognises a written attribute by its
    // address. The starting value 10 matches the default of the real radius.
    radiusx_ = &RegisterAttribute("radiusx", ValueKind::Integer);
    radiusx_->Value.SetInteger(10);
    radiusy_ = &RegisterAttribute("radiusy", ValueKind::Integer);
    radiusy_->Value.SetInteger(10);
    mittex_ = &RegisterAttribute("mittex", ValueKind::Integer);
    mittey_ = &RegisterAttribute("mittey", ValueKind::Integer);
    // The reals already hold their defaults, so only the box is derived here, from -10 to 10 both
    // ways.
    AttributeChanged(nullptr);
    // The box follows from centre and radii, so its attributes and the methods that set it are
    // marked hidden.
    for (TAttribut* box : {links_, rechts_, oben_, unten_, breite_, hoehe_})
        box->Hidden = true;
    for (TMethode* boxMethod : {eckenSetzen_, linksObenSetzen_, rechtsUntenSetzen_, verschiebenNach_})
        boxMethod->Hidden = true;
    MakeSetters(asBasePart);
}

void TEllipse::AttributeChanged(TAttribut* attribute) {
    const std::pair<TAttribut*, double*> taken[] = {
        {radiusx_, &radiusX_}, {radiusy_, &radiusY_}, {mittex_, &centreX_}, {mittey_, &centreY_}};
    // Only the written attribute replaces its real. With a centre of 12.5 shown as 12, writing
    // radiusx leaves the 12.5 intact.
    for (const auto& [written, real] : taken)
        if (attribute == written) *real = written->Value.AsInteger();
    // Figure coordinates count upwards, so the top edge is the centre plus the radius. A negative
    // radius hands the edges over swapped, ahead of Normalize.
    SetEdges({centreX_ - radiusX_, centreX_ + radiusX_, centreY_ + radiusY_, centreY_ - radiusY_});
    Normalize();
}

void TEllipse::CallMethod(std::int32_t number, TStack& stack) {
    // Taken before any argument is popped or value changed, also for the numbers passed on to the
    // base class.
    TakeSnapshot();
    if (CallCentreMethod(*this, number, stack)) return;
    // About its own centre, which for a turned ellipse the box centre need not be.
    if (number == kDrehen) return RotateAbout(centreX_, centreY_, stack.PopReal());
    TGefuellteFigur::CallMethod(number, stack);
}

// A real at or beyond the limit leaves its attribute at the last value shown. Radii are compared
// without their sign, so a negative one is bounded only by the range check of RoundToInt32.
void TEllipse::AttributesFromReals() {
    if (radiusX_ < kCoordinateLimit) StoreInteger(*radiusx_, RoundToInt32(radiusX_));
    if (radiusY_ < kCoordinateLimit) StoreInteger(*radiusy_, RoundToInt32(radiusY_));
    if (std::abs(centreX_) < kCoordinateLimit) StoreInteger(*mittex_, RoundToInt32(centreX_));
    if (std::abs(centreY_) < kCoordinateLimit) StoreInteger(*mittey_, RoundToInt32(centreY_));
}

// Moves by a whole distance, so the fraction of the centre is kept: from 12.3 to 20 the distance
// 7.7 becomes 8, and the centre ends at 20.3.
void TEllipse::MoveCentreTo(std::int32_t x, std::int32_t y) {
    MoveBy(RoundToInt32(x - centreX_), RoundToInt32(y - centreY_));
}

void TEllipse::MoveBy(std::int32_t dx, std::int32_t dy) {
    centreX_ += dx;
    centreY_ += dy;
    AttributesFromReals();
    AttributeChanged(nullptr);
}

// With factor 2 about px = 10, a centre at 15 goes to 20 and a radius of 10 becomes 20. Each value
// is checked on its own, so one that is refused keeps its old value while the others change.
void TEllipse::StretchAbout(double factor, double px, double py) {
    StoreBelowLimit(centreX_, px + (centreX_ - px) * factor);
    StoreRadius(radiusX_, factor * radiusX_);
    StoreBelowLimit(centreY_, py + (centreY_ - py) * factor);
    StoreRadius(radiusY_, factor * radiusY_);
    AttributesFromReals();
    AttributeChanged(nullptr);
}

// The box is left to the base class; AttributeChanged would reset it to the unturned extent. About
// x = 20 a centre at 12 goes to 28, and an angle of 30 becomes 150.
void TEllipse::MirrorX(double x) {
    TGefuellteFigur::MirrorX(x);
    centreX_ = 2 * x - centreX_;
    angle_ = 180 - angle_;
    AttributesFromReals();
}

// Works like MirrorX; here an angle of 30 becomes 330, the same direction as -30.
void TEllipse::MirrorY(double y) {
    TGefuellteFigur::MirrorY(y);
    centreY_ = 2 * y - centreY_;
    angle_ = 360 - angle_;
    AttributesFromReals();
}

// px and py are copies, so CallMethod can pass the ellipse's own centre, which then stays put
// while only the angle changes.
void TEllipse::RotateAbout(double px, double py, double angle) {
    RotatePoint(centreX_, centreY_, px, py, angle);
    angle_ += angle;
    // Keeps the sign: 370 gives 10, -370 gives -10.
    angle_ -= 360 * std::trunc(angle_ / 360);
    AttributesFromReals();
    AttributeChanged(nullptr);
}

std::unique_ptr<TObjekt> TEllipse::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TEllipse::Assign(const TObjekt& source) {
    TGefuellteFigur::Assign(source);
    const auto* ellipse = dynamic_cast<const TEllipse*>(&source);
    // Any other source has given what the base class takes; centre, radii and angle stay as they
    // were.
    if (!ellipse) return;
    centreX_ = ellipse->centreX_;
    centreY_ = ellipse->centreY_;
    radiusX_ = ellipse->radiusX_;
    radiusY_ = ellipse->radiusY_;
    angle_ = ellipse->angle_;
    AttributesFromReals();
    AttributeChanged(nullptr);
}

void TEllipse::Draw(TDrawCanvas& surface) {
    TGefuellteFigur::Draw(surface);
    if (!Sichtbar()) return;
    // An unturned ellipse fills its box exactly, so the edges suffice and the outline is not
    // touched.
    if (std::abs(angle_) < kUnturned) {
        const TEdges& e = Edges();
        surface.Canvas().Ellipse({surface.ToScreenX(e.Left), surface.ToScreenY(e.Top),
                                  surface.ToScreenX(e.Right), surface.ToScreenY(e.Bottom)});
        return;
    }
    if (!OutlineValid(surface)) {
        // The order matters: BoxFromPolygon reads the outline and the key that ComputeOutline
        // stores.
        ComputeOutline(surface);
        BoxFromPolygon();
    }
    surface.Canvas().Polygon(outline_);
}

// Compares the centre in pixels as well, so the outline is also renewed when the surface maps the
// same coordinates to other pixels.
bool TEllipse::OutlineValid(const TDrawCanvas& surface) const {
    if (!outlineKey_) return false;
    const TOutlineKey& key = *outlineKey_;
    // The centre's y is compared through its attribute, as it always was.
    return std::abs(angle_ - key.Angle) <= kSameAngle && RoundToInt32(centreX_) == key.CentreX &&
           mittey_->Value.AsInteger() == key.CentreY && RoundToInt32(radiusX_) == key.RadiusX &&
           RoundToInt32(radiusY_) == key.RadiusY && surface.ToScreenX(centreX_) == key.PixelCentre.X &&
           surface.ToScreenY(centreY_) == key.PixelCentre.Y;
}

// The outline is computed from the key itself, so both hold the same rounded and capped radii. The
// key is stored last: if the computation throws, the old outline and its key still belong
// together.
void TEllipse::ComputeOutline(const TDrawCanvas& surface) {
    TOutlineKey key{std::min(RoundToInt32(radiusX_), kLargestTurnedRadius),
                    std::min(RoundToInt32(radiusY_), kLargestTurnedRadius),
                    RoundToInt32(centreX_),
                    RoundToInt32(centreY_),
                    {surface.ToScreenX(centreX_), surface.ToScreenY(centreY_)},
                    angle_};
    outline_ = TurnedEllipseOutline(key.RadiusX, key.RadiusY, key.Angle, key.PixelCentre);
    outlineKey_ = key;
}

// Measures the outline in pixels from its pixel centre and applies the distances to the real
// centre. Offsets from -60 to 60 about a centre x of 12.5 give the edges -47.5 and 72.5. Without a
// key there is no outline to measure.
void TEllipse::BoxFromPolygon() {
    if (!outlineKey_) return;
    const TPoint centre = outlineKey_->PixelCentre;
    std::int32_t minDx = kBoxStart, maxDx = -kBoxStart, minDy = kBoxStart, maxDy = -kBoxStart;
    for (const TPoint& p : outline_) {
        const std::int32_t dx = p.X - centre.X;
        const std::int32_t dy = p.Y - centre.Y; // downwards
        minDx = std::min(minDx, dx);
        maxDx = std::max(maxDx, dx);
        minDy = std::min(minDy, dy);
        maxDy = std::max(maxDy, dy);
    }
    // The points lie symmetrically about the centre, so top and bottom are its half-extent off.
    SetEdges({centreX_ + minDx, centreX_ + maxDx, centreY_ + maxDy, centreY_ + minDy});
    Normalize();
}

// --- TKreis ---

TKreis::TKreis(std::string_view name, bool asBasePart, TObjekt* owner) : TGefuellteFigur(name, true, owner) {
    SetClassId(kIdKreis);
    SetTypeName("KREIS");
    SetDrawable(true);
    RegisterMethod("mittelpunktSetzen", kMittelpunktSetzen)
        .AddParameter("x", ValueKind::Integer, 0)
        .AddParameter("y", ValueKind::Integer, 0);
    radiusAttribut_ = &RegisterAttribute("radius", ValueKind::Integer);
    radiusAttribut_->Value.SetInteger(10);
    mittex_ = &RegisterAttribute("mittex", ValueKind::Integer);
    mittey_ = &RegisterAttribute("mittey", ValueKind::Integer);
    // Takes each attribute into its real. This has to follow all three registrations, since every
    // call reads all three pointers for the box.
    for (TAttribut* given : {mittex_, mittey_, radiusAttribut_})
        AttributeChanged(given);
    for (TAttribut* box : {links_, rechts_, oben_, unten_, breite_, hoehe_})
        box->Hidden = true;
    for (TMethode* boxMethod : {eckenSetzen_, linksObenSetzen_, rechtsUntenSetzen_, verschiebenNach_})
        boxMethod->Hidden = true;
    MakeSetters(asBasePart);
}

void TKreis::AttributeChanged(TAttribut* attribute) {
    const std::pair<TAttribut*, double*> taken[] = {
        {radiusAttribut_, &radius_}, {mittex_, &centreX_}, {mittey_, &centreY_}};
    for (const auto& [written, real] : taken)
        if (attribute == written) *real = written->Value.AsInteger();
    // The box uses the rounded values: a radius of 10.4 shown as 10 gives a box 20 wide. Whoever
    // changes the reals must call AttributesFromReals before this.
    const double x = mittex_->Value.AsInteger();
    const double y = mittey_->Value.AsInteger();
    const double r = radiusAttribut_->Value.AsInteger();
    SetEdges({x - r, x + r, y + r, y - r});
    Normalize();
}

void TKreis::CallMethod(std::int32_t number, TStack& stack) {
    TakeSnapshot();
    if (CallCentreMethod(*this, number, stack)) return;
    TGefuellteFigur::CallMethod(number, stack);
}

// Has no limit test, unlike the ellipse. The radius comes first, so it is already stored when a
// centre value raises the range fault.
void TKreis::AttributesFromReals() {
    StoreInteger(*radiusAttribut_, RoundToInt32(radius_));
    StoreInteger(*mittex_, RoundToInt32(centreX_));
    StoreInteger(*mittey_, RoundToInt32(centreY_));
}

void TKreis::MoveCentreTo(std::int32_t x, std::int32_t y) {
    // The distance from the integer centre; one beyond 32 bits is a range fault.
    MoveBy(RoundToInt32(static_cast<double>(x) - mittex_->Value.AsInteger()),
           RoundToInt32(static_cast<double>(y) - mittey_->Value.AsInteger()));
}

// The attributes must be refreshed before the box, which is computed from them; the other
// operations on the reals below keep the same order.
void TKreis::MoveBy(std::int32_t dx, std::int32_t dy) {
    centreX_ += dx;
    centreY_ += dy;
    AttributesFromReals();
    AttributeChanged(nullptr);
}

void TKreis::StretchAbout(double factor, double px, double py) {
    StoreBelowLimit(centreX_, px + (centreX_ - px) * factor);
    StoreBelowLimit(centreY_, py + (centreY_ - py) * factor);
    // Goes through the same check as the coordinates, not through StoreRadius as in the ellipse.
    StoreBelowLimit(radius_, factor * radius_);
    AttributesFromReals();
    AttributeChanged(nullptr);
}

// Needs no base call, since the box is rebuilt whole from the mirrored centre and a circle has no
// angle to change.
void TKreis::MirrorX(double x) {
    centreX_ = 2 * x - centreX_;
    AttributesFromReals();
    AttributeChanged(nullptr);
}

void TKreis::MirrorY(double y) {
    centreY_ = 2 * y - centreY_;
    AttributesFromReals();
    AttributeChanged(nullptr);
}

void TKreis::RotateAbout(double px, double py, double angle) {
    RotatePoint(centreX_, centreY_, px, py, angle);
    AttributesFromReals();
    AttributeChanged(nullptr);
}

std::unique_ptr<TObjekt> TKreis::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TKreis::Assign(const TObjekt& source) {
    TGefuellteFigur::Assign(source);
    // A triangle counts as a circle by its class id; it gives its outline and fill only, and the
    // box stays the circle's own.
    if (const auto* circle = dynamic_cast<const TKreis*>(&source)) {
        radius_ = circle->radius_;
        centreX_ = circle->centreX_;
        centreY_ = circle->centreY_;
        // The attributes are copied beside the reals because the box computed at the end reads
        // only the attributes.
        for (const auto& [to, from] : {std::pair{radiusAttribut_, circle->radiusAttribut_},
                                       {mittex_, circle->mittex_},
                                       {mittey_, circle->mittey_}})
            to->Value.CopyFrom(from->Value);
    }
    AttributeChanged(nullptr);
}

void TKreis::Draw(TDrawCanvas& surface) {
    TGefuellteFigur::Draw(surface);
    if (!Sichtbar()) return;
    // Drawn from the reals, not from the box, so fractions of centre and radius still count when
    // pixels are chosen.
    surface.Canvas().Ellipse({surface.ToScreenX(centreX_ - radius_), surface.ToScreenY(centreY_ + radius_),
                              surface.ToScreenX(centreX_ + radius_), surface.ToScreenY(centreY_ - radius_)});
}

} // namespace qor
