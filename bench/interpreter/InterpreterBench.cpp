// Statements per second of whole programs, run headless in timer mode as the run control does.
// A step is one ExecuteStatement, so loop heads and ends count as statements too.

#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace qor;

namespace {

// An empty result stands for a file that could not be loaded, and RunProgram reports it as not
// found.
std::vector<std::string> LoadProgram(const std::string& name) {
    TTextModel model;
    const TLoadResult loaded = model.LoadFromFile(std::string(QOR_BENCH_PROGRAMS) + "/" + name + ".qor");
    std::vector<std::string> lines;
    if (!loaded.Loaded) return lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

// One whole run; the number of steps, or -1 when the program failed.
long RunOnce(const std::vector<std::string>& lines, const char* checkName, const char* checkValue) {
    // Scanner and interpreter are new for each run, so no variable or reading position carries
    // over. The interpreter works on this scanner, so the scanner is declared first and destroyed
    // last.
    TScanner scanner;
    scanner.LoadLines(lines);
    TInterpreter interpreter(scanner, false);
    scanner.SkipBlanks();
    long steps = 0;
    // The interpreter moves the scanner forward, which is how the loop sees the end of the
    // program; an error ends it early.
    while (!scanner.AtEnd() && !interpreter.HasError()) {
        interpreter.ExecuteStatement(TStepMode::Timer);
        ++steps;
    }
    if (interpreter.HasError()) return -1;
    const TVariant* value = interpreter.VarSpace().Lookup(checkName);
    // Compares the displayed text, so a program that ran through but computed something else also
    // counts as failed.
    if (!value || value->DisplayText() != checkValue) return -1;
    return steps;
}

void RunProgram(benchmark::State& state, const char* name, const char* checkName, const char* checkValue) {
    // Installed only if there is none yet, and left in place for the benchmarks that follow.
    if (!PlatformInstalled()) InstallPlatform(std::make_unique<testing::TFakePlatform>());
    const std::vector<std::string> lines = LoadProgram(name);
    if (lines.empty()) return state.SkipWithError("program not found");
    long steps = 0;
    for (auto _ : state) {
        const long ran = RunOnce(lines, checkName, checkValue);
        if (ran < 0) return state.SkipWithError("the program did not end as expected");
        steps += ran;
    }
    // steps covers all iterations, and kIsRate divides it by the measured time: 6,000,000 steps in
    // 1.5 s show as 4,000,000 per second.
    state.SetItemsProcessed(steps);
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// The arguments are the program's file name, a variable and the text it must show at the end.
// Changing the loop count in the program means changing the expected text here too, or the
// benchmark is skipped with an error.
void BM_CountedLoopInteger(benchmark::State& state) {
    RunProgram(state, "zaehlschleife", "i", "3000000");
}
BENCHMARK(BM_CountedLoopInteger)->Unit(benchmark::kMillisecond);

void BM_NestedLoopsRealSin(benchmark::State& state) {
    RunProgram(state, "real_sinus", "j", "2000000");
}
BENCHMARK(BM_NestedLoopsRealSin)->Unit(benchmark::kMillisecond);

void BM_RecursiveUserMethod(benchmark::State& state) {
    RunProgram(state, "rekursion", "n", "1890000");
}
BENCHMARK(BM_RecursiveUserMethod)->Unit(benchmark::kMillisecond);

void BM_ColourMethodCalls(benchmark::State& state) {
    RunProgram(state, "farbe_methoden", "k", "1500000");
}
BENCHMARK(BM_ColourMethodCalls)->Unit(benchmark::kMillisecond);

void BM_TextBuilding(benchmark::State& state) {
    RunProgram(state, "texte", "zeilen", "25000");
}
BENCHMARK(BM_TextBuilding)->Unit(benchmark::kMillisecond);

void BM_FigureMethods(benchmark::State& state) {
    RunProgram(state, "figuren_methoden", "k", "300000");
}
BENCHMARK(BM_FigureMethods)->Unit(benchmark::kMillisecond);

} // namespace
