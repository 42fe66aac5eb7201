#include "classes/UTurtle.h"

#include "base/UCp1252.h"
#include "base/UNumericFault.h"
#include "base/URounding.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace qor {

namespace {

struct TMethodEntry {
    std::string_view Name;
    std::int32_t Number;
    std::array<std::string_view, 2> Parameters; // Real parameters; empty names end the list
    ValueKind Result;
};

// Registration order is the order of the help tree and of code completion.
constexpr std::array<TMethodEntry, 10> kMethods = {{
    {"vor", TTurtle::kVor, {"Streckenlänge"_cp, ""}, ValueKind::NoValue},
    {"zurück"_cp, TTurtle::kZurueck, {"Streckenlänge"_cp, ""}, ValueKind::NoValue},
    {"linksdrehen", TTurtle::kLinksdrehen, {"Winkel", ""}, ValueKind::NoValue},
    {"rechtsdrehen", TTurtle::kRechtsdrehen, {"Winkel", ""}, ValueKind::NoValue},
    {"setzeXY", TTurtle::kSetzeXY, {"x", "y"}, ValueKind::NoValue},
    {"stiftAuf", TTurtle::kStiftAuf, {"", ""}, ValueKind::NoValue},
    {"stiftAb", TTurtle::kStiftAb, {"", ""}, ValueKind::NoValue},
    {"allesLöschen"_cp, TTurtle::kAllesLoeschen, {"", ""}, ValueKind::NoValue},
    {"aufPunkt", TTurtle::kAufPunkt, {"", ""}, ValueKind::Boolean},
    {"vorPunkt", TTurtle::kVorPunkt, {"", ""}, ValueKind::Boolean},
}};

constexpr std::int32_t kLargestPenValue = 65535;
constexpr TColor kArrowColour = Rgb(255, 0, 0);
constexpr std::int32_t kArrowWidth = 2;
// The arrow head: its tip 20 ahead, its back corners 10 away at 120 and 240 degrees from the heading.
constexpr std::array<std::pair<double, double>, 3> kArrowPoints = {{{20, 0}, {10, 120}, {10, 240}}};
// How far the head's points and the point ahead lie from the turtle's place at most.
constexpr double kHeadReach = 21;
static_assert(std::ranges::all_of(kArrowPoints, [](const auto& point) { return point.first < kHeadReach; }));

struct TDirection {
    double Cos;
    double Sin;
};

TDirection DirectionOf(double degrees) {
    const double theta = degrees * std::numbers::pi / 180;
    return {std::cos(theta), std::sin(theta)};
}

// The whole part of a heading must be a whole number of 64 bits.
void CheckWholePart(double heading) {
    constexpr double kInt64Limit = 9223372036854775808.0; // 2^63
    if (!(std::abs(heading) < kInt64Limit)) throw TNumericFault(TFaultKind::RangeError);
}

// Pen style and width of a segment are 16 bits wide.
std::uint16_t PenValue(std::int32_t value) {
    if (value < 0 || value > kLargestPenValue) throw TNumericFault(TFaultKind::RangeError);
    return static_cast<std::uint16_t>(value);
}

// Like StoreInteger: only a real change marks the value as changed for the variables view.
void StoreReal(TAttribut& attribute, double value) {
    if (attribute.Value.Kind() != ValueKind::Real || attribute.Value.AsReal() != value)
        attribute.Value.SetReal(value);
}

void StretchCoordinate(double& value, double factor, double centre) {
    StoreBelowLimit(value, centre + factor * (value - centre));
}

void LineBetween(TDrawCanvas& surface, double x1, double y1, double x2, double y2) {
    TCanvas& canvas = surface.Canvas();
    canvas.MoveTo(surface.ToScreenX(x1), surface.ToScreenY(y1));
    canvas.LineTo(surface.ToScreenX(x2), surface.ToScreenY(y2));
}

// A segment as the canvas draws it: its pixels and their colour follow from these alone.
struct TScreenSegment {
    std::int32_t X1, Y1, X2, Y2;
    TColor Colour;
    std::uint16_t Style, Width;
    friend bool operator==(const TScreenSegment&, const TScreenSegment&) = default;
};

std::size_t HashOf(const TScreenSegment& s) {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (const std::uint64_t part : {std::uint64_t(std::uint32_t(s.X1)), std::uint64_t(std::uint32_t(s.Y1)),
                                     std::uint64_t(std::uint32_t(s.X2)), std::uint64_t(std::uint32_t(s.Y2)),
                                     std::uint64_t(s.Colour) << 32 | std::uint64_t(s.Style) << 16 | s.Width})
        h = (h ^ part) * 0x100000001B3u + (h >> 29);
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// One of each segment, in a table that grows with the segments that differ: a turtle going round
// the same figure keeps it small.
class TSegmentSet {
public:
    // Whether the segment was not in the set yet.
    bool Insert(const TScreenSegment& segment) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = HashOf(segment) & mask;; i = (i + 1) & mask) {
            if (!used_[i]) {
                slots_[i] = segment;
                used_[i] = true;
                ++count_;
                return true;
            }
            if (slots_[i] == segment) return false;
        }
    }

private:
    void Grow() {
        std::vector<TScreenSegment> slots = std::move(slots_);
        std::vector<bool> used = std::move(used_);
        slots_.assign(std::max<std::size_t>(256, slots.size() * 2), {});
        used_.assign(slots_.size(), false);
        count_ = 0;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (used[i]) Insert(slots[i]);
    }

