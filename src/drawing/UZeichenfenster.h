#pragma once
// A drawing window of a run: the platform's window with its paint box, and the drawing surface that
// paints into it. The window object of the language creates one for each window it opens; the run
// control closes and releases it at the end of the run.

#include "drawing/UDrawCanvas.h"
#include "drawing/ULastPicture.h"
#include "drawing/UZeichenfensterForm.h"

#include <memory>
#include <string>
#include <string_view>

namespace qor {

class TObjekt;
class TPlatform;

// The application's kept picture, which every drawing window replaces when it closes. None is
// installed where nobody can look at it (the command line); closing then keeps nothing.
void InstallLastPicture(TLastPicture* lastPicture);
TLastPicture* InstalledLastPicture();

// Whether the drawing windows made from now on paint on demand: the run's refresh after a
// statement (Repaint) then only checks and probes (TDrawCanvas::Refresh), and the picture is drawn
// when the paint box paints or UpdatedPicture asks for it. Off by default: every refresh paints.
void InstallPaintOnDemand(bool onDemand);
bool PaintOnDemandInstalled();

// The run's record of sensor readings that the drawing windows made from now on use (none: they
// record nothing). The run control installs its record while the run's statements execute.
void InstallProbeRecord(TProbeRecord* record);
TProbeRecord* InstalledProbeRecord();

class TFZeichnen : private TZeichenfensterHandler {
public:
    // A new window from the platform, placed at the top right of the work area, with a surface over
    // its paint box sized to it; not shown yet.
    explicit TFZeichnen(TPlatform& platform);
    TFZeichnen(const TFZeichnen&) = delete;
    TFZeichnen& operator=(const TFZeichnen&) = delete;
    // Frees the surface under ObjectsLock, so that no paint sees it half gone, then the window.
    ~TFZeichnen() override;

    TZeichenfensterForm& Form() const { return *form_; }
    TDrawCanvas& Surface() const { return *surface_; }
    TPaintBox& PaintBox() const { return form_->PaintBox(); }

    // The window object that opened this window; not owned.
    TObjekt* WindowObject = nullptr;

    bool PaintingEnabled() const { return form_->PaintingEnabled; }
    // The interpreter clears it, under ObjectsLock, before it frees the run's objects.
    void SetPaintingEnabled(bool enabled) { form_->PaintingEnabled = enabled; }
    const std::string& WindowName() const { return form_->WindowName; }
    void SetWindowName(std::string_view name) { form_->WindowName = name; }
    void UpdateCaption() { form_->UpdateCaption(); }

    void Show() { form_->Show(); }
    // The run's refresh after a statement: paints the paint box now, or, painting on demand,
    // refreshes the surface under ObjectsLock (nothing once painting is disabled).
    void Repaint();
    // The same for a change the window asks to show (its colours).
    void Invalidate();
    // Paints the paint box now, through the window's paint handler (under ObjectsLock); painting
    // on demand, the paint brings the back buffer up to date and copies it into the box.
    void PaintNow() { form_->PaintBox().Repaint(); }
    bool PaintsOnDemand() const { return onDemand_; }

    // For a window on screen that shows at most one picture per frame: whether the picture
    // changed since it was last brought up to date (no lock, cheap)...
    bool PictureChanged() const { return surface_ && surface_->PictureChanged(); }
    // ...and the up-to-date picture, under ObjectsLock, to show as it is. None once painting is
    // disabled. A figure's fault (TNumericFault) passes on with the lock released.
    const TBitmap* UpdatedPicture();
    // Keeps the picture as the last picture and hides the window.
    void Close() { form_->Close(); }

private:
    void PaintBoxPaint(TPaintBox& paintBox) override;
    void FormResize() override;
    void FormClose() override;
    void CopyPicture() override;
    bool SavePicture(const std::filesystem::path& file, TPictureFile kind) override;
    TPoint FromScreen(TPoint pixel) const override;

    std::unique_ptr<TZeichenfensterForm> form_;
    std::unique_ptr<TDrawCanvas> surface_;
    bool onDemand_;
};

} // namespace qor
