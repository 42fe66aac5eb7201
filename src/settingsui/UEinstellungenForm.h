#pragma once
// The settings dialog: shows the settings of a TEinstellungen in its controls, stores them on "OK" and
// tells the main window through the hooks it installs. Modeless; the main window's "Einstellungen ..."
// goes through OpenSettings (UPasswortabfrage.h), which asks for the password first when one is set.

#include "settings/UEinstellungen.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace qor {

// A message box with one OK button; tests replace it to see what would have been said.
using TShowMessage =
    std::function<void(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon)>;
void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon);

class TFEinstellungen : public QDialog {
public:
    // fallbackPassword: the installation's hash; fileName: the settings file (the working directory's
    // "qor.set" at the moment of each load and save).
    explicit TFEinstellungen(std::optional<std::string> fallbackPassword, std::string fileName,
                             QWidget* parent = nullptr);

    // Installed by the main window: a new syntax check, so the attribute rule takes effect, and the
    // editor's font size.
    std::function<void()> RequestSyntaxCheck;
    std::function<void(std::int32_t)> SetFontSize;
    TShowMessage ShowMessage = ShowMessageBox;
    // The program the desktop starts for a ".qor" file; the running program by default.
    std::string ProgramPath;

    TEinstellungen& Settings() { return Logic; }
    const TEinstellungen& Settings() const { return Logic; }

    // Once after start-up: reads the settings file and passes the font size on when it was read.
    void EinstellungenLaden();
    void VarToScreen();
    void ScreenToVar();
    // Shows the dialog in front, without asking for a password.
    void ShowDialog();

    void BOKClick();
    void BAbbrechenClick();
    void BRegisterClick();
    void BDeregisterClick();

    QLabel* Label5;
    QSpinBox* UDCharacterSize;
    QLineEdit* ECharacterSize; // the spinner's own read-only field
    QGroupBox* GBFileRegistrieren;
    QPlainTextEdit* Memo1;
    QPushButton* BRegister;
    QPushButton* BDeregister;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* EPasswort;
    QCheckBox* CBKeineZuweisungZuAttributen;
    QLabel* Label1;
    QLineEdit* EArbeitsverzeichnis;
    QPushButton* BOK;
    QPushButton* BAbbrechen;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEinstellungen Logic;
};

} // namespace qor
