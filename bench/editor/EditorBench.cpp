// The editor on a generated 10,000-line program in a 1024 x 768 window: one typed character in line
// 5,000 with the repaint of the rows below it, a "{" in line 0 that makes the whole program a comment
// and the "}" that ends it again, loading the file with the first screen, and undo and redo of a
// 3,000-line paste.
#include "../../tests/editor/EditorTestHost.h"
#include "../../tests/support/LargeProgram.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace qor;
using qor::test::TEditorTestHost;

// The statics are built on the first call, and later calls do nothing, so each benchmark can call
// this in whatever order or selection it runs. QGuiApplication keeps referring to argc and argv
// after its constructor returns, which is why they are static too. The platform variable has to be
// set before the application is built, because Qt reads it there.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct TBenchEditor {
    // Declared before the editor, which is given its address: members are built in this order and
    // destroyed in reverse, so the host outlives the editor.
    TEditorTestHost host;
    TSHControl editor{&host};

    explicit TBenchEditor(int lines = 10000) {
        host.picture.SetSize(kWidth, kHeight);
        editor.SetHighlightHook(FormatProgramLine);
        for (const std::string& line : test::MakeLargeProgram(lines).Lines)
            editor.Lines().Add(line);
        // Runs once after all lines are in, since the comment state of a line depends on the lines
        // above it.
        editor.RehighlightFrom(0);
        editor.Resize(kWidth, kHeight);
    }
    // Shows line in row 10 with the caret at its end.
    void CaretTo(int line) {
        editor.VerticalScrolled(line - 10);
        editor.SetCaret(line, static_cast<int>(editor.Lines().Text(line).size()));
    }
};

void BM_TypeInLine5000(benchmark::State& state) {
    EnsureApplication();
    TBenchEditor b;
    b.CaretTo(5000);
    for (auto _ : state) {
        b.editor.KeyPress('x');
        state.PauseTiming();
        // The backspace (8) takes the typed character out again outside the timing, so every
        // iteration types into the same line instead of one that keeps growing.
        b.editor.KeyPress(8);
        state.ResumeTiming();
    }
    // The caret stands in row 10, so this is the number of rows from the caret's row down.
    state.counters["rows"] = b.editor.VisibleRows() - 10;
}
BENCHMARK(BM_TypeInLine5000)->Unit(benchmark::kMicrosecond);

void BM_OpenBraceInLine0(benchmark::State& state) {
    EnsureApplication();
    TBenchEditor b;
    b.editor.SetCaret(0, 0);
    for (auto _ : state) {
        b.editor.KeyPress('{');
        state.PauseTiming();
        b.editor.KeyPress(8);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBraceInLine0)->Unit(benchmark::kMillisecond);

void BM_CloseBraceInLine0(benchmark::State& state) {
    EnsureApplication();
    TBenchEditor b;
    b.editor.SetCaret(0, 0);
    // Typed once, outside the loop. The backspace in the loop removes only the closing brace, so
    // each timed "}" meets a program that is still one open comment.
    b.editor.KeyPress('{');
    for (auto _ : state) {
        b.editor.KeyPress('}');
        state.PauseTiming();
        b.editor.KeyPress(8);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseBraceInLine0)->Unit(benchmark::kMillisecond);

void BM_LoadAndPaintFirstScreen(benchmark::State& state) {
    EnsureApplication();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-bench-editor.qor";
    {
        // The inner block closes the stream, so the file is completely written before the first
        // load reads it.
        std::ofstream out(file, std::ios::binary);
        out << "// QOR 1.5 - Programm\r\n";
        for (const std::string& line : test::MakeLargeProgram(10000).Lines)
            out << line << "\r\n";
    }
    TBenchEditor b(1);
    for (auto _ : state) {
        const TLoadResult result = b.editor.LoadFromFile(file);
        if (!result.Loaded) state.SkipWithError("load failed");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

void BM_UndoRedoOf3000LinePaste(benchmark::State& state) {
    EnsureApplication();
    TBenchEditor b;
    std::string paste;
    for (const std::string& line : test::MakeLargeProgram(3000).Lines)
        paste += line + "\r\n";
    b.host.clipboardText = paste;
    b.CaretTo(5000);
    b.editor.PasteFromClipboard();
    for (auto _ : state) {
        // Undo and redo form a pair: each iteration ends with the paste in place again, as the
        // next one needs it.
        b.editor.UndoEdit();
        b.editor.RedoEdit();
    }
    state.counters["lines"] = b.editor.Lines().Count();
}
BENCHMARK(BM_UndoRedoOf3000LinePaste)->Unit(benchmark::kMillisecond);

} // namespace
