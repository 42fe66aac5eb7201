#pragma once
// A bitmap on a QImage (32-bit RGB, no alpha) with a painter kept open on it.

#include "drawing/UBitmap.h"
#include "qt/UQtCanvas.h"

#include <QImage>
#include <QPainter>

namespace qor {

class TQtBitmap : public TBitmap {
public:
    TQtBitmap(std::int32_t width, std::int32_t height);
    ~TQtBitmap() override;

    std::int32_t Width() const override { return image_.width(); }
    std::int32_t Height() const override { return image_.height(); }
    void SetSize(std::int32_t width, std::int32_t height) override;
    TQtCanvas& Canvas() override { return canvas_; }
    TColor Pixel(std::int32_t x, std::int32_t y) const override;
    bool SaveToPngFile(const std::filesystem::path& file) const override;

    const QImage& Image() const { return image_; }

private:
    void BeginPainting();
    void EndPainting();

    QImage image_;
    QPainter painter_;
    TQtCanvas canvas_;
};

} // namespace qor
