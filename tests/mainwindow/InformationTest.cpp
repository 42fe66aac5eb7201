// The information window: name and version, the button that closes it, and its two ways of showing.
#include "mainwindow/UDocuments.h"
#include "mainwindow/UInformation.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace qor {
namespace {

// Checks the two small information features: the window with name and version, shown first as a
// frameless splash and then as a normal window, and the menu entries that open the compiled-in
// documents. Both tests work on plain QWidget parents, so no main window is involved.
TEST(Information, ShowsNameAndVersionAndItsButtonClosesIt) {
    QWidget main;
    main.setGeometry(100, 100, 583, 509);
    TFInformation information(&main);
    QStringList texts;
    // Gathers the texts of all labels first, so the check does not depend on which label carries
    // which text or on their order.
    for (const QLabel* label : information.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("QOR")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 1.5.9 ")));

    information.ShowSplash(&main);
    EXPECT_TRUE(information.isVisible());
    EXPECT_TRUE(information.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(information.windowFlags() & Qt::WindowStaysOnTopHint);
    // The splash is centred on its parent, here a 583 by 509 window at (100, 100).
    EXPECT_EQ(information.frameGeometry().center(), main.frameGeometry().center());
    information.CloseButton()->click();
    EXPECT_FALSE(information.isVisible());

    // The same object is reused after closing, so the splash's frameless flag must be taken back.
    information.ShowNormal();
    EXPECT_TRUE(information.isVisible());
    EXPECT_FALSE(information.windowFlags() & Qt::FramelessWindowHint);
}

TEST(Documents, EachEntryOpensItsDocumentRenderedInOneWindow) {
    const std::vector<TDocument> documents = AvailableDocuments();
    ASSERT_FALSE(documents.empty()); // docs/sprache.md is compiled in
    EXPECT_EQ(documents.front().MenuText, QStringLiteral("Sprachbeschreibung ..."));
    // Holds in both directions: two entries exactly when the class document is compiled in,
    // otherwise another number.
    EXPECT_EQ(documents.size() == 2, QFile::exists(QStringLiteral(":/docs/klassen.md")));

    QWidget owner;
    QMenu menu;
    AddDocumentActions(&menu, &owner);
    ASSERT_EQ(menu.actions().size(), static_cast<qsizetype>(documents.size()));
    for (std::size_t i = 0; i < documents.size(); ++i) {
        QAction* action = menu.actions().at(static_cast<qsizetype>(i));
        EXPECT_EQ(action->text(), documents[i].MenuText);
        action->trigger();
        action->trigger(); // a second time raises the same window
        QWidget* window = nullptr;
        int windows = 0;
        // Each document window is a direct child of the owner. Counting by caption would show 2 if
        // the second trigger had opened another window.
        for (QWidget* child : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->windowTitle() == documents[i].Caption) {
                window = child;
                ++windows;
            }
        ASSERT_EQ(windows, 1) << documents[i].Caption.toStdString();
        EXPECT_TRUE(window->isVisible());
        const auto* browser = window->findChild<QTextBrowser*>();
        ASSERT_NE(browser, nullptr);
        QFile source(documents[i].Resource);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // The first line of the resource is its title; mid(2) below drops the two characters of
        // the mark.
        const QString heading = QString::fromUtf8(source.readLine()).trimmed();
        ASSERT_TRUE(heading.startsWith(QStringLiteral("# ")));
        // Rendered, not shown as source: the heading's text without its Markdown mark.
        EXPECT_TRUE(browser->toPlainText().startsWith(heading.mid(2)));
        EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("# ")));
    }
}

} // namespace
} // namespace qor
