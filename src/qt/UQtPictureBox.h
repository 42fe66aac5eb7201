#pragma once
// A paint box on screen that shows a picture kept elsewhere, unscaled from its top-left corner, and
// reports the mouse. It draws nothing of its own, so the picture's owner alone decides what is seen.

#include <QImage>
#include <QWidget>
#include <functional>

namespace qor {

class TQtPictureBox : public QWidget {
public:
    // picture answers the image to show (none: nothing yet); mouseMoved hears every move over the box.
    TQtPictureBox(std::function<const QImage*()> picture, std::function<void(int x, int y)> mouseMoved,
                  QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::function<const QImage*()> picture_;
    std::function<void(int, int)> mouseMoved_;
};

} // namespace qor
