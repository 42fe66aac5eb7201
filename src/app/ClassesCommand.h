#pragma once
// qor klassen [--markdown]: the class reference, the same nodes as the desktop program's class help
// tree, as indented plain text or as Markdown (docs/klassen.md is that Markdown).

#include "app/CommandLine.h"

#include <string>
#include <vector>

namespace qor {

// args without "klassen". 0 done, 2 a wrong call.
int RunClassesCommand(const std::vector<std::string>& args, TCommandLineIo io);

} // namespace qor
