#include "drawing/UScreenMetrics.h"

#include <algorithm>

namespace qor {

namespace {
// Keeps a window reachable: at least this many pixels of it stay on the screen, and it is never
// smaller than that.
constexpr std::int32_t kMinVisible = 10;

std::int32_t ClampInto(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::clamp(value, low, std::max(low, high));
}
} // namespace

TScreenMetrics SingleScreen(std::int32_t width, std::int32_t height) {
    const TRect whole{0, 0, width, height};
    return {width, height, whole, whole};
}

TWindowBounds ClampToScreen(const TWindowBounds& bounds, const TScreenMetrics& metrics) {
    return {ClampInto(bounds.Left, 0, metrics.ScreenWidth - kMinVisible),
            ClampInto(bounds.Top, 0, metrics.ScreenHeight - kMinVisible),
            ClampInto(bounds.Width, kMinVisible, metrics.ScreenWidth),
            ClampInto(bounds.Height, kMinVisible, metrics.ScreenHeight)};
}

bool LeftEdgeOnDesktop(std::int64_t left, const TScreenMetrics& metrics) {
    return left >= 0 && left <= metrics.Desktop.Width() - kMinVisible;
}

bool TopEdgeOnDesktop(std::int64_t top, const TScreenMetrics& metrics) {
    return top >= 0 && top <= metrics.Desktop.Height() - kMinVisible;
}

} // namespace qor
