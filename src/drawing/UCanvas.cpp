#include "drawing/UCanvas.h"

namespace qor {

std::int32_t FontPixelHeight(std::int32_t points) {
    // points * 96 / 72, halves away from zero.
    const std::int64_t scaled = static_cast<std::int64_t>(points) * 96;
    const std::int64_t half = scaled >= 0 ? 36 : -36;
    return static_cast<std::int32_t>((scaled + half) / 72);
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
    DrawLine(penPos_, {x, y});
    penPos_ = {x, y};
}

} // namespace qor
