#pragma once
// A figure for the surface's tests: it fills a small square in its colour when drawn and, as a
// probe, reads the pixel under that square; both are logged by name in one shared list.

#include "drawing/UDrawCanvas.h"

#include <string>
#include <vector>

namespace qor::test {

class TSquareFigure : public TSurfaceFigure {
public:
    TSquareFigure(std::string_view name, std::int32_t classId, TColor colour, std::vector<std::string>& log)
        : TSurfaceFigure(name, nullptr), Colour(colour), log_(log) {
        SetClassId(classId);
        SetDrawable(true);
    }

    void AttributeChanged(TAttribut*) override {}
    void CallMethod(std::int32_t, TStack&) override {}
    void Draw(TDrawCanvas& surface) override {
        log_.push_back("draw " + Name());
        surface.Canvas().Brush = {Colour, TBrushStyle::Solid};
        surface.Canvas().FillRect({X, Y, X + 2, Y + 2});
    }
    std::unique_ptr<TObjekt> Clone(std::string_view, TObjekt*) const override { return nullptr; }
    void Probe(TDrawCanvas& surface) override {
        log_.push_back("probe " + Name());
        Seen = surface.Canvas().GetPixel(X, Y);
    }

    TColor Colour;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    TColor Seen = kInvalidColor;

private:
    std::vector<std::string>& log_;
};

} // namespace qor::test
