/*
 * Implements the canvas parts no platform must supply, built on its virtual line and pixel
 * operations.
 */
#include "drawing/UCanvas.h"

#include "drawing/UBitmap.h"

#include <algorithm>

namespace qor {

std::int32_t FontPixelHeight(std::int32_t points) {
    // points * 96 / 72, halves away from zero.
    const std::int64_t scaled = static_cast<std::int64_t>(points) * 96;
    // Division truncates towards zero, so the half carries the sign: 8 points give (768 + 36) / 72
    // = 11.
    const std::int64_t half = scaled >= 0 ? 36 : -36;
    return static_cast<std::int32_t>((scaled + half) / 72);
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
    DrawLine(penPos_, {x, y});
    penPos_ = {x, y};
}

void TCanvas::DrawPart(const TRect& area, const TBitmap& source) {
    // Clipped to the source, because Pixel answers kInvalidColor outside it, which would draw as
    // white.
    for (std::int32_t y = std::max(0, area.Top); y < std::min(source.Height(), area.Bottom); ++y)
        for (std::int32_t x = std::max(0, area.Left); x < std::min(source.Width(), area.Right); ++x)
            SetPixel(x, y, source.Pixel(x, y));
}

} // namespace qor
