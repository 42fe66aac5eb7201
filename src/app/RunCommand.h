#pragma once
// qor run: runs a program without the desktop, step by step in timer mode, and prints what the
// desktop would show: the marked line after every step, the error line, the variables view.

#include "app/CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor {

struct TRunCommandOptions {
    bool Vars = false;
    bool Trace = false;
    std::optional<std::string> PngPrefix;
    std::int64_t MaxSteps = 10000000;
    bool KeineZuweisungZuAttributen = false;
    std::string File;
    // Paint every drawing window after every name statement instead of on demand. The results are
    // the same; tests compare the two.
    bool PaintEveryStatement = false;
    bool Help = false;
    // The start of the "zufall" generator: a number, or the clock; the process's own (0) without either.
    std::optional<std::uint32_t> ZufallStart;
    bool ZufallUhr = false;
};

// The options after "run"; none, with a German message in error, when they are not usable.
std::optional<TRunCommandOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error);

// args are the arguments after "run". Exit status 0 the program ran to its end, 1 it ended with an
// error record, 2 usage or file error, 3 the step limit was reached.
int RunRunCommand(const std::vector<std::string>& args, TCommandLineIo io);
// The run with options already parsed.
int RunWithOptions(const TRunCommandOptions& options, TCommandLineIo io);

} // namespace qor
