// The soak run of the desktop program: the real main window at the top speed with 20 moving figures,
// cycling Programm starten, Start, Stop, Start, Programm bearbeiten every few seconds for as long as
// asked (default 30 minutes). Prints the resident memory once a minute; build it with
// AddressSanitizer to find leaks and memory errors (bench/gui/soak.sh).
//   qor_soak [MINUTES] [SECONDS_PER_CYCLE]
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "mainwindow/UMain.h"
#include "qt/UQtDesktopPlatform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Builds an endless program, so that only the cycle in main stops it. Each round moves the turtle
// once and shifts every rectangle by a random -3 to 3 in both directions, written 0 - 3 in the
// program text.
std::filesystem::path WriteProgram() {
    std::string text = "// QOR 1.5 - Programm\r\nbild: Fenster\r\n";
    for (int i = 1; i <= 20; ++i)
        text += "r" + std::to_string(i) + ": Rechteck\r\nbild.zeichne(r" + std::to_string(i) + ")\r\n";
    text += "t: Turtle\r\nwiederhole immer\r\n  t.vor(zufall(1, 20))\r\n  t.linksdrehen(17)\r\n";
    for (int i = 1; i <= 20; ++i)
        text += "  r" + std::to_string(i) + ".verschieben(zufall(0 - 3, 3), zufall(0 - 3, 3))\r\n";
    text += "*wiederhole\r\n";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-soak.qor";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window opens it.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Reads Linux's process status. For a line "VmRSS:   51234 kB", substr(6) cuts off the label, and
// stol skips the blanks and stops at the unit, giving 51234. The result is -1 when the file or the
// line is not there.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Waits inside an event loop, so the window's timers and painting go on meanwhile; a plain sleep
// would hold up the program being soaked.
void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const double minutes = argc > 1 ? std::stod(argv[1]) : 30.0;
    // The cycle is split into three equal waits: 3 seconds become 3000 ms, so 1000 ms each for
    // running, running again and editing.
    const int cycleMs = static_cast<int>((argc > 2 ? std::stod(argv[2]) : 3.0) * 1000);
    QApplication application(argc, argv);
    qor::InstallPlatform(std::make_unique<qor::TQtDesktopPlatform>());
    qor::InstallPaintOnDemand(true); // as the desktop program does
    const std::filesystem::path file = WriteProgram();
    {
        // The block destroys the window before the platform is taken away and the application
        // ends.
        qor::TFMain window(file.string());
        window.show();
        QElapsedTimer clock;
        clock.start();
        long long cycles = 0;
        long long statements = 0;
        qint64 nextReport = 0;
        // Tested only between cycles, so a cycle that has begun is finished even when the time
        // runs out within it.
        while (clock.elapsed() < static_cast<qint64>(minutes * 60000)) {
            window.BStartenClick();
            window.Action("Start")->trigger();
            RunFor(cycleMs / 3);
            statements += window.RunControl().ExecutedSteps();
            window.Action("Stop")->trigger();
            window.Action("Start")->trigger();
            RunFor(cycleMs / 3);
            statements += window.RunControl().ExecutedSteps();
            window.BBearbeitenClick();
            RunFor(cycleMs / 3);
            ++cycles;
            // nextReport starts at 0, so the first report comes after the first cycle. It then
            // advances in fixed steps of 60,000 ms, not from the current time, so a late report
            // does not push back the following ones.
            if (clock.elapsed() >= nextReport) {
                std::cout << "nach " << clock.elapsed() / 1000 << " s: " << cycles << " Zyklen, "
                          << statements << " Anweisungen, " << ResidentKilobytes() << " kB belegt"
                          << std::endl;
                nextReport += 60000;
            }
        }
        std::cout << "Ende: " << cycles << " Zyklen, " << statements << " Anweisungen, "
                  << ResidentKilobytes() << " kB belegt" << std::endl;
        window.close();
    }
    qor::InstallPlatform(nullptr);
    std::filesystem::remove(file);
    return 0;
}