    std::vector<TScreenSegment> slots_;
    std::vector<bool> used_;
    std::size_t count_ = 0;
};

TScreenSegment OnScreen(TDrawCanvas& surface, const TTrailSegment& s) {
    return {surface.ToScreenX(s.StartX),
            surface.ToScreenY(s.StartY),
            surface.ToScreenX(s.EndX),
            surface.ToScreenY(s.EndY),
            s.Colour,
            s.Style,
            s.Width};
}

// Whether the segment's pixels all lie outside a picture of that size: a line reaches less than
// its pen's width beyond its end points.
bool OutsidePicture(const TScreenSegment& s, std::int64_t width, std::int64_t height) {
    const std::int64_t reach = std::int64_t{s.Width} + 2;
    return std::int64_t{std::max(s.X1, s.X2)} + reach < 0 ||
           std::int64_t{std::min(s.X1, s.X2)} - reach >= width ||
           std::int64_t{std::max(s.Y1, s.Y2)} + reach < 0 ||
           std::int64_t{std::min(s.Y1, s.Y2)} - reach >= height;
}

// From this many segments on, a trail drawn in one go leaves out the segments that change no pixel.
constexpr std::size_t kLongTrail = 64;

// Which of the segments from `from` on a raster canvas must draw: each segment drawn again later
// with the same pixels and pen (a turtle going round the same figure) is covered by that later one
// everywhere, as trails draw opaque colours in copy mode, so only the last of equal segments counts;
// a segment wholly outside the picture draws nothing. The last segment is always drawn, so that
// the canvas's pen ends as the plain loop leaves it. None when a segment lies beyond the pixel
// range: the plain loop then meets that fault after drawing what it drew before it.
std::vector<bool> SegmentsThatShow(TDrawCanvas& surface, const std::vector<TTrailSegment>& trail,
                                   std::size_t from) {
    std::vector<bool> draw(trail.size() - from);
    const std::int64_t width = surface.BackBuffer().Width();
    const std::int64_t height = surface.BackBuffer().Height();
    TSegmentSet later;
    try {
        for (std::size_t i = trail.size(); i-- > from;) {
            const TScreenSegment segment = OnScreen(surface, trail[i]);
            draw[i - from] =
                i + 1 == trail.size() || (!OutsidePicture(segment, width, height) && later.Insert(segment));
        }
    } catch (const TNumericFault&) {
        return {};
    }
    return draw;
}

} // namespace

