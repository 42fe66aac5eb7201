#pragma once
// The documents the program carries for pupils and teachers (the language and the classes), offered in
// the menu "Information" and each shown in a window of its own.

#include <QString>
#include <vector>

class QMenu;
class QWidget;

namespace qor {

struct TDocument {
    QString Resource; // e.g. ":/docs/sprache.md"
    QString MenuText;
    QString Caption;
};

// Those of the known documents that were compiled in, in menu order.
std::vector<TDocument> AvailableDocuments();

// Adds one entry per available document to menu; each opens (once created, raises) a window owned by
// owner that shows the document rendered from Markdown.
void AddDocumentActions(QMenu* menu, QWidget* owner);

} // namespace qor
