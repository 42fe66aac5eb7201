/*
 * Keeps a figure's box twice, as exact doubles in edges_ and as whole numbers in the attributes,
 * and carries changes both ways. The geometry methods change edges_ and then call Normalize, which
 * rounds them into the attributes; a written attribute comes in through AttributeChanged, which
 * rebuilds edges_ from the integers. snapshot_ holds an earlier box, from which the old width and
 * height are taken when a written edge crosses its opposite. The filled figure adds a brush on top
 * of the pen and leaves the geometry alone.
 */
#include "classes/UFigur.h"

#include "base/UCp1252.h"
#include "base/URounding.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace qor {

namespace {

// A factor this small would all but collapse the box: 0.00001 turns a width of 20 into 0.0002.
// Stretch compares magnitudes, so negative factors still pass.
constexpr double kSmallestStretch = 0.00001;

// Both edges across the line at axis; they swap places, so the box stays in order.
void MirrorEdges(double& low, double& high, double axis) {
    // Edges 2 and 6 mirrored at 5 become 8 and 4; the swap makes them 4 and 8.
    low = 2 * axis - low;
    high = 2 * axis - high;
    std::swap(low, high);
}

std::int32_t IntegerOf(const TAttribut* attribute) {
    return attribute->Value.AsInteger();
}

} // namespace

std::int32_t SaturatedInt32(std::int64_t value) {
    // Callers subtract in 64 bits and narrow here: 2147483647 - (-1) gives 2147483648, which is
    // held at 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void StoreBelowLimit(double& target, double value) {
    // Comparisons with NaN are false, so target keeps its old value; an early return on >= would
    // let NaN through.
    if (std::abs(value) < TFigur::kCoordinateLimit) target = value;
}

// --- TFigur ---

TFigur::TFigur(std::string_view name, bool asBasePart, TObjekt* owner) : TSurfaceFigure(name, owner) {
    SetClassId(kIdFigur);
    SetTypeName("FIGUR");
    RegisterMethod("verschieben", kVerschieben)
        .AddParameter("x-Verschiebung", ValueKind::Integer, 0)
        .AddParameter("y-Verschiebung", ValueKind::Integer, 0);
    eckenSetzen_ = &RegisterMethod("eckenSetzen", kEckenSetzen)
                        .AddParameter("links", ValueKind::Integer, 0)
                        .AddParameter("oben", ValueKind::Integer, 0)
                        .AddParameter("rechts", ValueKind::Integer, 0)
                        .AddParameter("unten", ValueKind::Integer, 0);
    linksObenSetzen_ = &RegisterMethod("linksObenSetzen", kLinksObenSetzen)
                            .AddParameter("links", ValueKind::Integer, 0)
                            .AddParameter("oben", ValueKind::Integer, 0);
    rechtsUntenSetzen_ = &RegisterMethod("rechtsUntenSetzen", kRechtsUntenSetzen)
                              .AddParameter("rechts", ValueKind::Integer, 0)
                              .AddParameter("unten", ValueKind::Integer, 0);
    strecken_ = &RegisterMethod("strecken", kStrecken).AddParameter("Streckugsfaktor", ValueKind::Real, 0);
    verschiebenNach_ = &RegisterMethod("verschiebenNach", kVerschiebenNach)
                            .AddParameter("links", ValueKind::Integer, 0)
                            .AddParameter("oben", ValueKind::Integer, 0);
    drehen_ = &RegisterMethod("drehen", kDrehen).AddParameter("Drehwinkel", ValueKind::Real, 0);
    drehenUm_ = &RegisterMethod("drehenUm", kDrehenUm)
                     .AddParameter("X-Koord. Drehpunkt", ValueKind::Integer, 0)
                     .AddParameter("Y-Koord. Drehpunkt", ValueKind::Integer, 0)
                     .AddParameter("Drehwinkel", ValueKind::Real, 0);
    streckenAn_ = &RegisterMethod("streckenAn", kStreckenAn)
                       .AddParameter("x-Koord. Zentrum", ValueKind::Integer, 0)
                       .AddParameter("y-Koord. Zentrum", ValueKind::Integer, 0)
                       .AddParameter("Faktor", ValueKind::Real, 0);

    // The registration order matters: TGruppe finds a member's matching attribute by its index, so
    // these must come first and in the same order in every figure.
    sichtbar_ = &RegisterAttribute("sichtbar", ValueKind::Boolean);
    sichtbar_->Value.SetBoolean(true);
    links_ = &RegisterAttribute("links", ValueKind::Integer);
    oben_ = &RegisterAttribute("oben", ValueKind::Integer);
    rechts_ = &RegisterAttribute("rechts", ValueKind::Integer);
    unten_ = &RegisterAttribute("unten", ValueKind::Integer);
    randstaerke_ = &RegisterAttribute("randstärke"_cp, ValueKind::Integer);
    randstaerke_->Value.SetInteger(1);
    randart_ = &RegisterAttribute("randart", ValueKind::Integer);
    auto outline = CreateFarbe("", this, 0, 0, 0);
    randfarbe_ = outline.get();
    randfarbeAttribut_ = &RegisterObjectAttribute("randfarbe", kIdFarbe, std::move(outline));
    breite_ = &RegisterAttribute("breite", ValueKind::Integer);
    hoehe_ = &RegisterAttribute("höhe"_cp, ValueKind::Integer);
    // Needs all six box attributes registered. The default edges show as "links" -10, "rechts" 10,
    // "oben" 10, "unten" -10, with width and height 20.
    Normalize();
    TakeSnapshot();
    MakeSetters(asBasePart);
}

