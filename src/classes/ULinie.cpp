/*
 * Implements the line and the triangle, figures defined by real-valued points instead of by their
 * box. Moving, stretching, mirroring and turning change the points first and then derive the box
 * from them, so fractions survive a series of operations. The line also shows its ends as integer
 * attributes: a write to one of these goes into the real point, and after other changes the
 * rounded values are written back. The triangle has no corner attributes and takes new corners
 * through a method call.
 */
#include "classes/ULinie.h"

#include "base/UCp1252.h"
#include "base/URounding.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qor {

namespace {

// The y argument lies above x on the stack and must come off first: for (3, 7), 7 is popped, then
// 3.
TRealPoint PopRealPoint(TStack& stack) {
    const double y = stack.PopInteger();
    return {static_cast<double>(stack.PopInteger()), y};
}

// Scales the distance to the fixed point (px, py): with px 10 and factor 2, X 13 leads to 10 + 3 *
// 2 = 16.
void StretchPoint(TRealPoint& point, double factor, double px, double py) {
    StoreBelowLimit(point.X, px + (point.X - px) * factor);
    StoreBelowLimit(point.Y, py + (point.Y - py) * factor);
}

} // namespace

// --- TLinie ---

TLinie::TLinie(std::string_view name, bool asBasePart, TObjekt* owner) : TFigur(name, true, owner) {
    SetClassId(kIdLinie);
    SetTypeName("LINIE");
    SetDrawable(true);
    RegisterMethod("punkt1Setzen", kPunkt1Setzen)
        .AddParameter("x", ValueKind::Integer, 0)
        .AddParameter("y", ValueKind::Integer, 0);
    RegisterMethod("punkt2Setzen", kPunkt2Setzen)
        .AddParameter("x", ValueKind::Integer, 0)
        .AddParameter("y", ValueKind::Integer, 0);
    RegisterMethod("endpunkteSetzen", kEndpunkteSetzen)
        .AddParameter("x1", ValueKind::Integer, 0)
        .AddParameter("y1", ValueKind::Integer, 0)
        .AddParameter("x2", ValueKind::Integer, 0)
        .AddParameter("y2", ValueKind::Integer, 0);
    // Holds the addresses of the member pointers, so the loop below both registers the attributes
    // and sets x1_ to y2_. The start values are those the two ends already have.
    const struct {
        TAttribut** Attribute;
        const char* Name;
        double Start;
    } coordinates[] = {
        {&x1_, "x1", end1_.X}, {&y1_, "y1", end1_.Y}, {&x2_, "x2", end2_.X}, {&y2_, "y2", end2_.Y}};
    for (const auto& c : coordinates) {
        *c.Attribute = &RegisterAttribute(c.Name, ValueKind::Integer);
        (*c.Attribute)->Value.SetInteger(RoundToInt32(c.Start));
    }
    auto colour = CreateFarbe("farbe", this, 0, 0, 0);
    // The plain pointer has to be taken before the move below, which hands the colour to the
    // attribute and leaves the local pointer empty.
    farbe_ = colour.get();
    farbeAttribut_ = &RegisterObjectAttribute("farbe", kIdFarbe, std::move(colour));
    linienStaerke_ = &RegisterAttribute("linienStärke"_cp, ValueKind::Integer);
    // The outline style is the line's style.
    randart_->Name = "linienart";
    // Hidden entries stay registered; AttributeChanged still keeps the four edges among them up to
    // date.
    for (TAttribut* unused :
         {links_, rechts_, oben_, unten_, breite_, hoehe_, randfarbeAttribut_, randstaerke_})
        unused->Hidden = true;
    for (TMethode* boxMethod : {eckenSetzen_, linksObenSetzen_, rechtsUntenSetzen_})
        boxMethod->Hidden = true;
    MakeSetters(asBasePart);
}

// Sorts the coordinates, so the box is right whichever way the line runs; y grows upwards. Ends
// (5, 2) and (1, 9) give left 1, right 5, top 9, bottom 2.
void TLinie::BoxFromEndpoints() {
    SetEdges({std::min(end1_.X, end2_.X), std::max(end1_.X, end2_.X), std::max(end1_.Y, end2_.Y),
              std::min(end1_.Y, end2_.Y)});
}

