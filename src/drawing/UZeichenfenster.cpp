#include "drawing/UZeichenfenster.h"

#include "base/UCriticalSections.h"
#include "drawing/UPlatform.h"

namespace qor {

namespace {
TLastPicture*& LastPictureSlot() {
    static TLastPicture* lastPicture = nullptr;
    return lastPicture;
}
} // namespace

void InstallLastPicture(TLastPicture* lastPicture) {
    LastPictureSlot() = lastPicture;
}

TLastPicture* InstalledLastPicture() {
    return LastPictureSlot();
}

TFZeichnen::TFZeichnen(TPlatform& platform) : form_(platform.CreateZeichenfensterForm()) {
    surface_ = std::make_unique<TDrawCanvas>(form_->PaintBox(), platform);
    form_->SetHandler(this);
    // The size the window opened with reaches the surface as a window's first resize would.
    FormResize();
}

TFZeichnen::~TFZeichnen() {
    {
        TLock lock(ObjectsLock());
        surface_.reset();
    }
    form_->SetHandler(nullptr);
}

void TFZeichnen::PaintBoxPaint(TPaintBox&) {
    if (surface_) surface_->Paint();
}

void TFZeichnen::FormResize() {
    if (surface_) surface_->Resize();
}

void TFZeichnen::FormClose() {
    TLastPicture* lastPicture = InstalledLastPicture();
    if (lastPicture && surface_)
        lastPicture->Keep(surface_->BackBuffer(), surface_->OriginX(), surface_->OriginY());
}

void TFZeichnen::CopyPicture() {
    if (surface_) surface_->CopyToClipboard();
}

TPoint TFZeichnen::FromScreen(TPoint pixel) const {
    if (!surface_) return pixel;
    return {surface_->FromScreenX(pixel.X), surface_->FromScreenY(pixel.Y)};
}

} // namespace qor