TTurtle::TTurtle(std::string_view name, bool asBasePart, TObjekt* owner) : TFigur(name, true, owner) {
    SetClassId(kIdTurtle);
    SetTypeName("TURTLE");
    SetDrawable(true);
    for (const TMethodEntry& entry : kMethods) {
        TMethode& method = RegisterMethod(entry.Name, entry.Number, entry.Result);
        for (std::string_view parameter : entry.Parameters)
            if (!parameter.empty()) method.AddParameter(parameter, ValueKind::Real, 0);
    }

    auto colour = CreateFarbe("", this, 0, 0, 0);
    farbe_ = colour.get();
    RegisterObjectAttribute("farbe", kIdFarbe, std::move(colour));
    linienstaerke_ = &RegisterAttribute("linienstärke"_cp, ValueKind::Integer);
    linienstaerke_->Value.SetInteger(3);
    turtleSichtbar_ = &RegisterAttribute("turtleSichtbar", ValueKind::Boolean);
    turtleSichtbar_->Value.SetBoolean(true);
    xAttribut_ = &RegisterAttribute("x", ValueKind::Real);
    yAttribut_ = &RegisterAttribute("y", ValueKind::Real);
    kurs_ = &RegisterAttribute("kurs", ValueKind::Real);

    // The box only follows the trail, and the pen is "farbe" and "linienstärke".
    for (TAttribut* unused :
         {links_, rechts_, oben_, unten_, breite_, hoehe_, randfarbeAttribut_, randstaerke_})
        unused->Hidden = true;
    for (TMethode* unused : {eckenSetzen_, linksObenSetzen_, rechtsUntenSetzen_, verschiebenNach_})
        unused->Hidden = true;
    trail_.reserve(kTrailStart);
    MakeSetters(asBasePart);
}

void TTurtle::ShowPosition() {
    StoreReal(*xAttribut_, x_);
    StoreReal(*yAttribut_, y_);
    StoreReal(*kurs_, heading_);
}

void TTurtle::AttributeChanged(TAttribut* attribute) {
    try {
        if (attribute == xAttribut_)
            MoveToTarget(xAttribut_->Value.AsReal(), y_);
        else if (attribute == yAttribut_)
            MoveToTarget(x_, yAttribut_->Value.AsReal());
        else if (attribute == kurs_)
            heading_ = kurs_->Value.AsReal();
        TFigur::AttributeChanged(attribute);
    } catch (const TNumericFault&) {
        // The turtle may have moved before the fault; its attributes say where it is.
        ShowPosition();
        throw;
    }
    ShowPosition();
}

void TTurtle::CallMethod(std::int32_t number, TStack& stack) {
    try {
        TFigur::CallMethod(number, stack);
        switch (number) {
        case kVor: Walk(stack.PopReal()); break;
        case kZurueck: Walk(-stack.PopReal()); break;
        case kLinksdrehen:
            heading_ = CheckedReal(heading_ + stack.PopReal());
            NormalizeHeading();
            break;
        case kRechtsdrehen:
            heading_ = CheckedReal(heading_ - stack.PopReal());
            NormalizeHeading();
            break;
        case kStiftAuf: penDown_ = false; break;
        case kStiftAb: penDown_ = true; break;
        case kAllesLoeschen: ClearTrail(); break;
        case kAufPunkt: stack.PushBoolean(onPoint_); break;
        case kVorPunkt: stack.PushBoolean(aheadPoint_); break;
        case kSetzeXY: {
            const double y = stack.PopReal();
            MoveToTarget(stack.PopReal(), y);
            break;
        }
        default: break;
        }
    } catch (const TNumericFault&) {
        ShowPosition();
        throw;
    }
    ShowPosition();
}

void TTurtle::Walk(double distance) {
    const TDirection ahead = DirectionOf(heading_);
    MoveToTarget(CheckedReal(x_ + ahead.Cos * distance), CheckedReal(y_ + ahead.Sin * distance));
}

void TTurtle::MoveToTarget(double x, double y) {
    const double fromX = x_;
    const double fromY = y_;
    x_ = x;
    y_ = y;
    if (!penDown_) return;
    WidenBoxTo(fromX, fromY);
    WidenBoxTo(x, y);
    const std::uint16_t style = PenValue(randart_->Value.AsInteger());
    const std::uint16_t width = PenValue(linienstaerke_->Value.AsInteger());
    AppendSegment({fromX, fromY, x, y, static_cast<TColor>(farbe_->ColourValue()), style, width});
}

void TTurtle::WidenBoxTo(double x, double y) {
    TEdges edges = Edges();
    const struct {
        bool beyond;
        double& edge;
        double value;
        TAttribut* shown;
    } sides[] = {{x < edges.Left, edges.Left, x, links_},
                 {x > edges.Right, edges.Right, x, rechts_},
                 {y < edges.Bottom, edges.Bottom, y, unten_},
                 {y > edges.Top, edges.Top, y, oben_}};
    for (const auto& side : sides)
        if (side.beyond) {
            side.edge = side.value;
            StoreInteger(*side.shown, RoundToInt32(side.value));
        }
    SetEdges(edges);
}

