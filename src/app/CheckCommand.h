#pragma once
// qor check [--keine-zuweisung-zu-attributen] DATEI.qor: one pass of the syntax check over a program
// file, read as the editor loads it.

#include "app/CommandLine.h"

#include <string>
#include <vector>

namespace qor {

// args are the words after "check". Prints the hint line as the error list shows it, or nothing.
// Exit status 1 with a hint, 0 without, 2 for a wrong call or a file that cannot be read.
int RunCheckCommand(const std::vector<std::string>& args, TCommandLineIo io);

} // namespace qor
