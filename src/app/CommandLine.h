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

// Whether an argument names a program for the desktop program: its last three characters,
// lower-cased, are "qor".
bool IsProgramArgument(const std::string& argument);
// The program the desktop program opens: the last such argument of the whole command line, or empty.
std::string ProgramArgument(const std::vector<std::string>& arguments);

// The German help text.
std::string HelpText();

} // namespace qor
