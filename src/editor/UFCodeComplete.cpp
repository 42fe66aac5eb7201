/*
 * Draws the list of completion proposals and carries calls between the editor and the completion
 * logic. The editor's handler calls lead into the logic, the logic calls back into the view, and
 * the view rebuilds its rows, which the delegate paints straight from the logic's items. The logic
 * object lives inside the pop-up and is shared by reference with the delegate and the joining
 * object, so the pop-up and the editor must both outlive the joining object.
 */
#include "editor/UFCodeComplete.h"

#include "qt/UQtImages.h"
#include "qt/UQtText.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <array>

namespace qor {

namespace {

// The image list entry of a proposal kind; none for a basic type.
int ImageOf(std::uint8_t kind) {
    // The results are positions in the image list, not the kind values: a class is kind 5 but
    // image 0. The -1 must not reach ProposalIcon, whose at() would throw; paint tests for it
    // first.
    switch (kind) {
    case ProposalAttribute: return 1;
    case ProposalMethod: return 2;
    case ProposalClass: return 0;
    default: return -1;
    }
}

// The image list entry with its white pixels see-through, so the row's own colour shows there (the
// selection too).
// Kept as images, which (unlike pixmaps) may outlive the application object.
const QImage& ProposalIcon(int image) {
    static std::array<QImage, 3> icons;
    QImage& icon = icons.at(static_cast<std::size_t>(image));
    if (icon.isNull()) {
        // Filled on first use and kept for later paints. ARGB32 gives the pixels an alpha byte,
        // which both the test for opaque white and the write of a transparent pixel rely on.
        icon = ImageListPixmap(image, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (icon.pixel(x, y) == 0xFFFFFFFFu) icon.setPixel(x, y, 0x00FFFFFFu);
    }
    return icon;
}

// Icon, bold name (with ": " after an attribute), then the description in the regular style.
class TProposalDelegate : public QStyledItemDelegate {
public:
    TProposalDelegate(const TCodeComplete& logic, QObject* parent) : QStyledItemDelegate(parent), logic_(logic) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const auto row = static_cast<std::size_t>(index.row());
        // The row comes from the list widget but the proposal from the logic, so a row the logic
        // no longer has keeps its plain background instead of reading past the end.
        if (row >= logic_.Items().size()) return;
        const TVorschlag& proposal = *logic_.Items()[row];
        const QRect r = option.rect;
        if (const int image = ImageOf(proposal.ProposalKind); image >= 0) {
            const QImage& icon = ProposalIcon(image);
            painter->drawImage(r.left() + 2, r.top() + (r.height() - icon.height()) / 2, icon);
        }
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        QFont bold = option.font;
        bold.setBold(true);
        QString name = ToQString(proposal.Name);
        if (proposal.ProposalKind == ProposalAttribute) name += QStringLiteral(": ");
        // The text starts 26 pixels in whether or not an icon was drawn, so basic types line up
        // with the other rows.
        const QRect textRect(r.left() + 26, r.top(), r.width() - 26, r.height());
        painter->setFont(bold);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        // Measured in the bold font with the ": " included, because the description starts where
        // the name ends: a name 50 pixels wide puts it 26 + 50 = 76 pixels from the row's left
        // edge.
        const int nameWidth = QFontMetrics(bold).horizontalAdvance(name);
        painter->setFont(option.font);
        painter->drawText(textRect.adjusted(nameWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          ToQString(proposal.Description));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TFCodeComplete::ItemHeight};
    }

private:
    const TCodeComplete& logic_;
};

} // namespace

TFCodeComplete::TFCodeComplete(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (QFont::substitutes(QStringLiteral("MS Sans Serif")).isEmpty())
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(ClientWidth, ClientHeight);

    ListBox = new QListWidget(this);
    ListBox->setFocusPolicy(Qt::NoFocus);
    ListBox->setUniformItemSizes(true);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not take ownership of its delegate, so ListBox is also made the parent and
    // deletes it.
    ListBox->setItemDelegate(new TProposalDelegate(logic_, ListBox));
    ListBox->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox);
    connect(ListBox, &QListWidget::itemClicked, this, &TFCodeComplete::ListBoxClick);