void TFigur::Normalize() {
    if (edges_.Left > edges_.Right) std::swap(edges_.Left, edges_.Right);
    if (edges_.Bottom > edges_.Top) std::swap(edges_.Bottom, edges_.Top);
    const std::pair<double, TAttribut*> shown[] = {
        {edges_.Left, links_}, {edges_.Right, rechts_}, {edges_.Top, oben_}, {edges_.Bottom, unten_}};
    for (const auto& [edge, attribute] : shown)
        if (std::abs(edge) < kCoordinateLimit) StoreInteger(*attribute, RoundToInt32(edge));
    // Taken from the rounded attributes so that they always agree: edges 0.4 and 10.6 show as 0
    // and 11 with width 11, although the exact distance is 10.2.
    StoreInteger(*breite_, SaturatedInt32(std::int64_t{Rechts()} - Links()));
    StoreInteger(*hoehe_, SaturatedInt32(std::int64_t{Oben()} - Unten()));
}

// Acts just when the edges have crossed. With a snapshot from 0 to 20, writing 50 to "links" moves
// "rechts" to 50 + 20 = 70, while writing 5 leaves "rechts" alone and the box shrinks. A null
// attribute matches no edge and moves nothing.
void TFigur::KeepWidthAndHeight(const TAttribut* written) {
    if (Links() > Rechts()) {
        if (written == links_)
            StoreInteger(*rechts_, SaturatedInt32(std::int64_t{Links()} +
                                                  RoundToInt32(snapshot_.Right - snapshot_.Left)));
        else if (written == rechts_)
            StoreInteger(*links_, SaturatedInt32(std::int64_t{Rechts()} -
                                                 RoundToInt32(snapshot_.Right - snapshot_.Left)));
    }
    if (Oben() < Unten()) {
        if (written == unten_)
            StoreInteger(*oben_, SaturatedInt32(std::int64_t{Unten()} +
                                                RoundToInt32(snapshot_.Top - snapshot_.Bottom)));
        else if (written == oben_)
            StoreInteger(*unten_, SaturatedInt32(std::int64_t{Oben()} -
                                                 RoundToInt32(snapshot_.Top - snapshot_.Bottom)));
    }
}

void TFigur::AttributeChanged(TAttribut* attribute) {
    // Must run before TakeSnapshot below, since it reads the old size from snapshot_.
    KeepWidthAndHeight(attribute);
    // A written width or height stays as written; the derived classes act on it.
    if (attribute != breite_ && attribute != hoehe_) {
        StoreInteger(*breite_, SaturatedInt32(std::abs(std::int64_t{Links()} - Rechts())));
        StoreInteger(*hoehe_, SaturatedInt32(std::abs(std::int64_t{Oben()} - Unten())));
    }
    // The brace list follows the field order Left, Right, Top, Bottom. Any fraction the edges had
    // is lost here.
    edges_ = {static_cast<double>(Links()), static_cast<double>(Rechts()), static_cast<double>(Oben()),
              static_cast<double>(Unten())};
    TakeSnapshot();
}

