#include "app/Desktop.h"

#include "app/CommandLine.h"
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "mainwindow/UMain.h"
#include "qt/UQtDesktopPlatform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <chrono>
#include <iostream>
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

// With QOR_STARTUP_PROBE set, the program reports on standard error how long after main() began the
// main window's editor had painted, and ends (the start-up benchmark).
class TStartupProbe : public QObject {
public:
    TStartupProbe(QWidget& watched, std::chrono::steady_clock::time_point start)
        : watched_(watched), start_(start) {
        watched_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == &watched_ && event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // After this paint event has been handled.
            QTimer::singleShot(0, this, [this] {
                const auto elapsed = std::chrono::steady_clock::now() - start_;
                std::cerr << "qor: erstes Bild nach "
                          << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 1000.0
                          << " ms\n";
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget& watched_;
    std::chrono::steady_clock::time_point start_;
    bool reported_ = false;
};

} // namespace

int RunDesktop(int& argc, char** argv, std::chrono::steady_clock::time_point start) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QTranslator translator;
    LoadGermanTexts(application, translator);
    // Drawing windows on the screen; "qor run" keeps the headless platform.
    InstallPlatform(std::make_unique<TQtDesktopPlatform>());
    // A running program's windows show at most one picture per tick (TRunControl::ShowPictures).
    InstallPaintOnDemand(true);

    // Without the program's own path: on this system the program itself is called "qor", and its own
    // file would be opened (and saved over) as a program.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    int status = 0;
    {
        TFMain window(ProgramArgument(arguments));
        std::unique_ptr<TStartupProbe> probe;
        if (qEnvironmentVariableIsSet("QOR_STARTUP_PROBE"))
            probe = std::make_unique<TStartupProbe>(*window.Editor().Widget(), start);
        window.show();
        status = QApplication::exec();
    }
    InstallPlatform(nullptr);
    return status;
}

} // namespace qor
