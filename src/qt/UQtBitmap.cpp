/*
 * Keeps a painter open on the bitmap's image between calls, so canvas drawing lands in the image
 * at once. Painter and canvas both point at the image, so a change of size closes them, swaps the
 * image and opens them again.
 */
#include "qt/UQtBitmap.h"

#include <QFile>
#include <algorithm>

namespace qor {

namespace {
QImage WhiteImage(std::int32_t width, std::int32_t height) {
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
} // namespace

TQtBitmap::TQtBitmap(std::int32_t width, std::int32_t height) : image_(WhiteImage(width, height)) {
    BeginPainting();
}

TQtBitmap::~TQtBitmap() {
    EndPainting();
}

void TQtBitmap::BeginPainting() {
    // An empty image has no paint engine; drawing on it is ignored.
    if (image_.isNull()) return;
    painter_.begin(&image_);
    canvas_.Attach(&painter_, &image_);
}

void TQtBitmap::EndPainting() {
    canvas_.Detach();
    if (painter_.isActive()) painter_.end();
}

void TQtBitmap::SetSize(std::int32_t width, std::int32_t height) {
    if (width == Width() && height == Height()) return;
    EndPainting();
    // The old picture stays at the top left: from 10 x 10 to 20 x 5, rows 5 to 9 are lost and
    // columns 10 to 19 are white.
    QImage resized = WhiteImage(width, height);
    if (!resized.isNull() && !image_.isNull()) {
        QPainter copy(&resized);
        copy.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    BeginPainting();
}

TColor TQtBitmap::Pixel(std::int32_t x, std::int32_t y) const {
    return image_.valid(x, y) ? FromQRgb(image_.pixel(x, y)) : kInvalidColor;
}

bool TQtBitmap::SaveToPngFile(const std::filesystem::path& file) const {
    return !image_.isNull() && image_.save(QFile::decodeName(file.c_str()), "PNG");
}

} // namespace qor
