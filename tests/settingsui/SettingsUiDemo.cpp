// Shows the settings dialog and the password prompt on their own, over the working directory's
// qor.set, for trying them by hand: "settingsui_demo" opens the settings as the main window would,
// "settingsui_demo dialog" the dialog without asking.
#include "settings/UFallbackPassword.h"
#include "settingsui/UEinstellungenForm.h"
#include "settingsui/UPasswortabfrage.h"

#include <QApplication>
#include <QTimer>
#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qor::TFEinstellungen dialog(qor::ReadFallbackPassword(), std::string(qor::kSettingsFileName));
    qor::TFPasswortabfrage prompt(dialog);
    dialog.SetFontSize = [](std::int32_t size) { std::cout << "Schriftgröße " << size << std::endl; };
    dialog.RequestSyntaxCheck = [] { std::cout << "Syntaxprüfung angefordert" << std::endl; };
    dialog.EinstellungenLaden();
    if (argc > 1 && std::string(argv[1]) == "dialog")
        dialog.ShowDialog();
    else
        qor::OpenSettings(dialog, prompt);
    // Stays until the last window closed and a message had time to appear.
    app.setQuitOnLastWindowClosed(false);
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        if (!dialog.isVisible() && !prompt.isVisible() && QApplication::activeModalWidget() == nullptr) app.quit();
    });
    idle.start(2000);
    return app.exec();
}
