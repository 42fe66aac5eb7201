// "Schritt zurück" at the end of a run of 1,000,000 executed statements: the real main window
// rebuilds the run and replays 999,999 statements. Programs: 0, a loop that adds up "zufall" values
// without a window; in a drawing window 1, a rectangle moving; 2, a turtle drawing; 3, both, where
// every statement redraws the figures for the turtle's sensors; 4, a turtle that reads its sensor
// every round and turns the other way when it sees something, while a rectangle moves across its way;
// 5, a turtle drawing a widening spiral, whose segments seldom come again and mostly leave the window;
// 6, a turtle drawing among 30 circles that stand still: every refresh's dry pass over the figures
// (the faults a paint would raise) still runs in the replay, and this one misses 0.5 s.
// The counter "recorded" is the number of refreshes per step back that took the sensor readings
// the run recorded instead of probing again.
// Runs on the platform the environment gives (offscreen by default, a display under Xvfb).
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "mainwindow/UMain.h"
#include "qt/UQtDesktopPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::int64_t kSteps = 1'000'000;

std::filesystem::path WriteProgram(int kind) {
    std::string text = "// QOR 1.5 - Programm\r\n";
    if (kind == 0)
        text += "x, y: Integer\r\nwiederhole immer\r\n  y := zufall(1, 6)\r\n  x := x + y\r\n*wiederhole\r\n";
    else if (kind == 1)
        text += "r: Rechteck\r\nwiederhole immer\r\n  r.verschieben(1, 0)\r\n  r.verschieben(0 - 1, "
                "0)\r\n*wiederhole\r\n";
    else if (kind == 2)
        text += "t: Turtle\r\nwiederhole immer\r\n  t.vor(3)\r\n  t.linksdrehen(7)\r\n*wiederhole\r\n";
    else if (kind == 3)
        text += "t: Turtle\r\nr: Rechteck\r\nwiederhole immer\r\n  t.vor(3)\r\n  t.linksdrehen(7)\r\n"
                "  r.verschieben(1, 0)\r\n  r.verschieben(0 - 1, 0)\r\n*wiederhole\r\n";
    else if (kind == 6) {
        text += "t: Turtle\r\n";
        for (int i = 0; i < 30; ++i)
            text += "k" + std::to_string(i) + ": Kreis\r\nk" + std::to_string(i) + ".verschieben(" +
                    std::to_string(40 * i - 180) + ", 120)\r\n";
        text += "wiederhole immer\r\n  t.vor(3)\r\n  t.linksdrehen(7)\r\n*wiederhole\r\n";
    } else if (kind == 5)
        text += "t: Turtle\r\nd: Real\r\nd := 1\r\nwiederhole immer\r\n  t.vor(d)\r\n  t.linksdrehen(7)\r\n"
                "  d := d + 0.001\r\n*wiederhole\r\n";
    else
        text +=
            "t: Turtle\r\nr: Rechteck\r\nsieht: Boolean\r\nn: Integer\r\nr.verschieben(0 - 60, 0 - 40)\r\n"
            "wiederhole immer\r\n  t.vor(3)\r\n  sieht := t.vorPunkt()\r\n  wenn sieht dann\r\n"
            "    t.rechtsdrehen(20)\r\n  sonst\r\n    t.linksdrehen(7)\r\n  *wenn\r\n  n := n + 1\r\n"
            "  wenn n < 100 dann\r\n    r.verschieben(1, 0)\r\n  sonst\r\n    r.verschieben(0 - 1, 0)\r\n"
            "  *wenn\r\n  wenn n = 200 dann\r\n    n := 0\r\n  *wenn\r\n*wiederhole\r\n";
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("qor-bench-schritt-zurueck-" + std::to_string(kind) + ".qor");
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

void BM_StepBackAfterAMillionSteps(benchmark::State& state) {
    const std::filesystem::path file = WriteProgram(static_cast<int>(state.range(0)));
    qor::TFMain window(file.string());
    window.show();
    window.BStartenClick();
    qor::TRunControl& control = window.RunControl();
    control.RebuildAt(kSteps, control.RunSeed());
    if (control.ExecutedSteps() != kSteps) state.SkipWithError("the run did not reach a million steps");
    if (control.Interpreter()->HasError()) state.SkipWithError("the program failed");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        control.SchrittZurueckExecute();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        control.SchrittExecute(); // forward again, so that every press goes back from a million
        state.ResumeTiming();
    }
    if (control.ExecutedSteps() != kSteps)
        state.SkipWithError("stepping forward again did not reach a million");
    const auto recorded = static_cast<double>(control.ProbeRecord().Taken());
    state.counters["recorded"] = benchmark::Counter(recorded, benchmark::Counter::kAvgIterations);
    window.BBearbeitenClick();
    std::filesystem::remove(file);
}
BENCHMARK(BM_StepBackAfterAMillionSteps)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
