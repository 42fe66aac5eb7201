/*
 * Stores the window's bounds and passes on only a changed size, so a plain move resizes nothing.
 */
#include "drawing/UVirtualZeichenfensterForm.h"

#include <algorithm>

namespace qor {

void TVirtualZeichenfensterForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t height) {
    left_ = left;
    top_ = top;
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    // Both fields are set before FormResize, whose handler may read them.
    width_ = width;
    height_ = height;
    ResizePaintBox(width, height);
    FormResize();
}

} // namespace qor
