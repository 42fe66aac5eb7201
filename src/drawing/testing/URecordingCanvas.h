#pragma once
// A canvas for tests of the core: it records every drawing call with the pen, brush and font in
// force, and keeps a simple pixel store so that paint code that reads pixels back works. Only the
// rectangle-shaped operations (FillRect, Rectangle, SetPixel, Draw, DrawPart) touch the pixels; lines,
// ellipses, polygons and text are recorded only.
//
// Text metrics are fixed so that tests can compute them: a line is FontPixelHeight(size) high and
// every character is half of that wide, rounded up.

#include "drawing/UBitmap.h"
#include "drawing/UCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor::testing {

struct TCanvasCall {
    std::string Op;                 // "Rectangle", "Ellipse", "Polygon", "Polyline", "Line", "FillRect",
                                    // "TextOut", "SetPixel", "Draw", "DrawPart"
    std::vector<std::int32_t> Args; // coordinates in call order; a colour for SetPixel
    std::string Text;               // TextOut's text
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

// "Rectangle(0,0,21,21) pen=000000/1/0/0 brush=FFFFFF/0" and the like.
std::string Describe(const TCanvasCall& call);

std::int32_t FakeTextHeight(const TFont& font);
std::int32_t FakeTextWidth(const TFont& font, std::string_view text);

class TRecordingCanvas : public TCanvas {
public:
    // Without pixels (width and height 0) every GetPixel answers kInvalidColor.
    explicit TRecordingCanvas(std::int32_t width = 0, std::int32_t height = 0);

    std::vector<TCanvasCall> Calls;
    // One Describe line per call.
    std::vector<std::string> Log() const;

    std::int32_t PixelWidth() const { return width_; }
    std::int32_t PixelHeight() const { return height_; }
    // Keeps the overlapping part, new pixels white.
    void ResizePixels(std::int32_t width, std::int32_t height);
    TColor PixelAt(std::int32_t x, std::int32_t y) const;

    void Rectangle(const TRect& r) override;
    void Ellipse(const TRect& r) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void FillRect(const TRect& r) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    std::int32_t TextWidth(std::string_view text) override;
    std::int32_t TextHeight(std::string_view text) override;
    TColor GetPixel(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void Draw(std::int32_t x, std::int32_t y, const TBitmap& source) override;
    void DrawPart(const TRect& area, const TBitmap& source) override;

protected:
    void DrawLine(TPoint from, TPoint to) override;

private:
    void Record(std::string op, std::vector<std::int32_t> args, std::string text = {});
    void Fill(const TRect& r, TColor color);
    void Put(std::int32_t x, std::int32_t y, TColor color);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<TColor> pixels_;
};

} // namespace qor::testing
