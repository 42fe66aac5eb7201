// One check pass over a generated program of 10,000 lines that uses every construct of the language:
// declarations of every type, user methods with value and variable parameters, all loop forms,
// conditions, "für" blocks, designator chains, calls of built-in functions and class methods, and
// expressions of every level. Target: a pass in under 30 ms.

#include "base/UCp1252.h"
#include "syntaxcheck/UCheckProgram.h"
#include "syntaxcheck/UCheckRules.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace qor;

namespace {

const std::vector<std::string> kHead = {
    "{ Erzeugtes Programm für die Messung der Syntaxprüfung }",
    "b, fertig: Boolean",
    "c, d: Char",
    "i, j, n, summe: Integer",
    "x, y: Real",
    "s, t: String",
    "f, g: FARBE",
    "w: FENSTER",
    "fig: FIGUR",
    "gf: GEFÜLLTEFIGUR",
    "methode färbe(var ziel: FARBE; stärke, anteil: Integer)",
    "  k: Integer",
    "  k := stärke * anteil / 100",
    "  ziel.setzergb(k, stärke - k, round(k * 0.5))",
    "ende",
    "methode tausche(var a, b: Integer)",
    "  h: Integer",
    "  h := a",
    "  a := b",
    "  b := h",
    "ende",
};

// One round of statements; the program repeats it until it is long enough.
const std::vector<std::string> kRound = {
    "// eine Runde",
    "i := (i + 1) * 2 - n / 3",
    "x := sin(i * 1.5) + cos(x) * tan(2.5) - arctan(y) / sqrt(abs(-2))",
    "s := 'Summe ' + summe + ' bei ' + x",
    "b := nicht (i > 3) und (x <= 2.5) oder (i <> n)",
    "wiederhole (n + 1) mal",
    "  summe := summe + zufall(1, 6)",
    "*wiederhole",
    "wiederhole 3 mal",
    "  gf.verschieben(i, -j)",
    "*wiederhole",
    "wiederhole solange i < 100",
    "  i := i * 2",
    "*wiederhole",
    "wiederhole",
    "  j := j + 1",
    "*wiederhole bis j >= 10",
    "solange fertig tue",
    "  fertig := falsch",
    "*solange",
    "wenn summe > 10 dann",
    "  tausche(i, j)",
    "sonst",
    "  färbe(f, 200, j)",
    "*wenn",
    "für gf",
    "  füllfarbe := rot",
    "  randstärke := trunc(x) + links",
    "  strecken(1.1)",
    "*für",
    "w.hintergrundfarbe.setzergb(f.rot, g.grün, w.gitterfarbe.blau)",
    "w.zeichne(gf)",
    "fig.sichtbar := b",
    "c := d",
    "t := s + ' ' + fig.breite",
};

std::vector<std::string> GeneratedProgram(std::size_t lineCount) {
    std::vector<std::string> lines;
    for (const auto& line : kHead)
        lines.push_back(Utf8ToCp1252(line));
    std::vector<std::string> round;
    for (const auto& line : kRound)
        round.push_back(Utf8ToCp1252(line));
    while (lines.size() < lineCount)
        for (const auto& line : round)
            if (lines.size() < lineCount) lines.push_back(line);
    return lines;
}

void BM_CheckPass(benchmark::State& state) {
    const auto lines = GeneratedProgram(static_cast<std::size_t>(state.range(0)));
    const TFactoryClasses classes;
    TCheckPass pass(classes, nullptr);
    for (auto _ : state) {
        pass.Scanner().LoadLines(lines);
        pass.RunPass();
        benchmark::DoNotOptimize(pass.Failed());
    }
    if (pass.Failed()) state.SkipWithError("the generated program does not pass the check");
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_CheckPass)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same through the entry point of "qor check" and "qor run", with its own thread and factory.
void BM_CheckProgram(benchmark::State& state) {
    const auto lines = GeneratedProgram(static_cast<std::size_t>(state.range(0)));
    bool failed = false;
    for (auto _ : state) {
        const TCheckResult result = CheckProgram(lines);
        failed = failed || result.Error != nullptr;
        benchmark::DoNotOptimize(result.NeedsDefaultWindow);
    }
    if (failed) state.SkipWithError("the generated program does not pass the check");
}
BENCHMARK(BM_CheckProgram)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
