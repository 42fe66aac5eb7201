/*
 * Runs one check pass to its end and copies the outcome into a plain result, so that the caller
 * needs neither the pass nor its variable space.
 */
#include "syntaxcheck/UCheckProgram.h"

#include "syntaxcheck/UStackThread.h"

namespace qor {

TCheckResult CheckProgram(const std::vector<std::string>& lines, const TCheckClasses& classes) {
    TCheckResult result;
    RunWithLargeStack([&] {
        TCheckPass pass(classes, nullptr);
        pass.Scanner().LoadLines(lines);
        pass.RunPass();
        // Taken after a failed pass too; the flag then rests on the variables declared before the
        // hint.
        const auto space = pass.TakeSpace();
        result.NeedsDefaultWindow = SpaceNeedsDefaultWindow(*space);
        result.Error = pass.TakeError();
    });
    return result;
}

TCheckResult CheckProgram(const std::vector<std::string>& lines) {
    const TFactoryClasses classes;
    return CheckProgram(lines, classes);
}

bool NeedsDefaultWindow(const std::vector<std::string>& lines) {
    return CheckProgram(lines).NeedsDefaultWindow;
}

} // namespace qor