void TFigur::CallMethod(std::int32_t number, TStack& stack) {
    // Lets EdgeSnapshot give the box as it was before the method ran.
    TakeSnapshot();
    switch (number) {
    case kVerschieben: {
        const std::int32_t dy = stack.PopInteger();
        MoveBy(stack.PopInteger(), dy);
        break;
    }
    case kEckenSetzen: {
        // The stack yields the last parameter first. Each pop but the final one has its own
        // statement, as the order of evaluation among call arguments is not fixed.
        const std::int32_t bottom = stack.PopInteger();
        const std::int32_t right = stack.PopInteger();
        const std::int32_t top = stack.PopInteger();
        SetCorners(stack.PopInteger(), top, right, bottom);
        break;
    }
    case kLinksObenSetzen: {
        const std::int32_t top = stack.PopInteger();
        SetTopLeft(stack.PopInteger(), top);
        break;
    }
    case kRechtsUntenSetzen: {
        const std::int32_t bottom = stack.PopInteger();
        SetBottomRight(stack.PopInteger(), bottom);
        break;
    }
    case kStrecken: Stretch(stack.PopReal()); break;
    case kVerschiebenNach: {
        const std::int32_t top = stack.PopInteger();
        MoveTo(stack.PopInteger(), top);
        break;
    }
    case kDrehen:
        // The angle is popped as an argument, so the stack stays balanced even where RotateAbout
        // does nothing.
        RotateAbout((edges_.Left + edges_.Right) / 2, (edges_.Top + edges_.Bottom) / 2, stack.PopReal());
        break;
    case kDrehenUm: {
        const double angle = stack.PopReal();
        const std::int32_t y = stack.PopInteger();
        RotateAbout(stack.PopInteger(), y, angle);
        break;
    }
    case kStreckenAn: {
        const double factor = stack.PopReal();
        const std::int32_t y = stack.PopInteger();
        StretchAbout(factor, stack.PopInteger(), y);
        break;
    }
    // Unknown numbers must leave the stack untouched: TGruppe calls this first and then pops the
    // arguments of its own methods.
    default: break;
    }
}

void TFigur::Draw(TDrawCanvas& surface) {
    if (!Sichtbar()) return;
    TPen& pen = surface.Canvas().Pen;
    pen.Width = IntegerOf(randstaerke_);
    pen.Style = static_cast<TPenStyle>(IntegerOf(randart_));
    pen.Color = static_cast<TColor>(randfarbe_->ColourValue());
}

std::unique_ptr<TObjekt> TFigur::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TFigur::Assign(const TObjekt& source) {
    TSurfaceFigure::Assign(source);
    const auto* figure = dynamic_cast<const TFigur*>(&source);
    if (!figure) return;
    edges_ = figure->edges_;
    Normalize();
    TakeSnapshot();
    for (const auto& [to, from] : {std::pair{sichtbar_, figure->sichtbar_},
                                   {randstaerke_, figure->randstaerke_},
                                   {randart_, figure->randart_}})
        CopyValue(*to, *from);
    // Copies into this figure's own colour object, so the pointer and the attribute stay paired.
    randfarbe_->Assign(*figure->randfarbe_);
}

void TFigur::SetTopLeft(std::int32_t x, std::int32_t y) {
    MoveTo(x, y);
}

void TFigur::MoveBy(std::int32_t dx, std::int32_t dy) {
    edges_.Left += dx;
    edges_.Right += dx;
    edges_.Top += dy;
    edges_.Bottom += dy;
    Normalize();
}

// Each edge is tested alone: at factor 2 about 0, an edge at 60000 would reach 120000 and stays,
// while one at -10 moves to -20. A negative factor swaps the sides, which Normalize puts back in
// order.
void TFigur::StretchAbout(double factor, double cx, double cy) {
    StoreBelowLimit(edges_.Left, cx + (edges_.Left - cx) * factor);
    StoreBelowLimit(edges_.Right, cx + (edges_.Right - cx) * factor);
    StoreBelowLimit(edges_.Top, cy + (edges_.Top - cy) * factor);
    StoreBelowLimit(edges_.Bottom, cy + (edges_.Bottom - cy) * factor);
    Normalize();
}

