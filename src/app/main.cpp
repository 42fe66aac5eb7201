#include "app/CommandLine.h"
#include "base/UCriticalSections.h"
#include "base/UDecimalSeparator.h"

#include <chrono>
#include <iostream>
#include <memory>

#ifdef QOR_WITH_QT
#include "drawing/UPlatform.h"
#include "qt/UQtPlatform.h"

#include <QGuiApplication>
#ifdef QOR_WITH_DESKTOP
#include "app/Desktop.h"
#endif

namespace {

// Qt's own notes (a missing runtime folder and the like) are no business of the command line's
// output; only its critical messages get through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toLocal8Bit().constData() << '\n';
}

// "qor run" draws into virtual windows: it needs Qt's fonts and images, not a display.
std::unique_ptr<QGuiApplication> HeadlessApplication(int& argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qor::InstallPlatform(std::make_unique<qor::TQtHeadlessPlatform>());
    return application;
}

} // namespace
#endif

int main(int argc, char** argv) {
    [[maybe_unused]] const auto start = std::chrono::steady_clock::now();
    qor::CriticalSections(); // the shared locks exist before anything can take one
    qor::UseSystemDecimalSeparator();
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QOR_WITH_QT
    std::unique_ptr<QGuiApplication> application;
    if (!args.empty() && (args[0] == "run" || args[0] == "struktogramm"))
        application = HeadlessApplication(argc, argv);
#endif
    const int status = qor::RunCommandLine(args, {std::cout, std::cerr, std::cin});
#if defined(QOR_WITH_QT) && defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    // The run is over and its objects are gone; destroying the application now would first load
    // the whole font configuration only to drop it again, a good part of a short run's time. The
    // process's end frees it (builds that check for leaks still destroy it).
    if (application && status >= 0) static_cast<void>(application.release());
#endif
#ifdef QOR_WITH_DESKTOP
    if (status < 0) return qor::RunDesktop(argc, argv, start);
#else
    if (status < 0) {
        std::cout << qor::HelpText();
        return 0;
    }
#endif
    return status;
}
