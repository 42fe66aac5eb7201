#pragma once
// The text box ("TEXTFELD"): a rectangle that shows lines of text in a chosen font, size and
// colour, aligned inside its box. By default the box is fitted to the text, keeping its top-left
// corner; frame and fill can be switched off so that only the text shows. The text is never
// turned: a turned frame is a polygon, and the text is placed by the box around it.

#include "classes/URechteck.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TCanvas;

// What the box needs to know of its lines in one font: h the line height, g the gap between lines
// and around the text, T the height of all lines with their gaps, W the widest line.
struct TTextMetrics {
    std::int32_t LineHeight = 0; // h
    std::int32_t Gap = 0;        // g
    std::int32_t Height = 0;     // T
    std::int32_t Width = 0;      // W
    friend bool operator==(const TTextMetrics&, const TTextMetrics&) = default;
};

class TTextfeld : public TRechteck {
public:
    static constexpr std::int32_t kZeileHinzufuegen = 10;
    static constexpr std::int32_t kZeilenLoeschen = 11;

    // Values of "ausrichtungHorizontal" and "ausrichtungVertikal"; any other value puts the text
    // flush with the left or top edge, without the gap.
    static constexpr std::int32_t kZentriert = 0;
    static constexpr std::int32_t kLinksOderObenbuendig = 1;
    static constexpr std::int32_t kRechtsOderUntenbuendig = 2;

    TTextfeld(std::string_view name, bool asBasePart, TObjekt* owner);

    // Refits the box to the text first (when the size follows the text), then the rectangle's.
    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    // Frame and fill unless "durchsichtig", then the lines aligned in the box.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    void Assign(const TObjekt& source) override;

    // With the size following the text, stretching only moves the top-left corner.
    void StretchAbout(double factor, double cx, double cy) override;

    void AddLine(std::string_view text);
    // "rechts" and "unten" so that the box holds the text and the gap on every side; the top-left
    // corner stays. Measured on the platform's measuring canvas; no lines measure 0.
    void FitBoxToText();

    // The metrics of these lines in the canvas's current font.
    static TTextMetrics Measure(TCanvas& canvas, const std::vector<std::string>& lines);

    const std::vector<std::string>& Lines() const { return lines_; }
    bool GroesseAutomatischAnpassen() const { return groesseAutomatisch_->Value.AsBoolean(); }
    bool Durchsichtig() const { return durchsichtig_->Value.AsBoolean(); }
    TFarbe& Schriftfarbe() const { return *schriftfarbe_; }

private:
    // The canvas font for the text: "schriftart" and "schriftgröße" (and the colour for drawing).
    void SetFont(TCanvas& canvas) const;
    std::int32_t FirstLineTop(const TTextMetrics& metrics) const;
    std::int32_t LineLeft(std::int32_t width, std::int32_t gap) const;

    std::vector<std::string> lines_;
    TAttribut* groesseAutomatisch_;
    TAttribut* ausrichtungHorizontal_;
    TAttribut* ausrichtungVertikal_;
    TAttribut* schriftart_;
    TAttribut* schriftgroesse_;
    TAttribut* durchsichtig_;
    TFarbe* schriftfarbe_;
};

} // namespace qor
