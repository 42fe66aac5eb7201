/*
 * Holds lines of text, fits the rectangle to them and draws them aligned inside it. Fitting and
 * drawing share the same font setup and vertical metrics, so the font must be set on a canvas
 * before anything is measured there. Adding a line, writing an attribute and stretching lead to a
 * new fitting while automatic sizing is on. Fitting moves only the right and bottom edges, and
 * Normalize has to follow it. Drawing measures again on its own canvas and places each line by its
 * own width.
 */
#include "classes/UTextfeld.h"

#include "base/UCp1252.h"
#include "base/URounding.h"
#include "classes/UKlassen.h"
#include "drawing/UPlatform.h"

#include <algorithm>
#include <utility>

namespace qor {

namespace {

// With several lines every line is as high as this text, descenders or not.
constexpr std::string_view kLineHeightSample = "HDF|g";

// The 64-bit counterpart of TTextMetrics without the width, so that many lines can be added up
// before the result is saturated.
struct TVerticalMetrics {
    std::int64_t LineHeight = 0;
    std::int64_t Gap = 0;
    std::int64_t Height = 0;
};

// A single line is measured by its own text. The gap is a quarter of the line height, rounded, and
// lies only between lines here: three lines of height 16 have gap 4 and a total of 3 * 16 + 2 * 4
// = 56. No lines give zeros.
TVerticalMetrics VerticalMetrics(TCanvas& canvas, const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    const auto count = static_cast<std::int64_t>(lines.size());
    const std::int64_t h =
        canvas.TextHeight(count == 1 ? std::string_view(lines.front()) : kLineHeightSample);
    const std::int64_t g = RoundToInt32(h / 4.0);
    return {h, g, h * count + g * (count - 1)};
}

// Half of what is left over, rounded halves to even, so the text sits in the middle.
std::int64_t HalfOf(std::int64_t room) {
    // A room of 5 gives 2 and a room of 7 gives 4. Text larger than the box has a negative room,
    // so it sticks out about equally on both sides.
    return static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(room) / 2));
}

} // namespace

TTextfeld::TTextfeld(std::string_view name, bool asBasePart, TObjekt* owner) : TRechteck(name, true, owner) {
    SetClassId(kIdTextfeld);
    SetTypeName("TEXTFELD");
    SetDrawable(true);
    RegisterMethod("zeileHinzufügen"_cp, kZeileHinzufuegen).AddParameter("Text", ValueKind::String, 0);
    RegisterMethod("zeilenLöschen"_cp, kZeilenLoeschen);

    groesseAutomatisch_ = &RegisterAttribute("groesseAutomatischAnpassen", ValueKind::Boolean);
    groesseAutomatisch_->Value.SetBoolean(true);
    ausrichtungHorizontal_ = &RegisterAttribute("ausrichtungHorizontal", ValueKind::Integer);
    ausrichtungVertikal_ = &RegisterAttribute("ausrichtungVertikal", ValueKind::Integer);
    schriftart_ = &RegisterAttribute("schriftart", ValueKind::String);
    schriftart_->Value.SetString("Arial");
    schriftgroesse_ = &RegisterAttribute("schriftgröße"_cp, ValueKind::Integer);
    schriftgroesse_->Value.SetInteger(12);
    auto textColour = CreateFarbe("", this, 0, 0, 0);
    // The plain pointer is taken before the object is moved into the attribute, because textColour
    // is empty afterwards.
    schriftfarbe_ = textColour.get();
    RegisterObjectAttribute("schriftfarbe", kIdFarbe, std::move(textColour));
    durchsichtig_ = &RegisterAttribute("durchsichtig", ValueKind::Boolean);
    durchsichtig_->Value.SetBoolean(false);
    MakeSetters(asBasePart);
}

// Only the widest line counts for the width, and the gap around the text is left for FitBoxToText
// to add.
TTextMetrics TTextfeld::Measure(TCanvas& canvas, const std::vector<std::string>& lines) {
    const TVerticalMetrics vertical = VerticalMetrics(canvas, lines);
    std::int32_t width = 0;
    for (const std::string& line : lines)
        width = std::max(width, canvas.TextWidth(line));
    return {SaturatedInt32(vertical.LineHeight), SaturatedInt32(vertical.Gap),
            SaturatedInt32(vertical.Height), width};
}

// Sets just the name and size, which the measuring needs; Draw sets the colour itself.
void TTextfeld::SetFont(TCanvas& canvas) const {
    canvas.Font.Name = schriftart_->Value.AsString();
    canvas.Font.Size = schriftgroesse_->Value.AsInteger();
}

void TTextfeld::FitBoxToText() {
    // These stay zero without lines or a platform, and the box then shrinks to its top-left
    // corner.
    TTextMetrics metrics;
    // Without a platform (a factory's prototypes outside a run) there is nothing to measure with.
    if (!lines_.empty() && PlatformInstalled()) {
        TCanvas& canvas = Platform().MeasureCanvas();
        SetFont(canvas);
        metrics = Measure(canvas, lines_);
    }
    // The gap is added on both sides: left 10, width 50 and gap 4 give right 68. Downwards, top
    // 100 and height 56 give bottom 36.
    const std::int32_t right =
        SaturatedInt32(std::int64_t{Links()} + metrics.Width + 2 * std::int64_t{metrics.Gap});
    const std::int32_t bottom =
        SaturatedInt32(std::int64_t{Oben()} - metrics.Height - 2 * std::int64_t{metrics.Gap});
    // Attributes and edges are both written so that they agree. Width and height are not touched
    // here, which is why the callers go on to Normalize or to the rectangle's AttributeChanged.
    StoreInteger(*rechts_, right);
    StoreInteger(*unten_, bottom);
    SetEdges({static_cast<double>(Links()), static_cast<double>(right), static_cast<double>(Oben()),
              static_cast<double>(bottom)});
}

