/*
 * Connects the editor logic in editor_ to Qt in both directions. Qt events become calls on
 * editor_, and editor_ calls back through the TEditorHost methods for its canvas, repaints, scroll
 * bars, caret timer, focus and clipboard. Drawing goes into picture_, and Invalidate schedules the
 * paint event that copies this bitmap to the screen. The scroll bars are moved from both sides, so
 * syncingBars_ tells the user's scrolling from the editor's own updates. Timer and bars are
 * created before the editor and outlive it, because its callbacks use them.
 */
#include "editor/USHControlWidget.h"

#include "editor/UFCodeComplete.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtImages.h"
#include "qt/UQtText.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <utility>

namespace qor {

namespace {

// Searched in order by KeyCodeOf. Backtab and Tab share one code, so the editor can tell them
// apart only by the shift state that keyPressEvent passes along.
constexpr std::array<std::pair<int, std::int32_t>, 16> kKeyCodes = {{
    {Qt::Key_Backspace, KeyBackspace},
    {Qt::Key_Tab, KeyTab},
    {Qt::Key_Backtab, KeyTab},
    {Qt::Key_Return, KeyEnter},
    {Qt::Key_Enter, KeyEnter},
    {Qt::Key_Shift, KeyShift},
    {Qt::Key_Escape, KeyEscape},
    {Qt::Key_PageUp, KeyPageUp},
    {Qt::Key_PageDown, KeyPageDown},
    {Qt::Key_End, KeyEnd},
    {Qt::Key_Home, KeyHome},
    {Qt::Key_Left, KeyArrowLeft},
    {Qt::Key_Up, KeyArrowUp},
    {Qt::Key_Right, KeyArrowRight},
    {Qt::Key_Down, KeyArrowDown},
    {Qt::Key_Insert, KeyInsert},
}};

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

// Copies the pixels row by row, so pixel (x, y) lies at y * Width + x: in an image 16 wide, (3, 2)
// is entry 35. A null pixmap gives a default TGutterImage.
TGutterImage ToGutterImage(const QPixmap& pixmap) {
    TGutterImage image;
    if (pixmap.isNull()) return image;
    const QImage argb = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.Width = argb.width();
    image.Height = argb.height();
    image.Pixels.reserve(static_cast<std::size_t>(image.Width * image.Height));
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            image.Pixels.push_back(argb.pixel(x, y));
    return image;
}

// Characters that reach the editor as character codes rather than keys.
std::int32_t CharacterOf(const QKeyEvent& event) {
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    switch (event.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: break;
    }
    // Ctrl with C, V or X gives 3, 22 or 24, the letter's place in the alphabet. Other Ctrl
    // combinations end with -1, so whatever text Qt attaches to them is not typed into the
    // document.
    if (ctrl) {
        switch (event.key()) {
        case Qt::Key_C: return 3;
        case Qt::Key_V: return 22;
        case Qt::Key_X: return 24;
        default: return -1;
        }
    }
    const QString text = event.text();
    if (text.isEmpty()) return -1;
    const std::string bytes = FromQString(text);
    if (bytes.size() != 1) return -1;
    // The cast keeps bytes from 128 to 255 positive. As a signed char, byte 228 would become -28
    // and keyPressEvent would drop it as no character.
    return static_cast<unsigned char>(bytes[0]);
}

} // namespace

TSHControlWidget::TSHControlWidget(QWidget* parent)
    : QWidget(parent), picture_(std::make_unique<TQtBitmap>(1, 1)) {
    // paintEvent draws the picture over the widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    caretTimer_ = new QTimer(this);
    caretTimer_->setInterval(400);
    connect(caretTimer_, &QTimer::timeout, this, [this] { editor_->CaretTimerTick(); });
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {hBar_, vBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setCursor(Qt::ArrowCursor);
        bar->hide();
    }
    // The setValue call in ScrollBarsChanged emits valueChanged too; without the flag the editor
    // would get its own position back as a scroll by the user.
    connect(hBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncingBars_) editor_->HorizontalScrolled(value);
    });
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncingBars_) editor_->VerticalScrolled(value);
    });
    // TEditorHost is a private base, so the pointer must be converted here, inside the class;
    // make_unique has no access to do it.
    editor_ = std::make_unique<TSHControl>(static_cast<TEditorHost*>(this));
    completionPopup_ = std::make_unique<TFCodeComplete>();
    completion_ = std::make_unique<TEditorCompletion>(*editor_, *completionPopup_, this);
    editor_->SetButtonFaceColor(FromQRgb(palette().color(QPalette::Button).rgb()));
    LoadGutterImages();
    editor_->SetPrinterFactory([] { return std::make_unique<TQtPrinter>(SharedPrinter()); });
}