// Runs after a write to an attribute, and with nullptr from EndpointsChanged; then no coordinate
// matches and only the shown integers are refreshed.
void TLinie::AttributeChanged(TAttribut* attribute) {
    TFigur::AttributeChanged(attribute);
    const std::pair<TAttribut*, double*> taken[] = {
        {x1_, &end1_.X}, {y1_, &end1_.Y}, {x2_, &end2_.X}, {y2_, &end2_.Y}};
    // Only the written coordinate is replaced, the others keep their fractions: with end 1 at
    // (2.4, 3.6), writing 5 to x1 gives (5, 3.6).
    for (const auto& [written, real] : taken)
        if (attribute == written) {
            *real = written->Value.AsInteger();
            BoxFromEndpoints();
        }
    // Read after the loop above, so that the edges shown below belong to the new ends.
    const TEdges& e = Edges();
    const std::pair<TAttribut*, double> shown[] = {{x1_, end1_.X}, {y1_, end1_.Y},    {x2_, end2_.X},
                                                   {y2_, end2_.Y}, {links_, e.Left},  {rechts_, e.Right},
                                                   {oben_, e.Top}, {unten_, e.Bottom}};
    for (const auto& [shownIn, real] : shown)
        StoreInteger(*shownIn, RoundToInt32(real));
}

// The last step of every operation that sets the real ends directly. Without it the attributes and
// the box would still describe the old line.
void TLinie::EndpointsChanged() {
    const std::pair<TAttribut*, double> shown[] = {
        {x1_, end1_.X}, {y1_, end1_.Y}, {x2_, end2_.X}, {y2_, end2_.Y}};
    for (const auto& [shownIn, real] : shown)
        StoreInteger(*shownIn, RoundToInt32(real));
    BoxFromEndpoints();
    Normalize();
    // Passing no attribute refreshes the edges without reading the rounded coordinates back: an
    // end at 2.4 shows 2 but stays 2.4.
    AttributeChanged(nullptr);
}

void TLinie::CallMethod(std::int32_t number, TStack& stack) {
    switch (number) {
    case kPunkt1Setzen:
        end1_ = PopRealPoint(stack);
        EndpointsChanged();
        break;
    case kPunkt2Setzen:
        end2_ = PopRealPoint(stack);
        EndpointsChanged();
        break;
    case kEndpunkteSetzen:
        // The second point was pushed last, so it is popped first: (1, 2, 3, 4) gives end 2 = (3,
        // 4), then end 1 = (1, 2).
        end2_ = PopRealPoint(stack);
        end1_ = PopRealPoint(stack);
        EndpointsChanged();
        break;
    default: break;
    }
    // The base receives the line's own numbers too; their arguments are off the stack by then.
    TFigur::CallMethod(number, stack);
}

void TLinie::MoveBy(std::int32_t dx, std::int32_t dy) {
    for (TRealPoint* end : {&end1_, &end2_}) {
        end->X += dx;
        end->Y += dy;
    }
    EndpointsChanged();
}

void TLinie::StretchAbout(double factor, double px, double py) {
    // Whatever box the base leaves is replaced by the one from the stretched ends.
    TFigur::StretchAbout(factor, px, py);
    StretchPoint(end1_, factor, px, py);
    StretchPoint(end2_, factor, px, py);
    EndpointsChanged();
}

// Reflects both ends at the vertical through x: with x 10, an end at 13 lands on 7. The ends keep
// their numbers even when left and right swap.
void TLinie::MirrorX(double x) {
    TFigur::MirrorX(x);
    end1_.X = 2 * x - end1_.X;
    end2_.X = 2 * x - end2_.X;
    EndpointsChanged();
}

void TLinie::MirrorY(double y) {
    TFigur::MirrorY(y);
    end1_.Y = 2 * y - end1_.Y;
    end2_.Y = 2 * y - end2_.Y;
    EndpointsChanged();
}

// Turns the ends, not the box: a level line after a quarter turn has a box of no width.
void TLinie::RotateAbout(double px, double py, double angle) {
    RotatePoint(end1_.X, end1_.Y, px, py, angle);
    RotatePoint(end2_.X, end2_.Y, px, py, angle);
    EndpointsChanged();
}

void TLinie::Draw(TDrawCanvas& surface) {
    TCanvas& canvas = surface.Canvas();
    canvas.Pen.Style = static_cast<TPenStyle>(randart_->Value.AsInteger());
    canvas.Pen.Color = static_cast<TColor>(farbe_->ColourValue());
    canvas.Pen.Width = linienStaerke_->Value.AsInteger();
    canvas.Pen.Mode = TPenMode::Copy;
    // An invisible line has still set the pen by now, but draws nothing and leaves the brush
    // alone.
    if (!Sichtbar()) return;
    const TPoint from{surface.ToScreenX(end1_.X), surface.ToScreenY(end1_.Y)};
    const TPoint to{surface.ToScreenX(end2_.X), surface.ToScreenY(end2_.Y)};
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
    // The brush always ends up solid, whatever style it had before the call.
    canvas.Brush.Style = TBrushStyle::Solid;
}

std::unique_ptr<TObjekt> TLinie::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

