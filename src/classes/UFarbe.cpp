/*
 * Holds a colour as three integer attributes together with the packed value derived from them.
 * Component writes through SetRgb end in AttributeChanged, which clamps and packs; the setzergb
 * method, Assign and CreateFarbe all take that path. SetFromColourValue goes the opposite way,
 * from the packed value to the components.
 */
#include "classes/UFarbe.h"

#include "base/UCp1252.h"
#include "classes/UKlassen.h"

#include <algorithm>

namespace qor {

namespace {
constexpr std::int32_t kSetzeRgb = 1;

// Corrects the attribute itself, so 300 reads back as 255 and -5 as 0.
std::int32_t ClampComponent(TAttribut& component) {
    const std::int32_t value = std::clamp(component.Value.AsInteger(), 0, 255);
    if (value != component.Value.AsInteger()) component.Value.SetInteger(value);
    return value;
}
} // namespace

TFarbe::TFarbe(std::string_view name, bool asBasePart, TObjekt* owner) : TObjekt(name, owner) {
    SetClassId(kIdFarbe);
    SetTypeName("FARBE");
    RegisterMethod("setzergb", kSetzeRgb)
        .AddParameter("Rotwert", ValueKind::Integer, 0)
        .AddParameter("Grünwert"_cp, ValueKind::Integer, 0)
        .AddParameter("Blauwert", ValueKind::Integer, 0);
    rot_ = &RegisterAttribute("rot", ValueKind::Integer);
    gruen_ = &RegisterAttribute("grün"_cp, ValueKind::Integer);
    blau_ = &RegisterAttribute("blau", ValueKind::Integer);
    MakeSetters(asBasePart);
}

void TFarbe::SetRgb(std::int32_t r, std::int32_t g, std::int32_t b) {
    rot_->Value.SetInteger(r);
    gruen_->Value.SetInteger(g);
    blau_->Value.SetInteger(b);
    AttributeChanged(nullptr);
}

// Unpacks through unsigned bits: 0x00804020 gives red 32, green 64 and blue 128. A non-zero top
// byte reaches no component but stays in the colour value until AttributeChanged next rebuilds it.
void TFarbe::SetFromColourValue(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    rot_->Value.SetInteger(static_cast<std::int32_t>(bits & 0xFF));
    gruen_->Value.SetInteger(static_cast<std::int32_t>((bits >> 8) & 0xFF));
    blau_->Value.SetInteger(static_cast<std::int32_t>((bits >> 16) & 0xFF));
    colourValue_ = colour;
}

void TFarbe::AttributeChanged(TAttribut*) {
    const std::int32_t r = ClampComponent(*rot_);
    const std::int32_t g = ClampComponent(*gruen_);
    const std::int32_t b = ClampComponent(*blau_);
    // Clamping comes first so that no component spills into its neighbour: 255, 128, 0 gives 255 +
    // 32768 = 33023.
    colourValue_ = r + 256 * g + 65536 * b;
}

void TFarbe::CallMethod(std::int32_t number, TStack& stack) {
    if (number != kSetzeRgb) return;
    // The last argument lies on top of the stack, so blue comes off first.
    const std::int32_t b = stack.PopInteger();
    const std::int32_t g = stack.PopInteger();
    const std::int32_t r = stack.PopInteger();
    SetRgb(r, g, b);
}

void TFarbe::Draw(TDrawCanvas&) {}

std::unique_ptr<TObjekt> TFarbe::Clone(std::string_view name, TObjekt* owner) const {
    auto copy = std::make_unique<TFarbe>(name, false, owner);
    copy->Assign(*this);
    return copy;
}

void TFarbe::Assign(const TObjekt& source) {
    TObjekt::Assign(source);
    // A source that is no colour leaves the components unchanged.
    if (const auto* colour = dynamic_cast<const TFarbe*>(&source))
        SetRgb(colour->Rot(), colour->Gruen(), colour->Blau());
}

std::unique_ptr<TFarbe> CreateFarbe(std::string_view name, TObjekt* owner, std::int32_t r, std::int32_t g,
                                    std::int32_t b) {
    auto colour = std::make_unique<TFarbe>(name, false, owner);
    colour->SetRgb(r, g, b);
    return colour;
}

std::unique_ptr<TObjekt> MakeColourConstant(std::string_view name, std::int32_t r, std::int32_t g,
                                            std::int32_t b) {
    return CreateFarbe(name, nullptr, r, g, b);
}

} // namespace qor
