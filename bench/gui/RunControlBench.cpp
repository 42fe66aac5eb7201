// The running window at the top speed: the real main window with its precise 1 ms timer runs a
// program that moves 20 figures in one drawing window (argument 20; 0: a counting loop without a
// window) for three seconds; reported are the name statements it really executed per second (the
// design limit is 10 per tick, 10,000 per second) and the ticks per second.
// Runs on the platform the environment gives (offscreen by default, a display under Xvfb).
#include "base/UCp1252.h"
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "mainwindow/UMain.h"
#include "qt/UQtDesktopPlatform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFigures = 20;
constexpr int kRunMilliseconds = 3000;

// figures 0: a counting loop without a window, the cost of the timer and the ticks alone.
std::filesystem::path WriteProgram(int figures) {
    std::string text = "// QOR 1.5 - Programm\r\n";
    if (figures == 0)
        text += "x: Integer\r\nwiederhole immer\r\n  x := x + 1\r\n*wiederhole\r\n";
    else
        text += "bild: Fenster\r\n";
    for (int i = 1; i <= figures; ++i)
        text += "r" + std::to_string(i) + ": Rechteck\r\nbild.zeichne(r" + std::to_string(i) + ")\r\n";
    if (figures > 0) {
        text += "wiederhole immer\r\n";
        for (int i = 1; i <= figures; ++i)
            text += "  r" + std::to_string(i) + ".verschieben(1, 1)\r\n";
        for (int i = 1; i <= figures; ++i)
            text += "  r" + std::to_string(i) + ".verschieben(0 - 1, 0 - 1)\r\n";
        text += "*wiederhole\r\n";
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-bench-20-figuren.qor";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

void BM_TopSpeed(benchmark::State& state) {
    const std::filesystem::path file = WriteProgram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qor::TFMain window(file.string());
        window.show();
        window.BStartenClick();
        window.Action("Start")->trigger();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(kRunMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const auto names = static_cast<double>(window.RunControl().ExecutedNameStatements());
        state.counters["name_statements_per_s"] = names / seconds;
        state.counters["statements_per_s"] =
            static_cast<double>(window.RunControl().ExecutedSteps()) / seconds;
        state.counters["ticks_per_s"] = static_cast<double>(window.RunControl().Ticks()) / seconds;
        state.SetIterationTime(seconds);
        window.BBearbeitenClick();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_TopSpeed)->Arg(kFigures)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
