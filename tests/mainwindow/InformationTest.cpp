// The information window: name and version, the button that closes it, and its two ways of showing.
#include "mainwindow/UInformation.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(Information, ShowsNameAndVersionAndItsButtonClosesIt) {
    QWidget main;
    main.setGeometry(100, 100, 583, 509);
    TFInformation information(&main);
    QStringList texts;
    for (const QLabel* label : information.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("QOR")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 1.5.9 ")));

    information.ShowSplash(&main);
    EXPECT_TRUE(information.isVisible());
    EXPECT_TRUE(information.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(information.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(information.frameGeometry().center(), main.frameGeometry().center());
    information.CloseButton()->click();
    EXPECT_FALSE(information.isVisible());

    information.ShowNormal();
    EXPECT_TRUE(information.isVisible());
    EXPECT_FALSE(information.windowFlags() & Qt::FramelessWindowHint);
}

} // namespace
} // namespace qor
