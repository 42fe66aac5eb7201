#pragma once
// A whole run written down as text: every step's marked line and outcome, the error with its place,
// the variables view at the end. Two runs of one program that differ in nothing observable give the
// same record; the differential checks run a program with the interpreter's fast paths (the
// scanner's remembered tokens, the variable space's name index, the decoded statements) and without
// them and compare.
//
// Main thread only, with a platform installed when the program declares figures or windows.

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

struct TRunPlan {
    std::vector<std::string> Lines;
    bool DefaultWindow = false;
    std::int64_t MaxSteps = 100000;
    // Breakpoints set or cleared at random steps and the step mode of each step, drawn from this seed;
    // 0: no breakpoints, timer mode throughout.
    std::uint32_t Seed = 0;
    bool FastPaths = true;
    // All steps in one call of ExecuteStatements, as `qor run` takes them (no breakpoints): the
    // record holds the number of steps and the marked line at the end instead of every step's.
    bool InOneGo = false;
};

// Runs the plan as the run control does (breakpoint marks rewritten from the editor's flags before
// every step) and returns its record. The random generator of "zufall" starts from the seed it has at
// the call, and is left there again.
std::string RecordRun(const TRunPlan& plan);

} // namespace qor
