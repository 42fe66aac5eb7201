/*
 * Shows the kept picture in a fixed-size window. The Kept callback refits the window and repaints
 * the box, which fetches the image anew for each paint; mouse moves over the box update the
 * caption.
 */
#include "qt/UQtLastPicture.h"

#include "drawing/UZeichenfenster.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtPictureBox.h"
#include "qt/UQtText.h"

namespace qor {

TFLetztesZeichenfenster::TFLetztesZeichenfenster(TPlatform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), lastPicture_(platform),
      pb_(new TQtPictureBox(
          [this]() -> const QImage* {
              const auto* picture = dynamic_cast<const TQtBitmap*>(&lastPicture_.Picture());
              return picture ? &picture->Image() : nullptr;
          },
          [this](int x, int y) { PbMouseMove(x, y); }, this)) {
    setWindowTitle(QStringLiteral("Letztes Zeichenfenster"));
    // With this off, the open window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    pb_->setCursor(Qt::CrossCursor);
    resize(InitialClientWidth, InitialClientHeight);
    lastPicture_.Kept = [this] {
        FitToPicture();
        pb_->update();
    };
    FitToPicture();
    InstallLastPicture(&lastPicture_);
}

TFLetztesZeichenfenster::~TFLetztesZeichenfenster() {
    // Another window may have installed its own picture since, and that one must stay.
    if (InstalledLastPicture() == &lastPicture_) InstallLastPicture(nullptr);
}

void TFLetztesZeichenfenster::ShowWindow() {
    show();
    raise();
    activateWindow();
}

void TFLetztesZeichenfenster::FitToPicture() {
    const TPoint outer = lastPicture_.FittedSize();
    // Outer size minus client size is the frame's share: an outer width of 200 with 8 of frame
    // leaves 192 for the client.
    const QSize frame = frameGeometry().size() - size();
    const QSize client(std::max(1, outer.X - frame.width()), std::max(1, outer.Y - frame.height()));
    // A fixed single border: the user does not resize it.
    setFixedSize(client);
    pb_->setGeometry(0, 0, client.width(), client.height());
}

void TFLetztesZeichenfenster::PbMouseMove(int x, int y) {
    setWindowTitle(ToQString(lastPicture_.CaptionAt(x, y)));
}

} // namespace qor
