/*
 * Turns each drawing call into an entry in Calls and, for the rectangle-shaped ones, also into
 * pixels. A drawing method first goes through Record, which takes the pen, brush and font of that
 * moment, and then through Fill or Put, which clip to the canvas. Describe and Log turn the
 * entries into text that tests can compare. Reading a pixel or measuring text leaves no entry.
 */
#include "drawing/testing/URecordingCanvas.h"

#include <algorithm>
#include <cstdio>

namespace qor::testing {

namespace {
std::string Hex6(TColor c) {
    char buffer[16];
    // Just the low 24 bits are printed, so a colour with higher bits set still gives six digits.
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buffer;
}

std::string Join(const std::vector<std::int32_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

std::vector<std::int32_t> Flatten(const std::vector<TPoint>& points) {
    std::vector<std::int32_t> out;
    for (const TPoint& p : points) {
        out.push_back(p.X);
        out.push_back(p.Y);
    }
    return out;
}

bool Solid(const TBrush& brush) {
    return brush.Style == TBrushStyle::Solid;
}
} // namespace

std::string Describe(const TCanvasCall& call) {
    std::string out = call.Op + "(" + Join(call.Args) + ")";
    if (!call.Text.empty()) out += " \"" + call.Text + "\"";
    out += " pen=" + Hex6(call.Pen.Color) + "/" + std::to_string(call.Pen.Width) + "/" +
           std::to_string(static_cast<int>(call.Pen.Style)) + "/" +
           std::to_string(static_cast<int>(call.Pen.Mode));
    out += " brush=" + Hex6(call.Brush.Color) + "/" + std::to_string(static_cast<int>(call.Brush.Style));
    return out;
}

std::int32_t FakeTextHeight(const TFont& font) {
    return FontPixelHeight(font.Size);
}

std::int32_t FakeTextWidth(const TFont& font, std::string_view text) {
    // Counts one character per byte. At a height of 13 each is (13 + 1) / 2 = 7 wide, so three
    // characters give 21.
    return static_cast<std::int32_t>(text.size()) * ((FakeTextHeight(font) + 1) / 2);
}

TRecordingCanvas::TRecordingCanvas(std::int32_t width, std::int32_t height) {
    ResizePixels(width, height);
}

std::vector<std::string> TRecordingCanvas::Log() const {
    std::vector<std::string> lines;
    for (const TCanvasCall& call : Calls)
        lines.push_back(Describe(call));
    return lines;
}

void TRecordingCanvas::ResizePixels(std::int32_t width, std::int32_t height) {
    // A negative size counts as 0; otherwise the cast to size_t would ask for a huge buffer.
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<TColor> resized(static_cast<std::size_t>(width) * height, kWhite);
    // PixelAt still works with the old width_ and height_, so those may change only after the copy
    // and the swap.
    for (std::int32_t y = 0; y < std::min(height, height_); ++y)
        for (std::int32_t x = 0; x < std::min(width, width_); ++x)
            resized[static_cast<std::size_t>(y) * width + x] = PixelAt(x, y);
    pixels_.swap(resized);
    width_ = width;
    height_ = height;
}

TColor TRecordingCanvas::PixelAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColor;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TRecordingCanvas::Record(std::string op, std::vector<std::int32_t> args, std::string text) {
    // Pen, Brush and Font are copied, so later changes to the canvas leave earlier entries as they
    // were.
    Calls.push_back({std::move(op), std::move(args), std::move(text), Pen, Brush, Font});
}

void TRecordingCanvas::Put(std::int32_t x, std::int32_t y, TColor color) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void TRecordingCanvas::Fill(const TRect& r, TColor color) {
    // Right and Bottom are exclusive. The loops themselves stay inside the canvas, so a rectangle
    // far larger than it costs no extra steps.
    for (std::int32_t y = std::max(0, r.Top); y < std::min(height_, r.Bottom); ++y)
        for (std::int32_t x = std::max(0, r.Left); x < std::min(width_, r.Right); ++x)
            Put(x, y, color);
}

void TRecordingCanvas::Rectangle(const TRect& r) {
    Record("Rectangle", {r.Left, r.Top, r.Right, r.Bottom});
    // The interior comes first so that the border is drawn over it. Border lines are one pixel
    // thick whatever Pen.Width says: for (0,0,21,21) they lie in rows and columns 0 and 20.
    if (Solid(Brush)) Fill(r, Brush.Color);
    if (Pen.Style == TPenStyle::Clear) return;
    Fill({r.Left, r.Top, r.Right, r.Top + 1}, Pen.Color);
    Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, Pen.Color);
    Fill({r.Left, r.Top, r.Left + 1, r.Bottom}, Pen.Color);
    Fill({r.Right - 1, r.Top, r.Right, r.Bottom}, Pen.Color);
}

void TRecordingCanvas::Ellipse(const TRect& r) {
    Record("Ellipse", {r.Left, r.Top, r.Right, r.Bottom});
}

void TRecordingCanvas::Polygon(const std::vector<TPoint>& points) {
    Record("Polygon", Flatten(points));
}

void TRecordingCanvas::Polyline(const std::vector<TPoint>& points) {
    Record("Polyline", Flatten(points));
}

void TRecordingCanvas::FillRect(const TRect& r) {
    Record("FillRect", {r.Left, r.Top, r.Right, r.Bottom});
    // Every style but Clear fills with the plain colour here, whereas Rectangle fills only for
    // Solid.
    if (Brush.Style != TBrushStyle::Clear) Fill(r, Brush.Color);
}

void TRecordingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    Record("TextOut", {x, y}, std::string(text));
}

std::int32_t TRecordingCanvas::TextWidth(std::string_view text) {
    return FakeTextWidth(Font, text);
}

std::int32_t TRecordingCanvas::TextHeight(std::string_view) {
    return FakeTextHeight(Font);
}

TColor TRecordingCanvas::GetPixel(std::int32_t x, std::int32_t y) {
    return PixelAt(x, y);
}

void TRecordingCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    Record("SetPixel", {x, y, static_cast<std::int32_t>(color)});
    // The entry keeps the colour as passed; the pixel store gets the low 24 bits.
    Put(x, y, color & 0xFFFFFF);
}

void TRecordingCanvas::Draw(std::int32_t x, std::int32_t y, const TBitmap& source) {
    // The entry has the size of the source, not its content.
    Record("Draw", {x, y, source.Width(), source.Height()});
    for (std::int32_t sy = 0; sy < source.Height(); ++sy)
        for (std::int32_t sx = 0; sx < source.Width(); ++sx)
            Put(x + sx, y + sy, source.Pixel(sx, sy));
}

void TRecordingCanvas::DrawPart(const TRect& area, const TBitmap& source) {
    Record("DrawPart", {area.Left, area.Top, area.Right, area.Bottom});
    // Source and canvas share coordinates: area (2,2,5,5) copies pixels 2 to 4 of both axes to the
    // same place. The loops stay within the source; Put guards the canvas.
    for (std::int32_t y = std::max(0, area.Top); y < std::min(source.Height(), area.Bottom); ++y)
        for (std::int32_t x = std::max(0, area.Left); x < std::min(source.Width(), area.Right); ++x)
            Put(x, y, source.Pixel(x, y));
}

void TRecordingCanvas::DrawLine(TPoint from, TPoint to) {
    Record("Line", {from.X, from.Y, to.X, to.Y});
}

} // namespace qor::testing
