/*
 * Paints the image its owner supplies and passes mouse positions on; the image is asked for at
 * every paint, so no pointer to it is kept.
 */
#include "qt/UQtPictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace qor {

TQtPictureBox::TQtPictureBox(std::function<const QImage*()> picture, std::function<void(int, int)> mouseMoved,
                             QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), mouseMoved_(std::move(mouseMoved)) {
    // Every pixel is painted here: no background erase first, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
}

void TQtPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage* image = picture_ ? picture_() : nullptr;
    // The area the image does not cover; with WA_OpaquePaintEvent it must be filled here.
    QRegion rest(rect());
    if (image) {
        painter.drawImage(0, 0, *image);
        rest -= QRect(QPoint(0, 0), image->size());
    }
    for (const QRect& r : rest) painter.fillRect(r, palette().window());
}

void TQtPictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (mouseMoved_) mouseMoved_(p.x(), p.y());
}

} // namespace qor