void TTurtle::AppendSegment(const TTrailSegment& segment) {
    if (static_cast<std::int32_t>(trail_.size()) == trailCapacity_) {
        trailCapacity_ += kTrailStep;
        // At least the room the language counts, and at least double: amortised constant time.
        const std::size_t wanted = static_cast<std::size_t>(trailCapacity_);
        if (trail_.capacity() < wanted) trail_.reserve(std::max(wanted, 2 * trail_.capacity()));
    }
    trail_.push_back(segment);
    if (!boundsValid_) return;
    if (trail_.size() == 1) {
        minX_ = maxX_ = segment.StartX;
        minY_ = maxY_ = segment.StartY;
    }
    WidenBounds(segment);
}

void TTurtle::WidenBounds(const TTrailSegment& s) {
    minX_ = std::min({minX_, s.StartX, s.EndX});
    maxX_ = std::max({maxX_, s.StartX, s.EndX});
    minY_ = std::min({minY_, s.StartY, s.EndY});
    maxY_ = std::max({maxY_, s.StartY, s.EndY});
}

void TTurtle::ClearTrail() {
    std::vector<TTrailSegment> empty;
    empty.reserve(kTrailStart);
    trail_.swap(empty);
    trailCapacity_ = kTrailStart;
    TrailEdited();
}

void TTurtle::TrailEdited() {
    ++trailRevision_;
    boundsValid_ = false;
}

void TTurtle::NormalizeHeading() {
    if (heading_ <= 360 && heading_ >= 0) return;
    CheckWholePart(heading_);
    // Heading - 360 * (trunc(Heading) div 360), computed exactly: both drop the same whole turns.
    // Adding 0 turns the -0 of a negative whole turn into 0.
    heading_ = std::fmod(heading_, 360.0) + 0.0;
}

void TTurtle::BoxFromTrail() {
    if (trail_.empty()) return;
    TEdges box{kCoordinateLimit, -kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit};
    for (const TTrailSegment& s : trail_)
        for (const auto& [x, y] : {std::pair{s.StartX, s.StartY}, {s.EndX, s.EndY}}) {
            box.Left = std::min(box.Left, x);
            box.Right = std::max(box.Right, x);
            box.Top = std::max(box.Top, y);
            box.Bottom = std::min(box.Bottom, y);
        }
    SetEdges(box);
    Normalize();
}

void TTurtle::MoveBy(std::int32_t dx, std::int32_t dy) {
    TFigur::MoveBy(dx, dy);
    TrailEdited();
    for (TTrailSegment& s : trail_) {
        s.StartX += dx;
        s.EndX += dx;
        s.StartY += dy;
        s.EndY += dy;
    }
    x_ += dx;
    y_ += dy;
    ShowPosition();
}

void TTurtle::StretchAbout(double factor, double cx, double cy) {
    // Checked first: the position has no limit, so it may leave the range of reals.
    const double x = CheckedReal(cx + factor * (x_ - cx));
    const double y = CheckedReal(cy + factor * (y_ - cy));
    TFigur::StretchAbout(factor, cx, cy);
    TrailEdited();
    for (TTrailSegment& s : trail_) {
        StretchCoordinate(s.StartX, factor, cx);
        StretchCoordinate(s.EndX, factor, cx);
        StretchCoordinate(s.StartY, factor, cy);
        StretchCoordinate(s.EndY, factor, cy);
    }
    x_ = x;
    y_ = y;
    ShowPosition();
}

void TTurtle::MirrorX(double a) {
    const double x = CheckedReal(2 * a - x_);
    TFigur::MirrorX(a);
    MirrorTrail(a, &TTrailSegment::StartX, &TTrailSegment::EndX);
    x_ = x;
    heading_ = 180 - heading_;
    NormalizeHeading();
    ShowPosition();
}

void TTurtle::MirrorY(double a) {
    const double y = CheckedReal(2 * a - y_);
    TFigur::MirrorY(a);
    MirrorTrail(a, &TTrailSegment::StartY, &TTrailSegment::EndY);
    y_ = y;
    heading_ = 0 - heading_; // never -0
    NormalizeHeading();
    ShowPosition();
}

void TTurtle::MirrorTrail(double a, double TTrailSegment::*start, double TTrailSegment::*end) {
    TrailEdited();
    for (TTrailSegment& s : trail_) {
        s.*start = 2 * a - s.*start;
        s.*end = 2 * a - s.*end;
    }
}

