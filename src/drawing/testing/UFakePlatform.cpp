/*
 * Builds windows, bitmaps and picture recorders that draw on recording canvases instead of a real
 * screen. Invalidating a window repaints its paint box, which calls PbPaint before returning, so a
 * test can check the canvas at once. Each window enters itself in the platform's list on
 * construction and leaves it on destruction.
 */
#include "drawing/testing/UFakePlatform.h"

#include <algorithm>

namespace qor::testing {

bool TFakeBitmap::SaveToPngFile(const std::filesystem::path& file) const {
    SavedFiles.push_back(file);
    return true;
}

void TFakePaintBox::Repaint() {
    ++RepaintCount;
    form_.PbPaint();
}

TFakeZeichenfensterForm::TFakeZeichenfensterForm(TFakePlatform& platform)
    : platform_(platform), paintBox_(*this) {
    // The paint box starts at 0 x 0, so it gets the full initial size here.
    paintBox_.Picture().SetSize(kInitialWidth, kInitialHeight);
    platform_.Forms.push_back(this);
}

TFakeZeichenfensterForm::~TFakeZeichenfensterForm() {
    // Reaches the platform by reference, so the platform must outlive its windows.
    std::erase(platform_.Forms, this);
}

void TFakeZeichenfensterForm::Invalidate() {
    ++InvalidateCount;
    paintBox_.Repaint();
}

TScreenMetrics TFakeZeichenfensterForm::ScreenMetrics() const {
    return platform_.Metrics;
}

TVectorPicture TFakePictureRecorder::Finish() {
    TVectorPicture picture{"text/x-canvas-calls", {}, width_, height_};
    for (const std::string& line : canvas_.Log())
        picture.Data += line + "\n";
    return picture;
}

std::unique_ptr<TBitmap> TFakePlatform::CreateBitmap(std::int32_t width, std::int32_t height) {
    return std::make_unique<TFakeBitmap>(width, height);
}

std::unique_ptr<TPictureRecorder> TFakePlatform::CreatePictureRecorder(std::int32_t width,
                                                                       std::int32_t height) {
    return std::make_unique<TFakePictureRecorder>(width, height);
}

std::unique_ptr<TZeichenfensterForm> TFakePlatform::NewZeichenfensterForm() {
    return std::make_unique<TFakeZeichenfensterForm>(*this);
}

} // namespace qor::testing
