#pragma once
// Records a vector picture as SVG through the same canvas as the bitmaps.

#include "drawing/UVectorPicture.h"
#include "qt/UQtCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace qor {

inline constexpr const char* kSvgMimeType = "image/svg+xml";

class TQtSvgRecorder : public TPictureRecorder {
public:
    TQtSvgRecorder(std::int32_t width, std::int32_t height);
    ~TQtSvgRecorder() override;

    TQtCanvas& Canvas() override { return canvas_; }
    TVectorPicture Finish() override;

private:
    QBuffer buffer_;
    QSvgGenerator generator_;
    QPainter painter_;
    TQtCanvas canvas_;
    std::int32_t width_;
    std::int32_t height_;
};

} // namespace qor
