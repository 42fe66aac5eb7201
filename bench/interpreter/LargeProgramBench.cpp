// Very large input: a program of up to 1,000,000 lines (a few dozen variables, statements of every
// common kind), made at run time, through the three stages of "qor run": loading the file, the check
// pass that decides the default window, and the run to its end. Each stage is measured at four sizes
// so that the fitted complexity shows whether it grows linearly.

#include "../../tests/support/LargeProgram.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "frontend/UScanner.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"
#include "syntaxcheck/UCheckProgram.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

using namespace qor;

namespace {

const test::TLargeProgram& ProgramOf(int lines) {
    static std::map<int, test::TLargeProgram> programs;
    auto it = programs.find(lines);
    if (it == programs.end()) it = programs.emplace(lines, test::MakeLargeProgram(lines)).first;
    return it->second;
}

// The program as a file, written once per size into the temporary folder and removed at exit.
class TProgramFiles {
public:
    ~TProgramFiles() {
        for (const auto& [lines, file] : files_) {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    }
    const std::filesystem::path& FileOf(int lines) {
        auto it = files_.find(lines);
        if (it != files_.end()) return it->second;
        const auto file = std::filesystem::temp_directory_path() /
                          ("qor-bench-" + std::to_string(getpid()) + "-" + std::to_string(lines) + ".qor");
        TTextModel model;
        for (const std::string& line : ProgramOf(lines).Lines)
            model.Add(line);
        model.SaveToFile(file, "// QOR 1.5 - Programm");
        return files_.emplace(lines, file).first->second;
    }

private:
    std::map<int, std::filesystem::path> files_;
};

TProgramFiles& Files() {
    static TProgramFiles files;
    return files;
}

void BM_LoadFile(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const std::filesystem::path& file = Files().FileOf(lines);
    for (auto _ : state) {
        TTextModel model;
        const TLoadResult loaded = model.LoadFromFile(file);
        if (!loaded.Loaded || model.Count() != static_cast<int>(ProgramOf(lines).Lines.size()))
            return state.SkipWithError("the file did not load whole");
        benchmark::DoNotOptimize(model.Count());
    }
    state.SetComplexityN(lines);
}

void BM_CheckPass(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const test::TLargeProgram& program = ProgramOf(lines);
    for (auto _ : state) {
        const TCheckResult result = CheckProgram(program.Lines);
        if (result.Error) return state.SkipWithError("the check found a hint");
    }
    state.SetComplexityN(lines);
}

void BM_RunToEnd(benchmark::State& state) {
    if (!PlatformInstalled()) InstallPlatform(std::make_unique<testing::TFakePlatform>());
    const auto lines = static_cast<int>(state.range(0));
    const test::TLargeProgram& program = ProgramOf(lines);
    const std::string expected = std::to_string(program.Counter);
    std::int64_t steps = 0;
    for (auto _ : state) {
        TScanner scanner;
        scanner.LoadLines(program.Lines);
        TInterpreter interpreter(scanner, false);
        scanner.SkipBlanks();
        while (!scanner.AtEnd() && !interpreter.HasError()) {
            interpreter.ExecuteStatement(TStepMode::Timer);
            ++steps;
        }
        const TVariant* z = interpreter.VarSpace().Lookup("z");
        if (interpreter.HasError() || !z || z->DisplayText() != expected)
            return state.SkipWithError("the run did not end as expected");
    }
    state.SetComplexityN(lines);
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int lines : {125000, 250000, 500000, 1000000})
        b->Arg(lines);
    // The check pass runs on a thread of its own, so the time that counts is the wall clock's.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(BM_LoadFile)->Apply(Sizes);
BENCHMARK(BM_CheckPass)->Apply(Sizes);
BENCHMARK(BM_RunToEnd)->Apply(Sizes);
