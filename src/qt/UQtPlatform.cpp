/*
 * Supplies the Qt drawing objects the core asks for through its platform interface: bitmaps, SVG
 * recorders, screen metrics and the clipboard. The forms made here take their metrics from the
 * same virtual screen that ScreenMetrics reports, so window placement does not depend on a real
 * monitor.
 */
#include "qt/UQtPlatform.h"

#include "qt/UQtHeadlessForm.h"
#include "qt/UQtPictureRecorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qor {

// The bitmap is 1 × 1 because only its canvas is used, for measuring.
TQtHeadlessPlatform::TQtHeadlessPlatform() : measure_(1, 1) {}

std::unique_ptr<TBitmap> TQtHeadlessPlatform::CreateBitmap(std::int32_t width, std::int32_t height) {
    return std::make_unique<TQtBitmap>(width, height);
}

std::unique_ptr<TPictureRecorder> TQtHeadlessPlatform::CreatePictureRecorder(std::int32_t width,
                                                                             std::int32_t height) {
    return std::make_unique<TQtSvgRecorder>(width, height);
}

TScreenMetrics TQtHeadlessPlatform::ScreenMetrics() const {
    return SingleScreen(kVirtualScreenWidth, kVirtualScreenHeight);
}

void TQtHeadlessPlatform::SetClipboardPicture(const TVectorPicture& picture) {
    // The cast also turns away a plain QCoreApplication, which has no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromStdString(picture.MimeType),
                  QByteArray(picture.Data.data(), static_cast<qsizetype>(picture.Data.size())));
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

std::unique_ptr<TZeichenfensterForm> TQtHeadlessPlatform::NewZeichenfensterForm() {
    return std::make_unique<TQtHeadlessZeichenfensterForm>(ScreenMetrics());
}

} // namespace qor
