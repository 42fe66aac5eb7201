#pragma once
// qor struktogramm (--png PRÄFIX | --svg PRÄFIX) PROGRAMM.qor: one picture per structogram, the main
// program first, then the methods in their order, named as qor run --png names its pictures. Needs
// an installed platform for its bitmaps and vector pictures.

#include "app/CommandLine.h"

#include <string>
#include <vector>

namespace qor {

// args without "struktogramm". 0 done, 1 the program's blocks do not close (the pictures show what
// comes before the fault), 2 a wrong call or a file that cannot be read or written.
int RunStructogramCommand(const std::vector<std::string>& args, TCommandLineIo io);

} // namespace qor
