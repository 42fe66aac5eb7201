#pragma once
// A program run for the interpreter's tests: the text is written in UTF-8 with "\n" between lines
// and converted to code page 1252 as the editor would hold it.

#include "base/UCp1252.h"
#include "base/UFehler.h"
#include "frontend/UScanner.h"
#include "interpreter/UInterpreter.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qor::test {

inline std::vector<std::string> ProgramLines(std::string_view utf8) {
    std::vector<std::string> lines;
    std::stringstream in{Utf8ToCp1252(utf8)};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TProgramRun {
public:
    explicit TProgramRun(std::string_view utf8, bool needsDefaultWindow = false) {
        scanner_.LoadLines(ProgramLines(utf8));
        interpreter_ = std::make_unique<TInterpreter>(scanner_, needsDefaultWindow, &Errors);
        scanner_.SkipBlanks();
    }

    // Steps in timer mode to the end, an error or the limit; the number of steps taken.
    long Run(long limit = 10'000'000) {
        long steps = 0;
        while (steps < limit && !Done()) {
            interpreter_->ExecuteStatement(TStepMode::Timer);
            ++steps;
        }
        return steps;
    }
    TStepResult Step(TStepMode mode = TStepMode::Timer) { return interpreter_->ExecuteStatement(mode); }
    bool Done() const { return scanner_.AtEnd() || interpreter_->HasError(); }

    // The variables view's text of a value, in UTF-8; "<none>" when the name is unknown.
    std::string Value(std::string_view name) const {
        const TVariant* value = interpreter_->VarSpace().Lookup(name);
        return value ? Cp1252ToUtf8(value->DisplayText()) : "<none>";
    }
    // The error line as the error list shows it, in UTF-8; empty without error.
    std::string ErrorLine() const {
        const TFehler* error = interpreter_->Error();
        return error ? Cp1252ToUtf8(ErrorLineText(*error)) : std::string();
    }
    int Line() const { return scanner_.GetLineCol().first; }

    TInterpreter& Interpreter() { return *interpreter_; }
    TScanner& Scanner() { return scanner_; }
    TFehlerVerwaltung Errors;

private:
    TScanner scanner_;
    std::unique_ptr<TInterpreter> interpreter_;
};

} // namespace qor::test
