#pragma once
// The one way the core reaches the platform's drawing: bitmaps, drawing windows, vector-picture
// recorders, the screen's metrics and the clipboard's picture. The application installs the Qt
// platform at start; tests install a recording fake. Installed and used on the main thread only.

#include "drawing/UBitmap.h"
#include "drawing/UCanvas.h"
#include "drawing/UScreenMetrics.h"
#include "drawing/UVectorPicture.h"
#include "drawing/UZeichenfensterForm.h"

#include <cstdint>
#include <memory>

namespace qor {

class TPlatform {
public:
    virtual ~TPlatform() = default;
    TPlatform() = default;
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    // A white bitmap of that size (negative sizes count as 0).
    virtual std::unique_ptr<TBitmap> CreateBitmap(std::int32_t width, std::int32_t height) = 0;
    // A new drawing window of the initial size, placed by FormCreate, not yet shown.
    std::unique_ptr<TZeichenfensterForm> CreateZeichenfensterForm();
    // A recorder for a vector picture of that size.
    virtual std::unique_ptr<TPictureRecorder> CreatePictureRecorder(std::int32_t width,
                                                                    std::int32_t height) = 0;
    virtual TScreenMetrics ScreenMetrics() const = 0;
    // A canvas for measuring text outside any picture (its font is set by the caller).
    virtual TCanvas& MeasureCanvas() = 0;
    // Puts the picture on the clipboard in the platform's vector format.
    virtual void SetClipboardPicture(const TVectorPicture& picture) = 0;

protected:
    // The window itself; CreateZeichenfensterForm places it.
    virtual std::unique_ptr<TZeichenfensterForm> NewZeichenfensterForm() = 0;
};

// Installs the platform and returns the one installed before (none at start).
std::unique_ptr<TPlatform> InstallPlatform(std::unique_ptr<TPlatform> platform);
bool PlatformInstalled();
// The installed platform; std::logic_error when none is.
TPlatform& Platform();

} // namespace qor