// A source that is not a line gives only the base part. The colour's content is copied into the
// line's own colour object, and the ends are taken as reals, not from their rounded attributes.
void TLinie::Assign(const TObjekt& source) {
    TFigur::Assign(source);
    const auto* line = dynamic_cast<const TLinie*>(&source);
    if (!line) return;
    farbe_->Assign(*line->farbe_);
    linienStaerke_->Value.CopyFrom(line->linienStaerke_->Value);
    end1_ = line->end1_;
    end2_ = line->end2_;
    EndpointsChanged();
}

// --- TDreieck ---

TDreieck::TDreieck(std::string_view name, bool asBasePart, TObjekt* owner)
    : TGefuellteFigur(name, true, owner) {
    SetClassId(kIdDreieck);
    SetTypeName("DREIECK");
    SetDrawable(true);
    auto& corners = RegisterMethod("eckenSetzen", kEckenSetzen3);
    for (const char* parameter : {"x1", "y1", "x2", "y2", "x3", "y3"})
        corners.AddParameter(parameter, ValueKind::Integer, 0);
    RegisterMethod("spiegleX", kSpiegleX);
    RegisterMethod("spiegleY", kSpiegleY);
    BoxFromPoints();
    // The three points determine the box, so its attributes and the box methods below are hidden.
    for (TAttribut* box : {links_, rechts_, oben_, unten_, breite_, hoehe_})
        box->Hidden = true;
    for (TMethode* replaced : {eckenSetzen_, linksObenSetzen_, rechtsUntenSetzen_})
        replaced->Hidden = true;
    MakeSetters(asBasePart);
}

// Must follow each change of points_, or the edges would still describe the old corners.
void TDreieck::BoxFromPoints() {
    SetEdges(BoxAround(points_));
    Normalize();
}

void TDreieck::CallMethod(std::int32_t number, TStack& stack) {
    TGefuellteFigur::CallMethod(number, stack);
    // Taken after the base has handled the number, so the mirror axis comes from the current box.
    const TEdges& e = Edges();
    switch (number) {
    // Mirrors about the middle of the box, which therefore stays in place: with left 2 and right 8
    // the axis is 5, and a corner at 2 goes to 8.
    case kSpiegleX: MirrorX((e.Left + e.Right) / 2); break;
    case kSpiegleY: MirrorY((e.Top + e.Bottom) / 2); break;
    case kEckenSetzen3:
        // Filled from the last corner back, as the last pair lies on top: (1, 2, 3, 4, 5, 6) sets
        // the third corner to (5, 6) first.
        for (auto point = points_.rbegin(); point != points_.rend(); ++point)
            *point = PopRealPoint(stack);
        BoxFromPoints();
        break;
    default: break;
    }
}

void TDreieck::MoveBy(std::int32_t dx, std::int32_t dy) {
    TGefuellteFigur::MoveBy(dx, dy);
    for (TRealPoint& p : points_) {
        p.X += dx;
        p.Y += dy;
    }
    BoxFromPoints();
}

void TDreieck::StretchAbout(double factor, double px, double py) {
    TGefuellteFigur::StretchAbout(factor, px, py);
    for (TRealPoint& p : points_)
        StretchPoint(p, factor, px, py);
    BoxFromPoints();
}

// Works on the corners alone, without the base; the box follows from them.
void TDreieck::MirrorX(double x) {
    for (TRealPoint& p : points_)
        p.X = 2 * x - p.X;
    BoxFromPoints();
}

void TDreieck::MirrorY(double y) {
    for (TRealPoint& p : points_)
        p.Y = 2 * y - p.Y;
    BoxFromPoints();
}

void TDreieck::RotateAbout(double px, double py, double angle) {
    for (TRealPoint& p : points_)
        RotatePoint(p.X, p.Y, px, py, angle);
    BoxFromPoints();
}

void TDreieck::Draw(TDrawCanvas& surface) {
    TGefuellteFigur::Draw(surface);
    if (!Sichtbar()) return;
    // The real corners become pixels only here, so drawing never rounds the stored points.
    for (std::size_t i = 0; i < points_.size(); ++i)
        pointPixels_[i] = {surface.ToScreenX(points_[i].X), surface.ToScreenY(points_[i].Y)};
    surface.Canvas().Polygon(std::vector<TPoint>(pointPixels_.begin(), pointPixels_.end()));
}

std::unique_ptr<TObjekt> TDreieck::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

// A source of another class gives only the base part and leaves the corners as they are.
void TDreieck::Assign(const TObjekt& source) {
    TGefuellteFigur::Assign(source);
    if (const auto* triangle = dynamic_cast<const TDreieck*>(&source)) points_ = triangle->points_;
}

} // namespace qor