void TTurtle::RotateAbout(double cx, double cy, double angle) {
    const double heading = CheckedReal(heading_ + angle);
    TrailEdited();
    for (TTrailSegment& s : trail_) {
        RotatePoint(s.StartX, s.StartY, cx, cy, angle);
        RotatePoint(s.EndX, s.EndY, cx, cy, angle);
    }
    RotatePoint(x_, y_, cx, cy, angle);
    heading_ = heading;
    NormalizeHeading();
    BoxFromTrail();
    ShowPosition();
}

void TTurtle::Draw(TDrawCanvas& surface) {
    DrawTrail(surface, 0);
    DrawHead(surface);
}

TSurfaceFigure::TTrailKey TTurtle::TrailKey() const {
    return {true,           Sichtbar(),   Sichtbar() && TurtleSichtbar(), x_, y_, heading_,
            trailRevision_, trail_.size()};
}

void TTurtle::DrawTrail(TDrawCanvas& surface, std::size_t from) {
    TFigur::Draw(surface);
    if (!Sichtbar()) return;
    TCanvas& canvas = surface.Canvas();
    // A vector picture keeps every segment, as "Kopieren" always did.
    const std::vector<bool> draw =
        trail_.size() - std::min(from, trail_.size()) >= kLongTrail && !surface.RecordingPicture()
            ? SegmentsThatShow(surface, trail_, from)
            : std::vector<bool>{};
    for (std::size_t i = from; i < trail_.size(); ++i) {
        if (!draw.empty() && !draw[i - from]) continue;
        const TTrailSegment& s = trail_[i];
        canvas.Pen = {s.Colour, s.Width, static_cast<TPenStyle>(s.Style), TPenMode::Copy};
        LineBetween(surface, s.StartX, s.StartY, s.EndX, s.EndY);
    }
}

const TTurtle::THead& TTurtle::Head() const {
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (head_ && same(head_->X, x_) && same(head_->Y, y_) && same(head_->Heading, heading_)) return *head_;
    THead head{x_, y_, heading_, {}, {}};
    for (std::size_t i = 0; i < kArrowPoints.size(); ++i) {
        const auto [distance, angle] = kArrowPoints[i];
        const TDirection d = DirectionOf(heading_ + angle);
        head.Outline[i] = {x_ + distance * d.Cos, y_ + distance * d.Sin};
    }
    const TDirection ahead = DirectionOf(heading_);
    head.Ahead = {x_ + ahead.Cos, y_ + ahead.Sin};
    return head_.emplace(head);
}

void TTurtle::DrawHead(TDrawCanvas& surface) {
    if (!Sichtbar() || !TurtleSichtbar()) return;
    TCanvas& canvas = surface.Canvas();
    canvas.Pen = {kArrowColour, kArrowWidth, TPenStyle::Solid, TPenMode::Copy};
    const auto& outline = Head().Outline;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const auto& [x1, y1] = outline[i];
        const auto& [x2, y2] = outline[(i + 1) % outline.size()];
        LineBetween(surface, x1, y1, x2, y2);
    }
    canvas.SetPixel(surface.ToScreenX(x_), surface.ToScreenY(y_), kArrowColour);
}

TRect TTurtle::HeadArea(TDrawCanvas& surface) {
    if (!Sichtbar() || !TurtleSichtbar()) return {};
    // Room for the pen's width and its line ends on every side.
    constexpr std::int32_t kMargin = kArrowWidth + 3;
    std::int32_t left = surface.ToScreenX(x_);
    std::int32_t top = surface.ToScreenY(y_);
    std::int32_t right = left;
    std::int32_t bottom = top;
    for (const auto& [x, y] : Head().Outline) {
        left = std::min(left, surface.ToScreenX(x));
        right = std::max(right, surface.ToScreenX(x));
        top = std::min(top, surface.ToScreenY(y));
        bottom = std::max(bottom, surface.ToScreenY(y));
    }
    const auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {clamp(std::int64_t{left} - kMargin), clamp(std::int64_t{top} - kMargin),
            clamp(std::int64_t{right} + kMargin + 1), clamp(std::int64_t{bottom} + kMargin + 1)};
}

