/*
 * Joins the core's drawing form to a real Qt window. The form owns the paint box with its bitmap
 * and the window that shows it; the window holds a reference back and forwards mouse moves, menu
 * choices, resizes and closing to the form. A size change, whether from SetBounds or from a resize
 * event, ends in ClientResized, which resizes the bitmap, lets the form react and repaints.
 * Painting fills the bitmap first and then asks the widget to update.
 */
#include "qt/UQtScreenForm.h"

#include "base/UNumericFault.h"
#include "qt/UQtNativeTitle.h"
#include "qt/UQtPictureBox.h"
#include "qt/UQtSavePicture.h"
#include "qt/UQtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace qor {

namespace {

// Right and bottom are computed from the size because QRect::right() is left + width - 1. A screen
// 1920 wide at 0 gives the right edge 1920, not 1919.
TRect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

TScreenMetrics DesktopScreenMetrics() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return SingleScreen(1920, 1080);
    TScreenMetrics metrics;
    metrics.ScreenWidth = screen->geometry().width();
    metrics.ScreenHeight = screen->geometry().height();
    metrics.WorkArea = ToRect(screen->availableGeometry());
    // The virtual desktop can begin at negative coordinates: a monitor 1280 wide to the left of
    // the primary one gives a left edge of -1280.
    metrics.Desktop = ToRect(screen->virtualGeometry());
    return metrics;
}

// Runs inside the form's constructor, while the form's own window pointer is not yet set. It may
// use only what the form has already built, such as the paint box, and must not call anything that
// reaches for the window. The two callbacks keep a reference to the form, so the form has to
// outlive this window.
TQtDrawingWindow::TQtDrawingWindow(TQtScreenZeichenfensterForm& form)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), form_(form),
      pb_(new TQtPictureBox([&form] { return &form.PaintBox().Picture().Image(); },
                            [&form](int x, int y) { form.PbMouseMove(x, y); }, this)),
      popup_(new QMenu(this)), koordinatenanzeige_(popup_->addAction(QStringLiteral("Koordinatenanzeige"))),
      kopieren_(popup_->addAction(QStringLiteral("Kopieren"))),
      bildSpeichern_(popup_->addAction(QStringLiteral("Bild speichern ..."))) {
    setWindowTitle(QStringLiteral("Zeichenfenster"));
    pb_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A drawing window neither keeps the program alive nor takes the keys from the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    koordinatenanzeige_->setCheckable(true);
    koordinatenanzeige_->setChecked(form.CoordinateDisplay());
    connect(koordinatenanzeige_, &QAction::triggered, this, [this] {
        form_.Koordinatenanzeige1Click();
        // Qt has already toggled the check mark when triggered arrives; setting it again from the
        // form keeps the menu in step with the form's real state.
        koordinatenanzeige_->setChecked(form_.CoordinateDisplay());
    });
    connect(kopieren_, &QAction::triggered, this, [this] {
        try {
            form_.KopierenDrucken1Click();
        } catch (const TNumericFault&) {
            // A figure beyond the drawable range: nothing is copied; the run reports the fault itself.
        }
    });
    connect(bildSpeichern_, &QAction::triggered, this, &TQtDrawingWindow::BildSpeichernClick);
    // The position arrives in the paint box's coordinates, while the menu needs screen
    // coordinates.
    connect(pb_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(pb_->mapToGlobal(pos)); });
    // The same size as the form's bitmap at the start, so a first resize event with it changes
    // nothing.
    resize(TZeichenfensterForm::kInitialWidth, TZeichenfensterForm::kInitialHeight);
    pb_->setGeometry(0, 0, width(), height());
}

void TQtDrawingWindow::BildSpeichernClick() {
    const std::unique_ptr<QFileDialog> dialog = NewSavePictureDialog(this);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    if (!SaveDrawingPicture(form_, dialog->selectedFiles().constFirst(), dialog->selectedNameFilter()))
        QMessageBox::warning(this, kSavePictureCaption,
                             QStringLiteral("Das Bild konnte nicht gespeichert werden."));
}

void TQtDrawingWindow::resizeEvent(QResizeEvent*) {
    pb_->setGeometry(0, 0, width(), height());
    form_.ClientResized(width(), height());
}

