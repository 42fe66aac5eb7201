#pragma once
// The engine of "qor run" driven as the run control would, for the run targets: the lines get some
// breakpoints, and an interpreter (with or without the default window, with or without the rule against
// attribute assignments) executes steps in timer or single-step mode up to a step limit; the variables
// view is built at the end, and the interpreter is destroyed with everything the run made.

#include "base/UFehler.h"
#include "base/URunOptions.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "frontend/UScanner.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"
#include "interpreter/UVariablenText.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QOR_FUZZ_ASAN 1
#endif
#ifdef QOR_FUZZ_ASAN
// Part of the sanitizer runtime of both compilers; only clang ships the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace qor::fuzz {

namespace {

// The step limit, in plain steps; a step after which the run's windows repaint counts as many, since
// a repaint fills every pixel of each window.
constexpr int kStepBudget = 5000;
constexpr int kRepaintCost = 250;
// A program may double a text in every pass of a loop; that is the machine's memory running out, not
// a fault of the engine, so the run stops once it holds this much more than at its start.
constexpr std::size_t kMaxGrowth = std::size_t{256} << 20;

std::size_t AllocatedBytes() {
#ifdef QOR_FUZZ_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void InstallFakePlatformOnce() {
    static const bool installed = [] {
        InstallPlatform(std::make_unique<qor::testing::TFakePlatform>());
        return true;
    }();
    (void)installed;
}

void CheckError(const TInterpreter& interpreter, int lineCount) {
    const TFehler* error = interpreter.Error();
    QOR_FUZZ_CHECK(interpreter.HasError() == (error != nullptr));
    if (!error) return;
    QOR_FUZZ_CHECK(error->Kind == KindLaufzeitfehler && !error->Message.empty());
    QOR_FUZZ_CHECK(error->Line >= 0 && error->Column >= 0);
    QOR_FUZZ_CHECK(error->Line <= lineCount);
}

// Between two steps a statement has left nothing on the stack but control records.
void CheckStackBetweenSteps(TInterpreter& interpreter) {
    if (interpreter.HasError()) return;
    TStack& stack = interpreter.Stack();
    QOR_FUZZ_CHECK(stack.Top() >= 0 && stack.Top() <= stack.Capacity());
    QOR_FUZZ_CHECK(stack.Top() == 0 || stack.TopKind() == ValueKind::Ablaufsteuerung);
}

void RunSteps(TInterpreter& interpreter, TScanner& scanner, TChoices& choices, int lineCount) {
    const std::size_t start = AllocatedBytes();
    for (int spent = 0; spent < kStepBudget && !scanner.AtEnd() && !interpreter.HasError();) {
        const TStepMode mode = choices.OneIn(4) ? TStepMode::SingleStep : TStepMode::Timer;
        const TStepResult result = interpreter.ExecuteStatement(mode);
        spent += result.RanName && !interpreter.Windows().empty() ? kRepaintCost : 1;
        QOR_FUZZ_CHECK(!(result.Stopped && mode == TStepMode::SingleStep && !interpreter.HasError()));
        CheckError(interpreter, lineCount);
        CheckStackBetweenSteps(interpreter);
        if (AllocatedBytes() > start + kMaxGrowth) break;
    }
}

} // namespace

// Runs the program of these editor lines (the header first), steered by choices. The run has the
// default window once in defaultWindowOneIn runs: painting it after every name statement costs more
// than the statements themselves.
inline void RunProgramLines(std::vector<std::string> lines, TChoices& choices,
                            std::uint32_t defaultWindowOneIn = 2) {
    InstallFakePlatformOnce();
    TTextModel editor;
    for (std::string& line : lines)
        editor.Add(std::move(line));
    for (int i = 0; i < editor.Count(); ++i)
        if (choices.OneIn(16)) editor.LineInfo(i).Breakpoint = true;
    SetKeineZuweisungZuAttributen(choices.OneIn(4));

    TScanner scanner;
    scanner.LoadProgram(editor);
    scanner.MarkBreakpoints();
    TFehlerVerwaltung errors;
    {
        TInterpreter interpreter(scanner, choices.OneIn(defaultWindowOneIn), &errors);
        CheckError(interpreter, editor.Count());
        scanner.SkipBlanks();
        RunSteps(interpreter, scanner, choices, editor.Count());
        VariablesViewTexts(interpreter.VarSpace());
    }
    SetKeineZuweisungZuAttributen(false);
}

} // namespace qor::fuzz
