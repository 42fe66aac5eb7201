/*
 * Records canvas drawing as SVG in a memory buffer; Finish closes the recording and returns the
 * document.
 */
#include "qt/UQtPictureRecorder.h"

#include <algorithm>

namespace qor {

TQtSvgRecorder::TQtSvgRecorder(std::int32_t width, std::int32_t height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    generator_.setOutputDevice(&buffer_);
    generator_.setSize(QSize(width_, height_));
    // View box and size agree, so one canvas unit is one pixel.
    generator_.setViewBox(QRect(0, 0, width_, height_));
    generator_.setResolution(96);
    painter_.begin(&generator_);
    canvas_.Attach(&painter_, nullptr);
}

TQtSvgRecorder::~TQtSvgRecorder() {
    canvas_.Detach();
    if (painter_.isActive()) painter_.end();
}

TVectorPicture TQtSvgRecorder::Finish() {
    canvas_.Detach();
    // The document is complete only once the painter has ended, so this precedes reading the
    // buffer.
    if (painter_.isActive()) painter_.end();
    const QByteArray& data = buffer_.data();
    return {kSvgMimeType, std::string(data.constData(), static_cast<std::size_t>(data.size())), width_,
            height_};
}

} // namespace qor
