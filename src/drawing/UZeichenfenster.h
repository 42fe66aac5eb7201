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
    // Paints the paint box now, through the window's paint handler (under ObjectsLock).
    void Repaint() { form_->PaintBox().Repaint(); }
    // Keeps the picture as the last picture and hides the window.
    void Close() { form_->Close(); }

private:
    void PaintBoxPaint(TPaintBox& paintBox) override;
    void FormResize() override;
    void FormClose() override;
    void CopyPicture() override;
    TPoint FromScreen(TPoint pixel) const override;

    std::unique_ptr<TZeichenfensterForm> form_;
    std::unique_ptr<TDrawCanvas> surface_;
};

} // namespace qor
