/*
 * Turns a fixed table of embedded Markdown documents into menu entries and shows each in its own
 * window. The table is first filtered to the resources that exist, so a document left out of the
 * build gets no entry. A window is built at its first request and then kept.
 */
#include "mainwindow/UDocuments.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

std::vector<TDocument> AvailableDocuments() {
    const TDocument known[] = {
        {QStringLiteral(":/docs/sprache.md"), QStringLiteral("Sprachbeschreibung ..."),
         QStringLiteral("QOR - Sprachbeschreibung")},
        {QStringLiteral(":/docs/klassen.md"), QStringLiteral("Klassenübersicht ..."),
         QStringLiteral("QOR - Klassenübersicht")},
    };
    std::vector<TDocument> available;
    for (const TDocument& document : known)
        if (QFile::exists(document.Resource)) available.push_back(document);
    return available;
}

namespace {

QWidget* CreateDocumentWindow(const TDocument& document, QWidget* owner) {
    // Qt::Window makes this a separate window although it has a parent; the parent still deletes
    // it.
    auto* window = new QWidget(owner, Qt::Window);
    window->setWindowTitle(document.Caption);
    window->resize(760, 820);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("Dokument");
    // Through the resource URL rather than setMarkdown, so a link from one document to the other works.
    browser->setSource(QUrl(QStringLiteral("qrc") + document.Resource), QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    return window;
}

} // namespace

void AddDocumentActions(QMenu* menu, QWidget* owner) {
    for (const TDocument& document : AvailableDocuments()) {
        QAction* action = menu->addAction(document.MenuText);
        QWidget* window = nullptr;
        // Each connection owns a copy of window, which starts null and is set at the first
        // trigger. Closing merely hides the window, so the stored pointer can be reused.
        QObject::connect(action, &QAction::triggered, owner, [document, owner, window]() mutable {
            if (!window) window = CreateDocumentWindow(document, owner);
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
}

} // namespace qor
