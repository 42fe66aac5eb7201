#pragma once
// The Qt platform of the core's drawing. This one has no desktop: drawing windows live on a virtual
// 1920 × 1080 screen whose work area is the whole screen. The desktop program's platform derives
// from it and makes real windows. A QGuiApplication must exist while it is used (fonts, clipboard).

#include "drawing/UPlatform.h"
#include "qt/UQtBitmap.h"

namespace qor {

class TQtHeadlessPlatform : public TPlatform {
public:
    static constexpr std::int32_t kVirtualScreenWidth = 1920;
    static constexpr std::int32_t kVirtualScreenHeight = 1080;

    TQtHeadlessPlatform();

    std::unique_ptr<TBitmap> CreateBitmap(std::int32_t width, std::int32_t height) override;
    std::unique_ptr<TPictureRecorder> CreatePictureRecorder(std::int32_t width, std::int32_t height) override;
    TScreenMetrics ScreenMetrics() const override;
    TCanvas& MeasureCanvas() override { return measure_.Canvas(); }
    // Under the picture's MIME type; without an application object there is no clipboard.
    void SetClipboardPicture(const TVectorPicture& picture) override;

protected:
    std::unique_ptr<TZeichenfensterForm> NewZeichenfensterForm() override;

private:
    TQtBitmap measure_;
};

} // namespace qor
