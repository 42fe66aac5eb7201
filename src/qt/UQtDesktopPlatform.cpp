/*
 * Supplies real screen windows and puts drawings on the clipboard in two forms at once, as the
 * vector document and as a bitmap rendered from it by Qt's SVG renderer.
 */
#include "qt/UQtDesktopPlatform.h"

#include "qt/UQtScreenForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

namespace qor {

TScreenMetrics TQtDesktopPlatform::ScreenMetrics() const {
    return DesktopScreenMetrics();
}

std::unique_ptr<TZeichenfensterForm> TQtDesktopPlatform::NewZeichenfensterForm() {
    return std::make_unique<TQtScreenZeichenfensterForm>();
}

QImage RenderPicture(const TVectorPicture& picture) {
    // At least 1 x 1, because QPainter cannot open an empty image.
    QImage image(std::max(1, picture.Width), std::max(1, picture.Height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(QByteArray(picture.Data.data(), static_cast<qsizetype>(picture.Data.size())));
    // Data that is not valid SVG leaves a plain white picture.
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
    }
    return image;
}

std::unique_ptr<QMimeData> PictureMimeData(const TVectorPicture& picture) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromStdString(picture.MimeType),
                  QByteArray(picture.Data.data(), static_cast<qsizetype>(picture.Data.size())));
    mime->setImageData(RenderPicture(picture));
    return mime;
}

void TQtDesktopPlatform::SetClipboardPicture(const TVectorPicture& picture) {
    // Without a GUI application there is no clipboard, so nothing happens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(PictureMimeData(picture).release());
}

} // namespace qor
