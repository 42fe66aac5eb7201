/*
 * Builds a small dialog with name, version and a short description, and shows it in two forms that
 * differ in their window flags. The same object serves both, since the button hides it instead of
 * destroying it. Each form sets its flags first and shows the window afterwards.
 */
#include "mainwindow/UInformation.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TFInformation::TFInformation(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Information"));
    // A raised frame, so that the window stands out also without a border of its own (at start).
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 16, 24, 16);

    auto* name = new QLabel(QString::fromLatin1(kProgramName), frame);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(40);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(QString::fromLatin1(kVersionText), frame);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* about = new QLabel(QStringLiteral("Eine Lernumgebung für das objektorientierte Programmieren\n"
                                            "mit Figuren, Fenstern und Turtles."),
                             frame);
    about->setAlignment(Qt::AlignCenter);
    layout->addWidget(about);

    closeButton_ = new QPushButton(QStringLiteral("OK"), frame);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(closeButton_, 0, Qt::AlignCenter);
    // Gives the dialog its final size before it is first shown; CentreOn computes with width() and
    // height().
    adjustSize();
}

void TFInformation::ShowSplash(const QWidget* centreOn) {
    // Changing the flags hides a visible window, so show() has to come after it.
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
    // A frame of 600 x 500 at (0,0) has its centre at (299,249); a dialog of 300 x 200 then goes
    // to (149,149).
    move(frame.center() - QPoint(width() / 2, height() / 2));
}

} // namespace qor