TSHControlWidget::~TSHControlWidget() {
    // The logic talks to this host until it is gone.
    completion_.reset();
    // reset() nulls editor_ before it deletes the object, so a ScrollBarsChanged call during the
    // deletion returns at once.
    editor_.reset();
}

void TSHControlWidget::LoadGutterImages() {
    for (std::int32_t index : {ImageError, ImageErrorColumn, ImageBreakpoint})
        editor_->SetGutterImage(index, ToGutterImage(ImageListPixmap(index, 16)));
}

std::int32_t TSHControlWidget::KeyCodeOf(int qtKey) {
    if (qtKey == Qt::Key_Delete) return KeyDelete;
    for (const auto& [key, code] : kKeyCodes)
        if (key == qtKey) return code;
    return 0;
}

void TSHControlWidget::Print(bool selectionOnly, bool lineNumbers) {
    editor_->Print(selectionOnly, lineNumbers);
}

QImage TSHControlWidget::Picture() const {
    return picture_->Image().copy(0, 0, width(), height());
}

QSize TSHControlWidget::sizeHint() const {
    return {640, 480};
}

void TSHControlWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_->Image());
}

void TSHControlWidget::resizeEvent(QResizeEvent*) {
    // The bitmap takes the new size first, so that drawing done during the editor's Resize has
    // room for the whole widget.
    picture_->SetSize(width(), height());
    editor_->Resize(width(), height());
}

void TSHControlWidget::keyPressEvent(QKeyEvent* event) {
    const std::int32_t code = KeyCodeOf(event->key());
    const TShiftState shift = ShiftOf(event->modifiers());
    // Keys of the key-down table first; Backspace and Enter are characters only.
    if (code != 0 && code != KeyBackspace && code != KeyEnter) editor_->KeyDown(code, shift);
    // A key takes one of two ways. Left arrow has a code and goes to KeyDown alone; the letter a
    // has code 0 and goes to KeyPress as 97; Backspace has a code but still arrives as character
    // 8.
    if (code == 0 || code == KeyBackspace || code == KeyEnter) {
        const std::int32_t ch = CharacterOf(*event);
        if (ch >= 0) editor_->KeyPress(ch);
    }
    // Keys that produced no call are accepted as well, so they do not travel on to the parent
    // widget.
    event->accept();
}

void TSHControlWidget::mousePressEvent(QMouseEvent* event) {
    // Buttons other than left and right, side buttons included, count as Middle.
    const TMouseButton button = event->button() == Qt::LeftButton    ? TMouseButton::Left
                                : event->button() == Qt::RightButton ? TMouseButton::Right
                                                                     : TMouseButton::Middle;
    const QPoint at = event->position().toPoint();
    editor_->MouseDown(button, ShiftOf(event->modifiers()), at.x(), at.y());
    // The right button is for the window's pop-up menu.
    if (button == TMouseButton::Right) event->ignore();
}

void TSHControlWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Mouse tracking is on, so moves arrive without a button held too; the flag tells the editor
    // whether the left button is down.
    editor_->MouseMove(event->buttons().testFlag(Qt::LeftButton), at.x(), at.y());
}

void TSHControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second press of a double click as this event alone. It reaches the editor as
    // that press, which the editor swallows after it selected a word.
    if (event->button() != Qt::LeftButton) return;
    editor_->DoubleClick();
    const QPoint at = event->position().toPoint();
    editor_->MouseDown(TMouseButton::Left, ShiftOf(event->modifiers()), at.x(), at.y());
}

void TSHControlWidget::wheelEvent(QWheelEvent* event) {
    // Qt counts in eighths of a degree: a usual wheel notch gives 120, positive when turned away
    // from the user.
    editor_->Wheel(event->angleDelta().y());
    event->accept();
}

void TSHControlWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    editor_->FocusIn();
}

void TSHControlWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    editor_->FocusOut();
}

bool TSHControlWidget::focusNextPrevChild(bool) {
    return false; // Tab belongs to the editor
}

bool TSHControlWidget::event(QEvent* event) {
    // Tab and Backtab would otherwise move the focus before keyPressEvent sees them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Returning true after this call matters: QWidget::event would deliver the same Tab to
            // keyPressEvent a second time, since focusNextPrevChild refuses it.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

TCanvas* TSHControlWidget::Canvas() {
    // The editor may ask for the canvas before resizeEvent has run, when the bitmap is still too
    // small, at first 1 by 1. One short side is enough to resize it.
    if (picture_->Width() < width() || picture_->Height() < height()) picture_->SetSize(width(), height());
    return &picture_->Canvas();
}

// update() only queues a repaint, and Qt merges several requests into one paint event, so frequent
// calls cost little.
void TSHControlWidget::Invalidate() {
    update();
}

void TSHControlWidget::ScrollBarsChanged() {
    // editor_ is still null while the TSHControl constructor runs, though it already has this
    // host.
    if (!editor_) return;
    syncingBars_ = true;
    auto sync = [](QScrollBar* bar, const TScrollBarState& state, const TRect& place) {
        // The range must come before the value, because Qt clamps the value to the current range.
        // With an old maximum of 10, setting position 30 first would leave the bar at 10.
        bar->setRange(state.Min, state.MaxPosition());
        bar->setPageStep(std::max(state.LargeStep, 1));
        bar->setValue(state.Position);
        bar->setGeometry(place.Left, place.Top, place.Width(), place.Height());
        bar->setVisible(state.Visible);
    };
    sync(hBar_, editor_->HorizontalBar(), editor_->HorizontalBarRect());
    sync(vBar_, editor_->VerticalBar(), editor_->VerticalBarRect());
    syncingBars_ = false;
}

// Starting a timer that already runs restarts its interval, so the next caret tick is then a full
// 400 ms away.
void TSHControlWidget::SetCaretTimer(bool running) {
    if (running)
        caretTimer_->start();
    else
        caretTimer_->stop();
}

bool TSHControlWidget::HasFocus() {
    return hasFocus();
}

void TSHControlWidget::TakeFocus() {
    setFocus(Qt::MouseFocusReason);
}

void TSHControlWidget::SetClipboard(const std::string& text, const std::string& rtf) {
    auto* data = new QMimeData;
    data->setText(ToQString(text));
    if (!rtf.empty())
        data->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    // The clipboard takes ownership of data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> TSHControlWidget::ClipboardText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // No text on the clipboard gives nullopt, which the caller can tell from an empty text.
    if (!data || !data->hasText()) return std::nullopt;
    // Text from other programs here breaks its lines with LF alone; the editor's paste breaks lines
    // at CR, as the clipboard text of its own copies does.
    QString text = data->text();
    // CR LF is reduced to LF first; otherwise the second replacement would turn an existing CR LF
    // into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
}

// The box is modal: the call returns only once the user closes it, while timers go on firing.
void TSHControlWidget::ShowMessage(std::string_view text) {
    QMessageBox::information(this, QStringLiteral("QOR"), ToQString(text));
}

void TSHControlWidget::SetArrowCursor(bool arrow) {
    setCursor(arrow ? Qt::ArrowCursor : Qt::IBeamCursor);
}

} // namespace qor
