#pragma once
// The password prompt in front of a locked settings dialog, and the way the main window opens the
// settings. Modeless; its field is emptied each time it opens.

#include "settingsui/UEinstellungenForm.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qor {

class TFPasswortabfrage : public QDialog {
public:
    explicit TFPasswortabfrage(TFEinstellungen& settings, QWidget* parent = nullptr);

    TShowMessage ShowMessage = ShowMessageBox;

    // One verification: the settings dialog opens for the password or the installation's fallback;
    // anything else is answered with the same message. The prompt closes either way.
    void BOKClick();

    QLineEdit* EPass;
    QPushButton* BOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFEinstellungen& Settings;
};

// The main window's "Einstellungen ...": the dialog itself when no password is set, else the prompt.
void OpenSettings(TFEinstellungen& settings, TFPasswortabfrage& prompt);

} // namespace qor
