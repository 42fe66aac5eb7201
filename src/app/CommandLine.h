#pragma once
// The command line of qor: "qor run", "qor check", "qor klassen", --help and --version. Output is UTF-8.

#include <iosfwd>
#include <string>
#include <string_view>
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
// The program the desktop program opens: the last such argument (the program's own path is not one of
// them), or empty.
std::string ProgramArgument(const std::vector<std::string>& arguments);

// The German help text.
std::string HelpText();

// The desktop program's warning for a file whose header does not start with "// QOR 1.5" (an empty
// header is none), on err after prefix.
void WarnAboutHeader(const std::string& header, std::ostream& err, std::string_view prefix = {});

} // namespace qor
