#pragma once
// A vector picture of a drawing, recorded through the ordinary canvas so that the same paint code
// produces it; the clipboard carries it.

#include "drawing/UCanvas.h"

#include <string>

namespace qor {

struct TVectorPicture {
    std::string MimeType; // the format, e.g. "image/svg+xml"
    std::string Data;     // the document's bytes
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Records everything drawn on its canvas until Finish. Pixel reads on the canvas answer
// kInvalidColor: there are no pixels yet.
class TPictureRecorder {
public:
    virtual ~TPictureRecorder() = default;
    TPictureRecorder() = default;
    TPictureRecorder(const TPictureRecorder&) = delete;
    TPictureRecorder& operator=(const TPictureRecorder&) = delete;

    virtual TCanvas& Canvas() = 0;
    // Ends the recording and hands over the picture; drawing after Finish is ignored.
    virtual TVectorPicture Finish() = 0;
};

} // namespace qor
