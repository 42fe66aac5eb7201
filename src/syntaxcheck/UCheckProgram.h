#pragma once
// One pass of the check rules without the background protocol: for "qor check" and for a run that
// takes its default-window flag from a real pass.

#include "base/UFehler.h"
#include "syntaxcheck/UCheckRules.h"

#include <memory>
#include <string>
#include <vector>

namespace qor {

struct TCheckResult {
    std::unique_ptr<TFehler> Error; // the hint of the first failed rule, or none
    bool NeedsDefaultWindow = false;
};

// Checks the program lines (as the editor holds them, without the file's header line). The pass
// runs on a thread with a large stack and is waited for.
TCheckResult CheckProgram(const std::vector<std::string>& lines, const TCheckClasses& classes);
// The same with the classes of the language.
TCheckResult CheckProgram(const std::vector<std::string>& lines);

// Whether a run of this program needs a default window: it declares figures but no window.
bool NeedsDefaultWindow(const std::vector<std::string>& lines);

} // namespace qor
