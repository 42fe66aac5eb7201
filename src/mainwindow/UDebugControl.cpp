/*
 * Shows the variables view through an off-screen image. Layout measures the entries, sets the
 * scroll bars, sizes the buffer and paints into it; paintEvent merely copies the result, and a
 * moved bar repaints without a new layout. The panel decides whether the view is filled at all and
 * takes StepLock before the view's own lock is taken, an order that has to stay the same
 * everywhere.
 */
#include "mainwindow/UDebugControl.h"

#include "base/UCriticalSections.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {

TDebugControl::TDebugControl(QWidget* parent)
    : QWidget(parent), buffer_(0, 0), hBar_(new QScrollBar(Qt::Horizontal, this)),
      vBar_(new QScrollBar(Qt::Vertical, this)) {
    // The buffer covers the whole area: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {hBar_, vBar_}) {
        bar->hide();
        // Entering a bar focuses the view, so the keys keep scrolling it.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setFocusProxy(this);
        connect(bar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    }
}

void TDebugControl::ShowVariables(const TVarSpace& space) {
    view_.Fill(space);
    Layout();
}

void TDebugControl::Apply(const TViewScrollBar& state, QScrollBar& bar) {
    bar.setVisible(state.Visible);
    // A hidden bar keeps its old range, but the minimum is 0 in each case, so the 0 that Layout
    // sets next is accepted.
    if (!state.Visible) return;
    bar.setGeometry(state.Bounds.Left, state.Bounds.Top, state.Bounds.Width(), state.Bounds.Height());
    bar.setRange(0, state.LastPosition());
    bar.setPageStep(state.PageSize);
}

void TDebugControl::Layout() {
    // Held across all steps so that entries, bars and buffer match. The view's methods take the
    // same lock again inside, so it must be recursive.
    TLock lock(view_.ViewLock());
    view_.Layout(width(), height(), buffer_.Canvas());
    // setRange and setValue emit valueChanged at once. Without the flag, Scrolled would store
    // half-set positions and paint into a buffer of the old size.
    applying_ = true;
    Apply(view_.HScroll(), *hBar_);
    Apply(view_.VScroll(), *vBar_);
    hBar_->setValue(view_.ScrollX());
    vBar_->setValue(view_.ScrollY());
    applying_ = false;
    // The bars limit their values more tightly than the view does, so the result is read back.
    // With 10 rows and 4 visible the last position is 9 - 4 + 1 = 6, and a stored 8 becomes 6.
    view_.Scrolled(hBar_->value(), vBar_->value());
    buffer_.SetSize(view_.AreaWidth(), view_.AreaHeight());
    PaintBuffer();
}

void TDebugControl::PaintBuffer() {
    view_.Paint(buffer_.Canvas());
    update();
}

void TDebugControl::Scrolled() {
    if (applying_) return;
    view_.Scrolled(hBar_->value(), vBar_->value());
    PaintBuffer();
}

void TDebugControl::resizeEvent(QResizeEvent*) {
    Layout();
}

void TDebugControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_.Image());
    // The corner between two visible bars belongs to neither.
    if (hBar_->isVisible() && vBar_->isVisible())
        painter.fillRect(vBar_->x(), hBar_->y(), vBar_->width(), hBar_->height(), palette().window());
}

TVariablesPanel::TVariablesPanel(QWidget* parent) : QWidget(parent), view_(new TDebugControl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(width(), InitialHeight);
    hide();
}

QString TVariablesPanel::ButtonCaption(bool shown) {
    return shown ? QStringLiteral("Variablen ausblenden") : QStringLiteral("Variablen zeigen");
}

// Null unbinds. The panel keeps a bare pointer, so a button that goes away earlier has to be
// unbound first.
void TVariablesPanel::BindButton(QAbstractButton* button) {
    button_ = button;
    if (button_) button_->setText(ButtonCaption(shown_));
}

void TVariablesPanel::SetShown(bool shown) {
    shown_ = shown;
    setVisible(shown);
    if (button_) button_->setText(ButtonCaption(shown));
}

void TVariablesPanel::BVariablenClick(const TVarSpace* space) {
    TLock lock(CriticalSections().StepLock);
    // The state changes first because ShowVariables returns early for a hidden panel. It also
    // takes StepLock again, which therefore has to be recursive.
    SetShown(!shown_);
    ShowVariables(space);
}

void TVariablesPanel::ShowVariables(const TVarSpace* space) {
    // Nothing is built while hidden, so the Changed flags survive and those values appear red when
    // the panel is next shown.
    if (!shown_) return;
    TLock lock(CriticalSections().StepLock);
    if (space) {
        view_->ShowVariables(*space);
    } else {
        view_->View().ClearEntries();
        view_->Layout();
    }
}

} // namespace qor
