#pragma once
// An off-screen picture of its own size with a canvas that draws into it. Created through the
// platform (TPlatform::CreateBitmap); a new bitmap and every grown area are white.

#include "drawing/UCanvas.h"

#include <cstdint>
#include <filesystem>

namespace qor {

class TBitmap {
public:
    virtual ~TBitmap() = default;
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // Keeps the overlapping top-left part of the picture. Negative sizes count as 0. The canvas stays
    // the same object; its pen, brush and font are kept.
    virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual TCanvas& Canvas() = 0;
    // The colour of a pixel, kInvalidColor outside the picture.
    virtual TColor Pixel(std::int32_t x, std::int32_t y) const = 0;
    // Writes the picture as a PNG file; false when the file cannot be written.
    virtual bool SaveToPngFile(const std::filesystem::path& file) const = 0;
};

} // namespace qor
