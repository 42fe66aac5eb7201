#include "mainwindow/UInformation.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TFInformation::TFInformation(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Information"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);

    auto* name = new QLabel(QString::fromLatin1(kProgramName), this);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(40);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(QString::fromLatin1(kVersionText), this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* about = new QLabel(QStringLiteral("Eine Lernumgebung für das objektorientierte Programmieren\n"
                                            "mit Figuren, Fenstern und Turtles."),
                             this);
    about->setAlignment(Qt::AlignCenter);
    layout->addWidget(about);

    closeButton_ = new QPushButton(QStringLiteral("OK"), this);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(closeButton_, 0, Qt::AlignCenter);
    adjustSize();
}

void TFInformation::ShowSplash(const QWidget* centreOn) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    CentreOn(centreOn);
    show();
    raise();
}

void TFInformation::ShowNormal() {
    setWindowFlags(Qt::Dialog);
    show();
    raise();
    activateWindow();
}

void TFInformation::CentreOn(const QWidget* window) {
    if (!window) return;
    const QRect frame = window->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
}

} // namespace qor
