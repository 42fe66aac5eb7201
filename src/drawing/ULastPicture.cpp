/*
 * Keeps one bitmap that starts out as a notice and that Keep later resizes and overwrites.
 */
#include "drawing/ULastPicture.h"

#include "drawing/UPlatform.h"

#include <algorithm>

namespace qor {

namespace {
constexpr std::int32_t kMinSide = 30;
} // namespace

TLastPicture::TLastPicture(TPlatform& platform) : picture_(platform.CreateBitmap(300, 50)) {
    picture_->Canvas().TextOut(10, 10, "Es gibt noch kein altes Zeichenfenster.");
}

// Size and origin are stored before Kept runs, so its handler reads values that match the new
// picture.
void TLastPicture::Keep(const TBitmap& picture, std::int32_t originX, std::int32_t originY) {
    picture_->SetSize(picture.Width(), picture.Height());
    picture_->Canvas().Draw(0, 0, picture);
    savedOriginX_ = originX;
    savedOriginY_ = originY;
    if (Kept) Kept();
}

TPoint TLastPicture::FittedSize() const {
    return {std::max(kMinSide, picture_->Width()), std::max(kMinSide, picture_->Height())};
}

// Vertical values grow upwards: with the origin at (150, 100), the mouse at (160, 80) gives x:10
// y:20.
std::string TLastPicture::CaptionAt(std::int32_t x, std::int32_t y) const {
    return "Letztes Zeichenfenster x:" + std::to_string(static_cast<std::int64_t>(x) - savedOriginX_) +
           " y:" + std::to_string(static_cast<std::int64_t>(savedOriginY_) - y);
}

} // namespace qor
