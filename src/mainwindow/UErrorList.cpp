/*
 * Shows the error manager's lines in a list and passes a click on to the place of the clicked
 * record. The manager calls the hook set in Attach, ShowLines rebuilds the rows, and LBErrorClick
 * looks up the record by row number.
 */
#include "mainwindow/UErrorList.h"

#include "qt/UQtText.h"

namespace qor {

TErrorListBox::TErrorListBox(QWidget* parent) : QListWidget(parent) {
    QFont boxFont = font();
    boxFont.setPixelSize(FontPixelSize);
    setFont(boxFont);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this] { LBErrorClick(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { LBErrorClick(); });
}

void TErrorListBox::Attach(TFehlerVerwaltung& errors) {
    errors.ListBoxHook = [this](const std::vector<TErrorListLine>& lines) { ShowLines(lines); };
}

void TErrorListBox::ShowLines(const std::vector<TErrorListLine>& lines) {
    clear();
    // Rows and lines_ must stay in the same order, because Record takes the row as its index.
    lines_ = lines;
    for (const TErrorListLine& line : lines_) {
        auto* item = new QListWidgetItem(ToQString(line.Text), this);
        // The box is one window wide; a long message is read whole in the tip.
        item->setToolTip(item->text());
        item->setSizeHint(QSize(0, ItemHeight));
    }
}

void TErrorListBox::LBErrorClick() {
    const int row = currentRow();
    if (row < 0 || row >= count() || !currentItem() || !currentItem()->isSelected()) return;
    if (GoToPlace) GoToPlace(Record(row));
}

} // namespace qor
