#pragma once
// Colours as objects: red, green and blue, each 0 … 255, and the platform colour value made of
// them (red in the lowest byte, 0x00BBGGRR). Every colour attribute of the class library holds one,
// and so does every colour constant of a variable space.

#include "runtime/UObjekt.h"

#include <memory>
#include <string_view>

namespace qor {

class TFarbe : public TObjekt {
public:
    TFarbe(std::string_view name, bool asBasePart, TObjekt* owner);

    std::int32_t ColourValue() const { return colourValue_; }
    std::int32_t Rot() const { return rot_->Value.AsInteger(); }
    std::int32_t Gruen() const { return gruen_->Value.AsInteger(); }
    std::int32_t Blau() const { return blau_->Value.AsInteger(); }

    // Writes the three components, then clamps them and derives the colour value.
    void SetRgb(std::int32_t r, std::int32_t g, std::int32_t b);
    // The components from the three low bytes; the colour value is taken as it is.
    void SetFromColourValue(std::int32_t colour);

    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    void Draw(TDrawCanvas& canvas) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

private:
    TAttribut* rot_;
    TAttribut* gruen_;
    TAttribut* blau_;
    std::int32_t colourValue_ = 0;
};

// A colour with the given name and owner, its setters made, set to the components.
std::unique_ptr<TFarbe> CreateFarbe(std::string_view name, TObjekt* owner, std::int32_t r, std::int32_t g,
                                    std::int32_t b);
// The colour maker of the variable spaces: a named colour constant without owner.
std::unique_ptr<TObjekt> MakeColourConstant(std::string_view name, std::int32_t r, std::int32_t g,
                                            std::int32_t b);

} // namespace qor
