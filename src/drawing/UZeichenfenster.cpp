/*
 * Ties a platform window to the surface that draws its content, and answers the window's events as
 * its handler. Painting either happens at each refresh or is put off until a paint, UpdatedPicture
 * or closing needs the picture; the mode is fixed when the window is made. The last picture, the
 * paint mode and the probe record are process-wide settings held in static slots as plain pointers
 * or flags, so whoever installs an object must keep it alive while it is installed.
 */
#include "drawing/UZeichenfenster.h"

#include "base/UCriticalSections.h"
#include "base/UNumericFault.h"
#include "drawing/UPlatform.h"

#include <fstream>

namespace qor {

namespace {
TLastPicture*& LastPictureSlot() {
    static TLastPicture* lastPicture = nullptr;
    return lastPicture;
}

bool& PaintOnDemandSlot() {
    static bool onDemand = false;
    return onDemand;
}

TProbeRecord*& ProbeRecordSlot() {
    static TProbeRecord* record = nullptr;
    return record;
}
} // namespace

void InstallProbeRecord(TProbeRecord* record) {
    ProbeRecordSlot() = record;
}

TProbeRecord* InstalledProbeRecord() {
    return ProbeRecordSlot();
}

void InstallPaintOnDemand(bool onDemand) {
    PaintOnDemandSlot() = onDemand;
}

bool PaintOnDemandInstalled() {
    return PaintOnDemandSlot();
}

void InstallLastPicture(TLastPicture* lastPicture) {
    LastPictureSlot() = lastPicture;
}

TLastPicture* InstalledLastPicture() {
    return LastPictureSlot();
}

TFZeichnen::TFZeichnen(TPlatform& platform)
    : form_(platform.CreateZeichenfensterForm()), onDemand_(PaintOnDemandInstalled()) {
    surface_ = std::make_unique<TDrawCanvas>(form_->PaintBox(), platform);
    form_->SetHandler(this);
    // The size the window opened with reaches the surface as a window's first resize would.
    FormResize();
    // Attached after the first resize, so that resize cannot reach the record and drop it.
    if (TProbeRecord* record = InstalledProbeRecord()) surface_->UseProbeRecord(*record);
}

TFZeichnen::~TFZeichnen() {
    {
        TLock lock(ObjectsLock());
        surface_.reset();
    }
    // Until this call the form can still reach the handler, whose methods then find surface_ null
    // and do nothing.
    form_->SetHandler(nullptr);
}

void TFZeichnen::Repaint() {
    if (!onDemand_) return PaintNow();
    TLock lock(ObjectsLock());
    if (form_->PaintingEnabled && surface_) surface_->Refresh();
}

void TFZeichnen::Invalidate() {
    if (onDemand_)
        Repaint();
    else
        form_->Invalidate();
}

// The result points at the surface's own back buffer, and the lock is released on return; the
// pointer must not outlive the surface.
const TBitmap* TFZeichnen::UpdatedPicture() {
    TLock lock(ObjectsLock());
    if (!form_->PaintingEnabled || !surface_) return nullptr;
    surface_->Update();
    return &surface_->BackBuffer();
}

void TFZeichnen::PaintBoxPaint(TPaintBox& paintBox) {
    if (!surface_) return;
    if (!onDemand_) return surface_->Paint();
    surface_->Update();
    paintBox.Canvas().Draw(0, 0, surface_->BackBuffer());
}

void TFZeichnen::FormResize() {
    if (surface_) surface_->Resize();
}

void TFZeichnen::FormClose() {
    TLastPicture* lastPicture = InstalledLastPicture();
    if (!lastPicture || !surface_) return;
    if (onDemand_ && surface_->PictureChanged()) {
        // The picture the window would show by now; a figure beyond the pixel range keeps the last one.
        TLock lock(ObjectsLock());
        // Only a numeric fault is absorbed. Another exception would leave before Keep, and Close
        // would not get to Hide.
        try {
            surface_->Update();
        } catch (const TNumericFault&) {
        }
    }
    lastPicture->Keep(surface_->BackBuffer(), surface_->OriginX(), surface_->OriginY());
}

void TFZeichnen::CopyPicture() {
    if (surface_) surface_->CopyToClipboard();
}

bool TFZeichnen::SavePicture(const std::filesystem::path& file, TPictureFile kind) {
    if (kind == TPictureFile::Png) {
        const TBitmap* picture = UpdatedPicture();
        return picture && picture->SaveToPngFile(file);
    }
    TVectorPicture picture;
    {
        TLock lock(ObjectsLock());
        if (!form_->PaintingEnabled || !surface_) return false;
        picture = surface_->RecordPicture();
    }
    // Checked before the file is opened, so a picture in another format does not truncate an
    // existing file.
    if (picture.MimeType != "image/svg+xml") return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << picture.Data;
    // Closing flushes the buffered bytes; testing fail earlier could miss a write error.
    out.close();
    return !out.fail();
}

TPoint TFZeichnen::FromScreen(TPoint pixel) const {
    if (!surface_) return pixel;
    return {surface_->FromScreenX(pixel.X), surface_->FromScreenY(pixel.Y)};
}

} // namespace qor
