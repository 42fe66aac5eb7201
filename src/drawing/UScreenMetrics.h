#pragma once
// Screen sizes the drawing windows are placed and clamped by, and the clamping rules of the window
// object's position attributes.

#include "drawing/UCanvas.h"

#include <cstdint>

namespace qor {

struct TScreenMetrics {
    std::int32_t ScreenWidth = 0; // the primary screen
    std::int32_t ScreenHeight = 0;
    TRect WorkArea; // the primary screen less task bars and docks
    TRect Desktop;  // the virtual screen over all monitors
    friend bool operator==(const TScreenMetrics&, const TScreenMetrics&) = default;
};

// One screen of width × height whose work area and desktop are the whole screen (no desktop at
// all: the command line's virtual screen).
TScreenMetrics SingleScreen(std::int32_t width, std::int32_t height);

// A window's outer position and size written by a program, kept on the primary screen: left in
// 0 … width − 10, top in 0 … height − 10, width in 10 … screen width, height in 10 … screen height.
struct TWindowBounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TWindowBounds&, const TWindowBounds&) = default;
};
TWindowBounds ClampToScreen(const TWindowBounds& bounds, const TScreenMetrics& metrics);

// Whether an edge moved to this position stays on the desktop: 0 … desktop extent − 10.
// Wide arguments: a program may move by any Integer.
bool LeftEdgeOnDesktop(std::int64_t left, const TScreenMetrics& metrics);
bool TopEdgeOnDesktop(std::int64_t top, const TScreenMetrics& metrics);

} // namespace qor