void TTextfeld::AddLine(std::string_view text) {
    lines_.emplace_back(text);
    // With automatic sizing off the line is still stored, but the box keeps its size and the text
    // may reach beyond it.
    if (!GroesseAutomatischAnpassen()) return;
    FitBoxToText();
    Normalize(); // width and height follow the new edges
}

void TTextfeld::AttributeChanged(TAttribut* attribute) {
    // Fitting comes before the rectangle's handling, so a written non-negative width still moves
    // the right edge afterwards. That width lasts until the next fitting replaces it.
    if (GroesseAutomatischAnpassen()) FitBoxToText();
    TRechteck::AttributeChanged(attribute);
}

void TTextfeld::CallMethod(std::int32_t number, TStack& stack) {
    // The rectangle gets every number first; the two text methods are then handled here, and only
    // adding a line pops a value.
    TRechteck::CallMethod(number, stack);
    switch (number) {
    case kZeileHinzufuegen: AddLine(stack.PopString()); break;
    // The box stays until the next fitting.
    case kZeilenLoeschen: lines_.clear(); break;
    default: break;
    }
}

void TTextfeld::StretchAbout(double factor, double cx, double cy) {
    TRechteck::StretchAbout(factor, cx, cy);
    if (!GroesseAutomatischAnpassen()) return;
    // The font size is not stretched, so the box is measured again from its new top-left corner
    // and the stretched right and bottom edges are replaced.
    FitBoxToText();
    Normalize();
}

// Gives the upper edge of the first line, with y growing upwards. For top 100, bottom 20, height
// 56 and gap 4, centred text starts at 88, top-aligned at 96 and bottom-aligned at 80, which
// leaves one gap below the last line.
std::int32_t TTextfeld::FirstLineTop(const TTextMetrics& m) const {
    const std::int64_t top = Oben(), bottom = Unten();
    switch (ausrichtungVertikal_->Value.AsInteger()) {
    case kZentriert: return SaturatedInt32(top - HalfOf(top - bottom - m.Height));
    case kLinksOderObenbuendig: return SaturatedInt32(top - m.Gap);
    case kRechtsOderUntenbuendig: return SaturatedInt32(bottom + m.Height + m.Gap);
    default: return SaturatedInt32(top);
    }
}

// Called once per line, so shorter lines are aligned on their own. For left 10, right 110, width
// 50 and gap 4 the results are 35 centred, 14 on the left and 56 on the right.
std::int32_t TTextfeld::LineLeft(std::int32_t width, std::int32_t gap) const {
    const std::int64_t left = Links(), right = Rechts();
    switch (ausrichtungHorizontal_->Value.AsInteger()) {
    case kZentriert: return SaturatedInt32(left + HalfOf(right - left - width));
    case kLinksOderObenbuendig: return SaturatedInt32(left + gap);
    case kRechtsOderUntenbuendig: return SaturatedInt32(right - width - gap);
    default: return SaturatedInt32(left);
    }
}

void TTextfeld::Draw(TDrawCanvas& surface) {
    if (!Sichtbar()) return;
    if (!Durchsichtig()) TRechteck::Draw(surface);
    if (lines_.empty()) return;
    TCanvas& canvas = surface.Canvas();
    SetFont(canvas);
    canvas.Font.Color = static_cast<TColor>(schriftfarbe_->ColourValue());
    // A clear brush keeps the text from painting a background over the fill.
    canvas.Brush.Style = TBrushStyle::Clear;
    const TVerticalMetrics vertical = VerticalMetrics(canvas, lines_);
    // The width stays 0 because the loop below measures each line itself.
    TTextMetrics metrics{SaturatedInt32(vertical.LineHeight), SaturatedInt32(vertical.Gap),
                         SaturatedInt32(vertical.Height), 0};
    std::int64_t y = FirstLineTop(metrics);
    for (const std::string& line : lines_) {
        const std::int32_t x = LineLeft(canvas.TextWidth(line), metrics.Gap);
        canvas.TextOut(surface.ToScreenX(x), surface.ToScreenY(static_cast<double>(y)), line);
        // The next line lies lower, so y decreases: with height 16 and gap 4, a start at 88 is
        // followed by 68 and 48.
        y -= vertical.LineHeight + vertical.Gap;
    }
    // The brush is set back to solid so that later drawing on this canvas can fill again.
    canvas.Brush.Style = TBrushStyle::Solid;
}

std::unique_ptr<TObjekt> TTextfeld::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TTextfeld::Assign(const TObjekt& source) {
    TRechteck::Assign(source);
    const auto* box = dynamic_cast<const TTextfeld*>(&source);
    if (!box) return;
    // The settings are copied value by value, and no fitting is called here.
    for (const auto& [to, from] : {std::pair{groesseAutomatisch_, box->groesseAutomatisch_},
                                   {schriftart_, box->schriftart_},
                                   {ausrichtungHorizontal_, box->ausrichtungHorizontal_},
                                   {ausrichtungVertikal_, box->ausrichtungVertikal_},
                                   {schriftgroesse_, box->schriftgroesse_},
                                   {durchsichtig_, box->durchsichtig_}})
        to->Value.CopyFrom(from->Value);
    // The colour's content is copied into this box's own colour object, so the two boxes do not
    // share one.
    schriftfarbe_->Assign(*box->schriftfarbe_);
    lines_ = box->lines_;
}

} // namespace qor
