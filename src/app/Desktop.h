#pragma once
// The desktop program: the application, the German Qt texts, the on-screen drawing platform and the
// main window with the program named on the command line.

namespace qor {

int RunDesktop(int& argc, char** argv);

} // namespace qor
