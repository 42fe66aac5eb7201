#pragma once
// The picture of the drawing window closed last, kept for the whole session so that it can be looked
// at after the run. Before any window was closed it holds a short notice.

#include "drawing/UBitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qor {

class TPlatform;

class TLastPicture {
public:
    explicit TLastPicture(TPlatform& platform);

    const TBitmap& Picture() const { return *picture_; }
    // The pixel position of the language's origin in the kept picture; 0 until a window was closed.
    std::int32_t SavedOriginX() const { return savedOriginX_; }
    std::int32_t SavedOriginY() const { return savedOriginY_; }

    // Replaces the kept picture by a copy of this one, then tells Kept.
    void Keep(const TBitmap& picture, std::int32_t originX, std::int32_t originY);
    // The window showing the picture fits itself to it and repaints here.
    std::function<void()> Kept;

    // The outer size of the window that shows the picture: the picture's, at least 30 each way.
    TPoint FittedSize() const;
    // The caption of that window with the mouse at (x, y), in the kept picture's coordinates.
    std::string CaptionAt(std::int32_t x, std::int32_t y) const;

private:
    std::unique_ptr<TBitmap> picture_;
    std::int32_t savedOriginX_ = 0;
    std::int32_t savedOriginY_ = 0;
};

} // namespace qor
