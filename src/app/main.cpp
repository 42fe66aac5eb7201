#include "app/CommandLine.h"
#include "base/UCriticalSections.h"
#include "base/UDecimalSeparator.h"

#include <iostream>

int main(int argc, char** argv) {
    qor::CriticalSections(); // the shared locks exist before anything can take one
    qor::UseSystemDecimalSeparator();
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = qor::RunCommandLine(args, {std::cout, std::cerr, std::cin});
    return status < 0 ? 0 : status;
}
