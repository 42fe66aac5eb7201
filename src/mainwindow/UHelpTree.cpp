#include "mainwindow/UHelpTree.h"

#include "classes/UKlassen.h"
#include "qt/UQtImages.h"
#include "qt/UQtText.h"

#include <QHeaderView>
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
    // The one column is as wide as its longest open line; the narrow panel scrolls sideways
    // instead of cutting a method's parameters off.
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const THelpNode& node : ClassTreeNodes(factory))
        AddItems(*new QTreeWidgetItem(&tree, {ToQString(node.Text)}), node);
}

} // namespace qor