void TFigur::MirrorX(double x) {
    MirrorEdges(edges_.Left, edges_.Right, x);
    Normalize();
}

void TFigur::MirrorY(double y) {
    // Bottom is the low edge because y grows upwards.
    MirrorEdges(edges_.Bottom, edges_.Top, y);
    Normalize();
}

void TFigur::RotateAbout(double, double, double) {}

void TFigur::SetCorners(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    edges_ = {static_cast<double>(left), static_cast<double>(right), static_cast<double>(top),
              static_cast<double>(bottom)};
    Normalize();
    // Null means that no single attribute was written. The edges are reloaded from the attributes,
    // so a corner beyond the limit, which Normalize did not show, falls back to its former value.
    AttributeChanged(nullptr);
}

void TFigur::SetBottomRight(std::int32_t right, std::int32_t bottom) {
    // A corner beyond the opposite edge is allowed: with Left at 0, a right of -5 gives a box from
    // -5 to 0.
    edges_.Right = right;
    edges_.Bottom = bottom;
    Normalize();
    AttributeChanged(nullptr);
}

void TFigur::MoveTo(std::int32_t x, std::int32_t y) {
    // The shift is a whole number, so fractions survive: from Left 0.4 to x 5 it is 5, giving 5.4,
    // shown as 5. MoveBy is virtual, so a group takes its members along.
    MoveBy(RoundToInt32(x - edges_.Left), RoundToInt32(y - edges_.Top));
}

void TFigur::Stretch(double factor) {
    if (std::abs(factor) > kSmallestStretch)
        StretchAbout(factor, (edges_.Left + edges_.Right) / 2, (edges_.Top + edges_.Bottom) / 2);
    // Runs for a refused factor too and leaves whole edges: 0 to 5 halved gives 1.25 to 3.75, then
    // 1 to 4.
    AttributeChanged(nullptr);
}

void TFigur::RotatePoint(double& x, double& y, double cx, double cy, double angle) {
    const double theta = angle * std::numbers::pi / 180;
    // Both offsets are saved first, because y still needs the old x. The point (10, 0) turned by
    // 90 about the origin lands on (0, 10), up to rounding.
    const double dx = x - cx;
    const double dy = y - cy;
    x = cx + dx * std::cos(theta) - dy * std::sin(theta);
    y = cy + dx * std::sin(theta) + dy * std::cos(theta);
}

// --- TGefuellteFigur ---

TGefuellteFigur::TGefuellteFigur(std::string_view name, bool asBasePart, TObjekt* owner)
    : TFigur(name, true, owner) {
    // Replaces the class id that TFigur's constructor has just set.
    SetClassId(kIdGefuellteFigur);
    SetTypeName("GEFÜLLTEFIGUR"_cp);
    auto fill = CreateFarbe("", this, 255, 255, 255);
    fuellfarbe_ = fill.get();
    fuellfarbeAttribut_ = &RegisterObjectAttribute("füllfarbe"_cp, kIdFarbe, std::move(fill));
    fuellart_ = &RegisterAttribute("füllart"_cp, ValueKind::Integer);
    MakeSetters(asBasePart);
}

void TGefuellteFigur::Draw(TDrawCanvas& surface) {
    TFigur::Draw(surface);
    // The return inside TFigur::Draw ends just that call, so visibility is tested again before the
    // brush changes.
    if (!Sichtbar()) return;
    TBrush& brush = surface.Canvas().Brush;
    brush.Color = static_cast<TColor>(fuellfarbe_->ColourValue());
    brush.Style = static_cast<TBrushStyle>(fuellart_->Value.AsInteger());
}

std::unique_ptr<TObjekt> TGefuellteFigur::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TGefuellteFigur::Assign(const TObjekt& source) {
    TFigur::Assign(source);
    const auto* filled = dynamic_cast<const TGefuellteFigur*>(&source);
    // A source without a fill has passed on its box and outline by now; the fill here stays.
    if (!filled) return;
    fuellfarbe_->Assign(*filled->fuellfarbe_);
    CopyValue(*fuellart_, *filled->fuellart_);
}

} // namespace qor
