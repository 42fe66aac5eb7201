#pragma once
// "Letztes Zeichenfenster": the one window of the session that shows the picture of the drawing
// window closed last. It owns the kept picture and installs it for the drawing windows while it
// lives; it fits itself to each new picture and shows the mouse position relative to that picture's
// origin in its caption.

#include "drawing/ULastPicture.h"

#include <QWidget>

namespace qor {

class TPlatform;

class TFLetztesZeichenfenster : public QWidget {
public:
    static constexpr int InitialClientWidth = 373;
    static constexpr int InitialClientHeight = 238;

    explicit TFLetztesZeichenfenster(TPlatform& platform, QWidget* parent = nullptr);
    ~TFLetztesZeichenfenster() override;

    TLastPicture& LastPicture() { return lastPicture_; }
    // Shows the window with a normal border and brings it to the front.
    void ShowWindow();
    QWidget* PaintBoxWidget() const { return pb_; }

    // The outer size becomes the picture's, at least 30 × 30; the picture is shown unscaled from its
    // top-left corner, so a frame cuts off its right and bottom edge.
    void FitToPicture();
    void PbMouseMove(int x, int y);

private:
    TLastPicture lastPicture_;
    QWidget* pb_;
};

} // namespace qor
