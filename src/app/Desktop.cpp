#include "app/Desktop.h"

#include "app/CommandLine.h"
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "mainwindow/UMain.h"
#include "qt/UQtDesktopPlatform.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace qor {

namespace {

// Qt's own dialogs and buttons in German; without the translation they stay English.
void LoadGermanTexts(QApplication& application, QTranslator& translator) {
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&translator);
}

} // namespace

int RunDesktop(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QApplication::setApplicationDisplayName(QStringLiteral("QOR"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QTranslator translator;
    LoadGermanTexts(application, translator);
    InstallPlatform(std::make_unique<TQtDesktopPlatform>());
    // A running program's windows show at most one picture per tick (TRunControl::ShowPictures).
    InstallPaintOnDemand(true);

    const std::vector<std::string> arguments(argv, argv + argc);
    int status = 0;
    {
        TFMain window(ProgramArgument(arguments));
        window.show();
        status = QApplication::exec();
    }
    InstallPlatform(nullptr);
    return status;
}

} // namespace qor
