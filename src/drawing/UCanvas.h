#pragma once
// The 2-D canvas the core draws through. The platform implements it on an off-screen picture, on a
// vector-picture recorder or on a window; the core only sees this class.
//
// Coordinates are pixels, x to the right and y downwards. Rectangles and ellipses exclude their right
// and bottom edge: a shape from (l, t) to (r, b) covers the pixels l .. r-1 and t .. b-1, its outline
// drawn inside. Lines exclude their end point, so a polyline does not touch its joints twice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TBitmap;

// Colour with red in the lowest byte: 0x00BBGGRR. The high byte is ignored when drawing.
using TColor = std::uint32_t;

inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;
// What GetPixel answers for a point outside the picture or on a canvas without pixels.
inline constexpr TColor kInvalidColor = 0xFFFFFFFF;

constexpr TColor Rgb(int red, int green, int blue) {
    return static_cast<TColor>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int RedOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
    return static_cast<int>(c >> 8 & 0xFF);
}
constexpr int BlueOf(TColor c) {
    return static_cast<int>(c >> 16 & 0xFF);
}

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top included, right and bottom excluded.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The numbers are what the figures' style attributes hold; any other number is passed through and
// drawn solid.
enum class TPenStyle : std::int32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Clear = 5,
    InsideFrame = 6,
};

// How the pen and brush combine with what is already there. Not inverts the destination, so drawing
// the same shape twice restores the picture (the editor's caret).
enum class TPenMode : std::int32_t {
    Copy = 0,
    Not = 1,
    Xor = 2,
    NotXor = 3,
};

// Hatch styles draw lines of the brush colour and leave the gaps untouched. Any other number is
// drawn solid.
enum class TBrushStyle : std::int32_t {
    Solid = 0,
    Clear = 1,
    Horizontal = 2,
    Vertical = 3,
    FDiagonal = 4, // top-left to bottom-right
    BDiagonal = 5, // bottom-left to top-right
    Cross = 6,
    DiagCross = 7,
};

// Style bits of a font.
enum TFontStyle : std::uint8_t {
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
    FontStrikeOut = 8,
};

struct TPen {
    TColor Color = kBlack;
    std::int32_t Width = 1; // 0 and 1 both draw one pixel wide
    TPenStyle Style = TPenStyle::Solid;
    TPenMode Mode = TPenMode::Copy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = kWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
    std::string Name = "Arial"; // code page 1252; an unknown name falls back to the platform's font
    std::int32_t Size = 8;      // points, at 96 pixels per inch
    std::uint8_t Style = 0;     // TFontStyle bits
    TColor Color = kBlack;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Pixel height of a font size in points at 96 pixels per inch, rounded like the platform does.
std::int32_t FontPixelHeight(std::int32_t points);

class TCanvas {
public:
    virtual ~TCanvas() = default;
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The drawing state; every operation uses the values current at its call.
    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Pen position for LineTo.
    TPoint PenPos() const { return penPos_; }
    void MoveTo(std::int32_t x, std::int32_t y) { penPos_ = {x, y}; }
    // A line from the pen position to (x, y), without the end pixel; the pen position moves there.
    void LineTo(std::int32_t x, std::int32_t y);

    // Outline with the pen, interior with the brush; right and bottom excluded.
    virtual void Rectangle(const TRect& r) = 0;
    virtual void Ellipse(const TRect& r) = 0;
    // Closed outline through the points, interior (alternate filling) with the brush.
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    // Open outline through the points, without the last point's pixel; no fill.
    virtual void Polyline(const std::vector<TPoint>& points) = 0;
    // Fills the rectangle with the brush, no outline.
    virtual void FillRect(const TRect& r) = 0;

    // Text (code page 1252) with its top-left corner at (x, y), in the font's colour. A solid brush
    // fills the text's box first; any other brush leaves the background.
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    virtual std::int32_t TextWidth(std::string_view text) = 0;
    // Height of a line of text in the current font (ascent plus descent).
    virtual std::int32_t TextHeight(std::string_view text) = 0;

    virtual TColor GetPixel(std::int32_t x, std::int32_t y) = 0;
    virtual void SetPixel(std::int32_t x, std::int32_t y, TColor color) = 0;

    // Copies the whole bitmap with its top-left corner at (x, y), unscaled.
    virtual void Draw(std::int32_t x, std::int32_t y, const TBitmap& source) = 0;
    // Copies the area of a bitmap of this canvas's size to the same place. The default goes pixel
    // by pixel; the platforms copy in one go.
    virtual void DrawPart(const TRect& area, const TBitmap& source);

protected:
    // The line of LineTo, from -> to, end pixel excluded.
    virtual void DrawLine(TPoint from, TPoint to) = 0;

private:
    TPoint penPos_;
};

} // namespace qor