    // Registered last, because ItemsChanged uses ListBox and must not be called before it exists.
    logic_.SetView(this);
}

void TFCodeComplete::ShowAt(std::int32_t x, std::int32_t y) {
    const QPoint place = editorWidget_ != nullptr ? editorWidget_->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    move(place);
    show();
    raise();
    GiveFocusToEditor();
}

void TFCodeComplete::GiveFocusToEditor() {
    if (editorWidget_ == nullptr) return;
    // Keyboard focus takes effect in the active window, so the editor's window is activated first
    // when another one is active.
    if (QApplication::activeWindow() != editorWidget_->window()) editorWidget_->window()->activateWindow();
    editorWidget_->setFocus();
}

bool TFCodeComplete::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) GiveFocusToEditor();
    return QWidget::event(event);
}

void TFCodeComplete::HideView() {
    hide();
}

void TFCodeComplete::ItemsChanged() {
    const auto& items = logic_.Items();
    // Clearing also drops the current row, so with Selected() at -1 nothing is highlighted
    // afterwards.
    ListBox->clear();
    for (const TVorschlag* proposal : items) ListBox->addItem(ToQString(proposal->Name));
    if (logic_.Selected() >= 0) ListBox->setCurrentRow(logic_.Selected());
    ListBox->viewport()->update();
}

void TFCodeComplete::ListBoxClick(QListWidgetItem* item) {
    // The row is looked up first, since accepting may lead to ItemsChanged, which deletes the list
    // items.
    logic_.ItemClicked(ListBox->row(item));
    GiveFocusToEditor();
}

// Sends a copy of the key to the editor and returns false when there is none, so callers can fall
// back to the default handling. A printable key press then sets the flag that ItemClicked looks
// at: "a" sets it, while an arrow key (no text), Enter (a control character) and key releases do
// not.
bool TFCodeComplete::PassKeyToEditor(QKeyEvent* event) {
    if (editorWidget_ == nullptr) return false;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
    QApplication::sendEvent(editorWidget_, &copy);
    if (event->type() == QEvent::KeyPress && !event->text().isEmpty() && event->text().front().isPrint())
        logic_.SetKeyPressed(true);
    return true;
}

void TFCodeComplete::keyPressEvent(QKeyEvent* event) {
    if (!PassKeyToEditor(event)) QWidget::keyPressEvent(event);
}

void TFCodeComplete::keyReleaseEvent(QKeyEvent* event) {
    if (!PassKeyToEditor(event)) QWidget::keyReleaseEvent(event);
}

bool TFCodeComplete::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the list box, which would otherwise move its own current
    // row on an arrow key and get out of step with the logic's selection.
    if (watched == ListBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return PassKeyToEditor(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

TEditorCompletion::TEditorCompletion(TSHControl& editor, TFCodeComplete& popup, QWidget* editorWidget)
    : editor_(editor), logic_(popup.Logic()) {
    popup.SetEditorWidget(editorWidget);
    // The syntax check is asked for anew on each call, so a check that is replaced or absent is
    // noticed; without one there is no space to read.
    logic_.Attach(
        [&editor]() -> const TVarSpace* {
            const TSyntaxcheck* check = editor.Syntaxcheck();
            return check != nullptr ? check->PublishedSpace() : nullptr;
        },
        this);
    // Set after Attach, so the logic already knows its editor when the first handler call arrives.
    editor_.SetCompletionHandler(this);
}

TEditorCompletion::~TEditorCompletion() {
    // Hidden while the editor is still attached; only then are the logic's pointer to this object
    // and the editor's handler cleared, so neither is left dangling.
    logic_.HideCompletion();
    logic_.Attach({}, nullptr);
    editor_.SetCompletionHandler(nullptr);
}

} // namespace qor
