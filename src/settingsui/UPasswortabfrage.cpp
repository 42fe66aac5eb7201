/*
 * Puts a password prompt in front of the settings dialog. OpenSettings goes straight to ShowDialog
 * when IsLocked is false; otherwise it brings the prompt to the front and returns without waiting
 * for an answer. BOKClick carries on from there: CheckPassword decides whether ShowDialog runs or
 * the message appears.
 */
#include "settingsui/UPasswortabfrage.h"

#include "qt/UQtText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace qor {

TFPasswortabfrage::TFPasswortabfrage(TFEinstellungen& settings, QWidget* parent)
    : QDialog(parent), Settings(settings) {
    setObjectName("FPasswortabfrage");
    setWindowTitle("Bitte geben Sie das Passwort ein:");
    EPass = new QLineEdit(this);
    EPass->setObjectName("EPass");
    EPass->setEchoMode(QLineEdit::Password);
    EPass->setMinimumWidth(220);
    BOK = new QPushButton("OK", this);
    BOK->setObjectName("BOK");
    BOK->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(EPass);
    layout->addWidget(BOK);
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
}

void TFPasswortabfrage::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, as when a minimized window is restored, and
    // must not wipe a half-typed password.
    if (!event->spontaneous()) {
        EPass->clear();
        EPass->setFocus();
    }
    QDialog::showEvent(event);
}

void TFPasswortabfrage::BOKClick() {
    // Checked before the clear, which would leave nothing to compare.
    const bool accepted = Settings.Settings().CheckPassword(FromQString(EPass->text()));
    EPass->clear();
    close();
    if (accepted)
        Settings.ShowDialog();
    else
        ShowMessage(parentWidget(), "Das Passwort war falsch.", "Meldung:", QMessageBox::NoIcon);
}

void OpenSettings(TFEinstellungen& settings, TFPasswortabfrage& prompt) {
    if (!settings.Settings().IsLocked()) {
        settings.ShowDialog();
        return;
    }
    prompt.show();
    prompt.raise();
    prompt.activateWindow();
}

} // namespace qor
