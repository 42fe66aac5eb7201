/*
 * Executes a program with a scanner and an interpreter built for this one call and writes what
 * happens as lines of text. The editor model is filled from the plan, the scanner loads it, and
 * after each statement the scanner's position gives the line to record. The run lock is taken
 * before the step lock, and both are held until the return. Errors and variables are read while
 * the interpreter is still in scope.
 */
#include "interpreter/URunRecord.h"

#include "base/UCriticalSections.h"
#include "base/UFehler.h"
#include "frontend/UScanner.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"
#include "interpreter/UVariablenText.h"
#include "runtime/UVariablen.h"

#include <algorithm>

namespace qor {

namespace {

// The same draws for the same seed, whatever else in the process draws numbers.
class TDraws {
public:
    explicit TDraws(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Below(std::uint32_t n) {
        // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat after few
        // draws, so the result comes from bit 8 upwards. n must not be 0.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % n;
    }

private:
    std::uint32_t state_;
};

void AppendError(std::string& record, const char* what, const TFehler* error) {
    if (!error) return;
    record += what;
    record +=
        ' ' + std::to_string(error->Line) + ':' + std::to_string(error->Column) + ' ' + error->Message + '\n';
}

} // namespace

std::string RecordRun(const TRunPlan& plan) {
    const std::uint32_t seed = RandomSeed();
    TTextModel editor;
    for (const std::string& line : plan.Lines)
        editor.Add(line);
    const int lineCount = editor.Count();
    TDraws draws(plan.Seed);
    // With no lines there is nothing to toggle, and Below(lineCount) would divide by zero.
    const bool toggles = plan.Seed != 0 && lineCount > 0;

    std::string record;
    TLock run(RunLock());
    TLock step(StepLock());
    TScanner scanner;
    scanner.LoadProgram(editor);
    TFehlerVerwaltung errors;
    {
        TInterpreter interpreter(scanner, plan.DefaultWindow, &errors);
        interpreter.UseFastPaths(plan.FastPaths);
        AppendError(record, "Vorlauf", interpreter.Error());
        scanner.SkipBlanks();
        if (plan.InOneGo) {
            const std::int64_t steps = interpreter.ExecuteStatements(plan.MaxSteps);
            // A position behind the last line counts as the last: with 5 lines, 5 becomes 4. The
            // inner max keeps the bounds in order for an empty program.
            const int line = std::clamp(scanner.GetLineCol().first, 0, std::max(lineCount - 1, 0));
            record += std::to_string(steps) + " Schritte, Z." + std::to_string(line) + '\n';
        }
        for (std::int64_t steps = 0; !plan.InOneGo && !scanner.AtEnd() && !interpreter.HasError(); ++steps) {
            // Tested before the step: with MaxSteps 3, three statements run and the line is
            // written only if the program has not ended by then.
            if (steps == plan.MaxSteps) {
                record += "Schrittgrenze\n";
                break;
            }
            TStepMode mode = TStepMode::Timer;
            if (toggles) {
                // The draws depend on the seed and the number of steps so far, not on a
                // statement's outcome, so both runs of a comparison get the same toggles and
                // modes.
                if (draws.Below(4) == 0) {
                    TZeilenInformation& info = editor.LineInfo(static_cast<int>(draws.Below(lineCount)));
                    info.Breakpoint = !info.Breakpoint;
                }
                if (draws.Below(3) == 0) mode = TStepMode::SingleStep;
            }
            scanner.MarkBreakpoints();
            const TStepResult result = interpreter.ExecuteStatement(mode);
            const int line = std::clamp(scanner.GetLineCol().first, 0, std::max(lineCount - 1, 0));
            record += "Z." + std::to_string(line) + (result.Stopped ? " halt" : "") +
                      (result.RanName ? " name" : "") + '\n';
        }
        AppendError(record, "Fehler", interpreter.Error());
        // The style bytes stay in the record, so a difference only in which values count as
        // changed shows up too.
        for (const std::string& text : VariablesViewTexts(interpreter.VarSpace()))
            record += text + '\n';
    }
    SetRandomSeed(seed);
    return record;
}

} // namespace qor
