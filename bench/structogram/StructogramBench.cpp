// The structograms of a 2,000-line program: built from the text and laid out with the platform's
// fonts (the headless Qt platform's measuring canvas, in the editor's font), as the window does after
// each finished syntax check. The target is below 20 ms for both together. The program mixes every
// block kind, nesting three deep, long statements that wrap, and 40 methods with calls of them.
#include "base/UCp1252.h"
#include "drawing/UPlatform.h"
#include "qt/UQtPlatform.h"
#include "structogram/UStructogramLayout.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

using namespace qor;

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_structogram";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

// 40 methods of 25 lines and a main program of the same size: 2,000 lines.
std::vector<std::string> Program() {
    std::vector<std::string> lines;
    auto block = [&lines](int i) {
        const std::string n = std::to_string(i);
        for (const std::string& line : std::vector<std::string>{
                 "wenn x" + n + " > 3 und y < " + n + " dann",
                 "  wiederhole 3 mal",
                 "    t.vor(" + n + ")",
                 "    solange z < 10 tue",
                 "      z := z + 1",
                 "    *solange",
                 "  *wiederhole",
                 "sonst",
                 "  text := 'ein ziemlich langer Text, der im Struktogramm umgebrochen werden muss, Nummer " +
                     n + "'",
                 "  wiederhole",
                 "    y := y + 1",
                 "  *wiederhole bis y > 4",
                 "*wenn",
                 std::string("für r"_cp),
                 "  links := " + n,
                 "  zeichne()",
                 std::string("*für"_cp),
                 "m" + n + "(x, y)",
                 "a := (b + c) * d - e / f",
                 "r.verschiebe(1, 2)",
                 "wiederhole immer",
                 "  q := q + 1",
                 "*wiederhole"})
            lines.push_back(line);
    };
    for (int m = 0; m < 40; ++m) {
        lines.push_back("methode m" + std::to_string(m) + "(var x: Integer; y: Integer)");
        block(m);
        lines.push_back("ende");
    }
    for (int i = 0; lines.size() < 2000; ++i)
        block(i);
    lines.resize(2000);
    return lines;
}

void BM_BuildAndLayOut2000Lines(benchmark::State& state) {
    EnsureApplication();
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    const std::vector<std::string> lines = Program();
    std::size_t boxes = 0;
    for (auto _ : state) {
        const TStructogram structogram = BuildStructogram(lines);
        boxes = 0;
        for (const TStructDiagram& diagram : structogram.Diagrams) {
            const TDiagramLayout layout = LayoutDiagram(diagram, Platform().MeasureCanvas());
            boxes += layout.Boxes.size();
            benchmark::DoNotOptimize(layout.Height);
        }
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["boxes"] = static_cast<double>(boxes);
    InstallPlatform(std::move(previous));
}
BENCHMARK(BM_BuildAndLayOut2000Lines)->Unit(benchmark::kMillisecond);

void BM_Build2000Lines(benchmark::State& state) {
    const std::vector<std::string> lines = Program();
    for (auto _ : state) {
        const TStructogram structogram = BuildStructogram(lines);
        benchmark::DoNotOptimize(structogram.Diagrams.size());
    }
}
BENCHMARK(BM_Build2000Lines)->Unit(benchmark::kMillisecond);

} // namespace