void TQtDrawingWindow::closeEvent(QCloseEvent* event) {
    // Closing by hand keeps the run going: the picture is kept and the window only hides.
    form_.Close();
    event->accept();
}

void TQtScreenPaintBox::Repaint() {
    // The update sits in a destructor so that it also happens when the repaint below throws; the
    // exception then travels on to the caller. The widget may be null, before SetWidget or during
    // the form's destruction.
    struct Show {
        QWidget* widget;
        ~Show() {
            if (widget) widget->update();
        }
    } show{widget_};
    TQtBitmapPaintBox::Repaint();
}

// The paint box is declared before the window and so exists when the window's constructor receives
// the form. Only afterwards is there a widget to hand to the paint box.
TQtScreenZeichenfensterForm::TQtScreenZeichenfensterForm()
    : paintBox_(*this, kInitialWidth, kInitialHeight), window_(std::make_unique<TQtDrawingWindow>(*this)) {
    paintBox_.SetWidget(window_->PaintBoxWidget());
}

// Members die in reverse order, the window first. Clearing the pointer keeps the paint box from
// holding a widget that is already gone.
TQtScreenZeichenfensterForm::~TQtScreenZeichenfensterForm() {
    paintBox_.SetWidget(nullptr);
}

// Position and size are those of the outer frame, the same terms SetBounds takes.
std::int32_t TQtScreenZeichenfensterForm::Left() const {
    return window_->frameGeometry().x();
}

std::int32_t TQtScreenZeichenfensterForm::Top() const {
    return window_->frameGeometry().y();
}

std::int32_t TQtScreenZeichenfensterForm::Width() const {
    return window_->frameGeometry().width();
}

std::int32_t TQtScreenZeichenfensterForm::Height() const {
    return window_->frameGeometry().height();
}

void TQtScreenZeichenfensterForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                            std::int32_t height) {
    // The frame's share of the outer size, known once the window manager has framed the window.
    const std::int32_t frameWidth = window_->frameGeometry().width() - window_->width();
    // With an outer width of 816 and a frame share of 16, the client becomes 800 wide. Before the
    // window is framed both shares are 0 and the client gets the full outer size.
    const std::int32_t frameHeight = window_->frameGeometry().height() - window_->height();
    // move() places the frame's corner, but resize() sets the client area, so only the size needs
    // the frame subtracted.
    window_->move(left, top);
    const std::int32_t clientWidth = std::max(1, width - frameWidth);
    const std::int32_t clientHeight = std::max(1, height - frameHeight);
    window_->resize(clientWidth, clientHeight);
    // A hidden window hears of its new size only when shown; the surface needs it now.
    ClientResized(window_->width(), window_->height());
}

void TQtScreenZeichenfensterForm::ClientResized(std::int32_t width, std::int32_t height) {
    TQtBitmap& picture = paintBox_.Picture();
    // SetBounds reports the size directly and the window's resize event may report it again; the
    // second call stops here. It also spares the bitmap when only the position changed.
    if (picture.Width() == width && picture.Height() == height) return;
    picture.SetSize(width, height);
    // The bitmap already has its new size here, so the form's resize handling and the repaint
    // after it both work with the new dimensions.
    FormResize();
    RepaintQuietly();
}

void TQtScreenZeichenfensterForm::RepaintQuietly() {
    // Only a numeric fault is swallowed; other exceptions still leave the function.
    try {
        paintBox_.Repaint();
    } catch (const TNumericFault&) {
    }
}

std::string TQtScreenZeichenfensterForm::Caption() const {
    return FromQString(window_->windowTitle());
}

void TQtScreenZeichenfensterForm::SetCaption(std::string_view caption) {
    if (caption.empty()) return SetEmptyWindowTitle(*window_);
    window_->setWindowTitle(ToQString(caption));
}

bool TQtScreenZeichenfensterForm::Visible() const {
    return window_->isVisible();
}

void TQtScreenZeichenfensterForm::Show() {
    window_->show();
    window_->raise();
}

void TQtScreenZeichenfensterForm::Hide() {
    window_->hide();
}

TScreenMetrics TQtScreenZeichenfensterForm::ScreenMetrics() const {
    return DesktopScreenMetrics();
}

} // namespace qor
