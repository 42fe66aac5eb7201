#include "mainwindow/UHelpTree.h"

#include "classes/UKlassen.h"
#include "qt/UQtImages.h"
#include "qt/UQtText.h"

#include <QTreeWidget>

namespace qor {

namespace {

// The same picture whether the node is selected or not.
QIcon NodeIcon(int image) {
    const QPixmap pixmap = ImageListPixmap(image);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

void AddItems(QTreeWidgetItem& item, const THelpNode& node) {
    item.setIcon(0, NodeIcon(node.Image));
    for (const THelpNode& child : node.Children)
        AddItems(*new QTreeWidgetItem(&item, {ToQString(child.Text)}), child);
}

} // namespace

void BuildClassTree(QTreeWidget& tree, const TKlassenFabrik& factory) {
    tree.clear();
    tree.setHeaderHidden(true);
    tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const THelpNode& node : ClassTreeNodes(factory))
        AddItems(*new QTreeWidgetItem(&tree, {ToQString(node.Text)}), node);
}

} // namespace qor