void TTurtle::CheckPixels(TDrawCanvas& surface) {
    if (!trail_.empty() && !boundsValid_) {
        minX_ = maxX_ = trail_.front().StartX;
        minY_ = maxY_ = trail_.front().StartY;
        for (const TTrailSegment& s : trail_)
            WidenBounds(s);
        boundsValid_ = true;
    }
    const bool trailDrawn = Sichtbar() && !trail_.empty();
    const bool headDrawn = Sichtbar() && TurtleSichtbar();
    // Well inside the 32-bit range no point can fail: the usual case costs no conversion, and not
    // even the head's points while the turtle is farther inside than they reach.
    constexpr double kSafe = 1 << 30;
    const auto safe = [&](double v) { return std::abs(v) < kSafe; };
    const bool originSafe =
        std::abs(surface.OriginX()) < kSafe / 2 && std::abs(surface.OriginY()) < kSafe / 2;
    const bool trailSafe = !trailDrawn || (safe(minX_) && safe(maxX_) && safe(minY_) && safe(maxY_));
    if (originSafe && trailSafe && std::abs(x_) < kSafe - kHeadReach && std::abs(y_) < kSafe - kHeadReach)
        return;
    const THead& head = Head();
    bool allSafe =
        originSafe && trailSafe && safe(x_) && safe(y_) && safe(head.Ahead.first) && safe(head.Ahead.second);
    if (headDrawn)
        for (const auto& [x, y] : head.Outline)
            allSafe = allSafe && safe(x) && safe(y);
    if (allSafe) return;

    for (const auto& [x, y] : {std::pair{x_, y_}, head.Ahead}) {
        surface.ToScreenX(x);
        surface.ToScreenY(y);
    }
    if (trailDrawn) {
        // Rounding and the origin's shift keep the order, so the extremes fail where any point does.
        surface.ToScreenX(minX_);
        surface.ToScreenX(maxX_);
        surface.ToScreenY(minY_);
        surface.ToScreenY(maxY_);
    }
    if (headDrawn) HeadArea(surface);
}

bool TTurtle::SomethingAt(TDrawCanvas& surface, double x, double y) {
    const TColor pixel = surface.Canvas().GetPixel(surface.ToScreenX(x), surface.ToScreenY(y));
    return pixel != surface.BackgroundPixel() && pixel != surface.AxisPixel();
}

void TTurtle::Probe(TDrawCanvas& surface) {
    const auto [aheadX, aheadY] = Head().Ahead;
    onPoint_ = SomethingAt(surface, x_, y_);
    aheadPoint_ = SomethingAt(surface, aheadX, aheadY);
}

bool TTurtle::ProbeReads(TDrawCanvas& surface, const TRect& area) {
    try {
        for (const auto& [x, y] : {std::pair{x_, y_}, Head().Ahead}) {
            const std::int32_t px = surface.ToScreenX(x);
            const std::int32_t py = surface.ToScreenY(y);
            if (px >= area.Left && px < area.Right && py >= area.Top && py < area.Bottom) return true;
        }
    } catch (const TNumericFault&) {
        return true; // the probe meets the fault where it always did
    }
    return false;
}

std::uint8_t TTurtle::ProbeReadings() const {
    return static_cast<std::uint8_t>((onPoint_ ? 1 : 0) | (aheadPoint_ ? 2 : 0));
}

void TTurtle::SetProbeReadings(std::uint8_t readings) {
    onPoint_ = (readings & 1) != 0;
    aheadPoint_ = (readings & 2) != 0;
}

std::unique_ptr<TObjekt> TTurtle::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TTurtle::Assign(const TObjekt& source) {
    TFigur::Assign(source);
    const auto* turtle = dynamic_cast<const TTurtle*>(&source);
    if (!turtle) return;
    CopyValue(*linienstaerke_, *turtle->linienstaerke_);
    farbe_->Assign(*turtle->farbe_);
    CopyValue(*turtleSichtbar_, *turtle->turtleSichtbar_);
    penDown_ = turtle->penDown_;
    x_ = turtle->x_;
    y_ = turtle->y_;
    heading_ = turtle->heading_;
    std::vector<TTrailSegment> trail;
    trail.reserve(static_cast<std::size_t>(turtle->trailCapacity_));
    trail.assign(turtle->trail_.begin(), turtle->trail_.end());
    trail_.swap(trail);
    trailCapacity_ = turtle->trailCapacity_;
    TrailEdited();
    for (const auto& [to, from] : {std::pair{xAttribut_, turtle->xAttribut_},
                                   {yAttribut_, turtle->yAttribut_},
                                   {kurs_, turtle->kurs_}})
        CopyValue(*to, *from);
}

} // namespace qor
