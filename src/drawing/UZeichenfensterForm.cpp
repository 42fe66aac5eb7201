/*
 * Handles the window behaviour that does not depend on how the window is realised: placing,
 * caption, painting and closing. Events go to the handler if one is set, and are otherwise
 * dropped.
 */
#include "drawing/UZeichenfensterForm.h"

#include "base/UCriticalSections.h"

#include <string>

namespace qor {

void TZeichenfensterForm::MoveWindowBy(std::int32_t dx, std::int32_t dy) {
    const TScreenMetrics metrics = ScreenMetrics();
    const std::int64_t left = static_cast<std::int64_t>(Left()) + dx;
    const std::int64_t top = static_cast<std::int64_t>(Top()) + dy;
    // Each axis is judged alone. On a desktop 1920 wide, moving from 1900 by 20 exceeds 1910, so
    // the left edge stays while the top may still move.
    SetBounds(LeftEdgeOnDesktop(left, metrics) ? static_cast<std::int32_t>(left) : Left(),
              TopEdgeOnDesktop(top, metrics) ? static_cast<std::int32_t>(top) : Top(), Width(), Height());
}

void TZeichenfensterForm::UpdateCaption() {
    std::string caption = WindowName;
    if (coordinateDisplay_) {
        const TPoint p = handler_ ? handler_->FromScreen({MouseX, MouseY}) : TPoint{MouseX, MouseY};
        caption += " x:" + std::to_string(p.X) + " y:" + std::to_string(p.Y);
    }
    SetCaption(caption);
}

void TZeichenfensterForm::FormCreate() {
    const TScreenMetrics metrics = ScreenMetrics();
    // Right edge on the work area's right edge, top on its top (0 for a work area at the screen's top).
    SetBounds(metrics.WorkArea.Right - Width(), metrics.WorkArea.Top, Width(), Height());
    PaintingEnabled = true;
    WindowName.clear();
    MouseX = 0;
    MouseY = 0;
}

void TZeichenfensterForm::PbPaint() {
    // The lock comes before the test, so painting cannot be disabled under it between test and
    // paint.
    TLock lock(ObjectsLock());
    if (PaintingEnabled && handler_) handler_->PaintBoxPaint(PaintBox());
}

void TZeichenfensterForm::PbMouseMove(std::int32_t x, std::int32_t y) {
    MouseX = x;
    MouseY = y;
    UpdateCaption();
}

void TZeichenfensterForm::Koordinatenanzeige1Click() {
    coordinateDisplay_ = !coordinateDisplay_;
    UpdateCaption();
}

void TZeichenfensterForm::KopierenDrucken1Click() {
    if (handler_) handler_->CopyPicture();
}

void TZeichenfensterForm::FormResize() {
    if (handler_) handler_->FormResize();
}

void TZeichenfensterForm::Close() {
    // The handler runs before the window is hidden and can still read its picture.
    if (handler_) handler_->FormClose();
    Hide();
}

} // namespace qor
