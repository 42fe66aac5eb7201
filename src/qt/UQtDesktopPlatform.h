#pragma once
// The platform of the desktop program: drawing windows are real windows on the screen, the screen
// metrics come from the desktop's screens, and a copied drawing reaches the clipboard as a vector
// picture and as a bitmap in one go, so that drawing programs and office programs can both paste it.
// "qor run" keeps the headless platform. Needs a QApplication.

#include "qt/UQtPlatform.h"

#include <QImage>

class QMimeData;

namespace qor {

class TQtDesktopPlatform : public TQtHeadlessPlatform {
public:
    TScreenMetrics ScreenMetrics() const override;
    void SetClipboardPicture(const TVectorPicture& picture) override;

protected:
    std::unique_ptr<TZeichenfensterForm> NewZeichenfensterForm() override;
};

// The clipboard's content for a picture: the vector document under its MIME type and the same
// picture as a bitmap of the picture's size.
std::unique_ptr<QMimeData> PictureMimeData(const TVectorPicture& picture);
// The vector picture drawn into a bitmap of its size (white where nothing is drawn).
QImage RenderPicture(const TVectorPicture& picture);

} // namespace qor
