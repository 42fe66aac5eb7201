#pragma once
// The desktop program: the application, the German Qt texts, the on-screen drawing platform and the
// main window with the program named on the command line.

#include <chrono>

namespace qor {

// start: when main() began, for the start-up probe.
int RunDesktop(int& argc, char** argv, std::chrono::steady_clock::time_point start);

} // namespace qor
