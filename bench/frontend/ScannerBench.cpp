// Scanner and line formatter over a large generated program of the usual mix: declarations, loops,
// conditions, methods, calls on figures, numbers, strings and both kinds of comment.
#include "frontend/UScanner.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace qor;

namespace {

// The number n goes into the names, so each block declares names of its own. The coordinates wrap
// round: n = 205 gives links 5 (205 % 200) and oben -11 (205 % 97).
std::vector<std::string> Block(int n) {
    const std::string k = std::to_string(n);
    return {
        "var r" + k + ": RECHTECK;",
        "var zaehler" + k + ": Integer; var x" + k + ": Real;",
        "r" + k + ".links := " + std::to_string(n % 200) + "; r" + k + ".oben := -" + std::to_string(n % 97) +
            ";",
        "wiederhole 10 mal",
        "r" + k + ".drehe(10);",
        "x" + k + " := x" + k + " + 0.5e1 * " + k + ";",
        "wenn zaehler" + k + " < 3 dann zaehler" + k + " := zaehler" + k + " + 1; sonst zaehler" + k +
            " := 0; *wenn",
        "*wiederhole",
        "// Kommentar zur Methode bewege" + k,
        "methode bewege" + k + "(dx: Integer; dy: Integer)",
        "t := 'Text mit Leerzeichen " + k + "';",
        "{ ein Blockkommentar }",
        "solange dx > 0 tue",
        "dx := dx - 1; r" + k + ".verschiebe(dx, dy);",
        "*solange",
        "ende",
        Cp<"für i := 1 bis 20 tue">(),
        "wenn (i = 3) und nicht fertig dann r" + k + ".sichtbar := falsch; *wenn",
        Cp<"*für">(),
        "",
    };
}

// About 6 MB of program (200000 lines), indented the way the editor leaves it.
const std::vector<std::string>& Program() {
    // Built once, on the first call, and shared by the benchmarks that ask for it, so the cost
    // falls outside their timed loops when they fetch it beforehand. Each block has 20 lines, so
    // the loop stops after 10,000 blocks with exactly 200,000 lines.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all;
        for (int n = 0; all.size() < 200000; ++n)
            for (std::string& line : Block(n))
                all.push_back(std::move(line));
        // The formatter takes the state left by the line above: whether a comment is still open
        // and how far to indent. The lines must therefore be formatted in order from the first,
        // which starts outside a comment at indent 0.
        bool inComment = false;
        std::int32_t nextIndent = 0;
        for (std::string& line : all) {
            TZeilenInformation info;
            FormatProgramLine(line, inComment, info, nextIndent);
            inComment = info.InComment;
            nextIndent = info.NextIndent;
        }
        return all;
    }();
    return lines;
}

void BM_NextToken(benchmark::State& state) {
    TScanner scanner;
    scanner.LoadLines(Program());
    std::int64_t tokens = 0;
    for (auto _ : state) {
        // Goes back to the start of the source. Without it, the second iteration would begin at
        // the end of the source and count nothing.
        scanner.SetPosition(1);
        TokenKind kind;
        while ((kind = scanner.NextToken()) != TokenKind::OEOF)
            ++tokens;
        benchmark::DoNotOptimize(kind);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scanner.Source().size()));
    // tokens already adds up over all iterations, so it is not multiplied by them as the byte
    // count is.
    state.SetItemsProcessed(tokens);
    // The source size is multiplied by the iterations to match the running token total: 6,000,000
    // bytes read twice with 3,000,000 tokens counted gives 4 bytes per token.
    state.counters["bytes/token"] =
        static_cast<double>(scanner.Source().size()) * static_cast<double>(state.iterations()) / tokens;
}
BENCHMARK(BM_NextToken)->Unit(benchmark::kMillisecond);

// As the interpreter reads: the text of every name and string is asked for.
void BM_NextTokenWithTexts(benchmark::State& state) {
    TScanner scanner;
    scanner.LoadLines(Program());
    std::int64_t tokens = 0;
    std::size_t textBytes = 0;
    for (auto _ : state) {
        scanner.SetPosition(1);
        TokenKind kind;
        while ((kind = scanner.NextToken()) != TokenKind::OEOF) {
            ++tokens;
            // Only these two kinds have their text fetched, so the difference from BM_NextToken is
            // mainly the cost of those texts.
            if (kind == TokenKind::OIdentifier || kind == TokenKind::OStringConst)
                textBytes += scanner.TokenText().size();
        }
    }
    // The sum is used nowhere else; handing it over here keeps the compiler from dropping the work
    // that produced it.
    benchmark::DoNotOptimize(textBytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scanner.Source().size()));
    state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_NextTokenWithTexts)->Unit(benchmark::kMillisecond);

void BM_FormatProgramLine(benchmark::State& state) {
    // A copy, because the formatter works on the line it is handed and the shared program must
    // stay as it is for the other benchmarks.
    std::vector<std::string> lines = Program();
    std::vector<TZeilenInformation> infos(lines.size());
    std::int64_t bytes = 0;
    for (const std::string& line : lines)
        bytes += static_cast<std::int64_t>(line.size());
    for (auto _ : state) {
        // Each pass starts again from the state in which Program() began, so no pass depends on
        // how the one before it ended.
        bool inComment = false;
        std::int32_t nextIndent = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            FormatProgramLine(lines[i], inComment, infos[i], nextIndent);
            inComment = infos[i].InComment;
            nextIndent = infos[i].NextIndent;
        }
        benchmark::DoNotOptimize(nextIndent);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_FormatProgramLine)->Unit(benchmark::kMillisecond);

// Mixes words of the language with names a program makes up, such as r12 and zaehler7, so that
// both hits and misses are timed. One item is one lookup, seven per iteration.
void BM_KeywordKind(benchmark::State& state) {
    const std::vector<std::string> names = {"wiederhole", "r12",   "Integer", "zaehler7",
                                            "dann",       "links", "falsch"};
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(KeywordKind(name));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_KeywordKind);

} // namespace
