#pragma once
// Standard output of a shell command that a test runs (the tools are Debian's, installed by
// scripts/setup.sh); the command must exit 0.

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}
