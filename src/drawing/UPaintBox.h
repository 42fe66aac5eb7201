#pragma once
// The paint area of a window, as the surface painting into it sees it. Its canvas keeps the last
// picture painted, so it can be read back and shown at any time.

#include "drawing/UCanvas.h"

#include <cstdint>

namespace qor {

class TPaintBox {
public:
    virtual ~TPaintBox() = default;
    TPaintBox() = default;
    TPaintBox(const TPaintBox&) = delete;
    TPaintBox& operator=(const TPaintBox&) = delete;

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // Where a paint puts its picture.
    virtual TCanvas& Canvas() = 0;
    // Paints the box now, through its window's paint handler.
    virtual void Repaint() = 0;
    // The bitmap that holds the box's picture, where the box keeps one (a window without a desktop);
    // none where the picture lives only on screen.
    virtual const TBitmap* KeptPicture() const { return nullptr; }
};

} // namespace qor
