#pragma once
// The class help tree of the help panel: the class help's nodes (classes/UKlassenHilfe.h) put into
// a tree view with the image list.

#include "classes/UKlassenHilfe.h"

class QTreeWidget;

namespace qor {

// Clears the tree and fills it with ClassTreeNodes; the same image for normal and selected items.
void BuildClassTree(QTreeWidget& tree, const TKlassenFabrik& factory);

} // namespace qor
