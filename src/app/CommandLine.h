#pragma once
// The command line of qor: "qor run", "qor check", --help and --version. Output is UTF-8.

#include <iosfwd>
#include <string>
#include <vector>

namespace qor {

struct TCommandLineIo {
    std::ostream& Out;
    std::ostream& Err;
    std::istream& In;
};

// Runs the command named by args (without the program name). Returns the exit status, or -1 when the
// arguments ask for the desktop program instead.
int RunCommandLine(const std::vector<std::string>& args, TCommandLineIo io);

// The German help text.
std::string HelpText();

} // namespace qor
