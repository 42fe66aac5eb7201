// Very large and odd input through "qor run" and "qor check" in the process: a long generated program
// loads, checks and runs to its end (a blow-up that grows faster than the text would end in the test's
// time limit; the times themselves are measured by bench_large_program), and a file of arbitrary bytes
// runs or reports.

#include "../support/LargeProgram.h"
#include "app/CommandLine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace qor;

namespace {

struct TCommandResult {
    int Status;
    std::string Out, Err;
};

TCommandResult RunQor(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::istringstream in;
    const int status = RunCommandLine(args, {out, err, in});
    return {status, out.str(), err.str()};
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::current_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

} // namespace

TEST(LargeInput, LongProgramLoadsChecksAndRunsToItsEnd) {
    const test::TLargeProgram program = test::MakeLargeProgram(200000);
    std::string text = "// QOR 1.5 - Programm\r\n";
    for (const std::string& line : program.Lines)
        text += line + "\r\n";
    const std::string file = WriteFile("lang.qor", text);

    const TCommandResult check = RunQor({"check", file});
    EXPECT_EQ(check.Status, 0);
    EXPECT_EQ(check.Out, "");
    const TCommandResult run = RunQor({"run", "--vars", file});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\nz = " + std::to_string(program.Counter) + "\n"), std::string::npos);
}

TEST(LargeInput, ArbitraryBytesRunOrReport) {
    // Every byte value but NUL in random order, CR and LF among them; then the NUL that ends the text
    // and more behind it that is never loaded.
    std::mt19937 random(20240611);
    std::string bytes = "// QOR 1.5 - Programm\r\n";
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(1 + random() % 255);
    bytes += '\0';
    bytes += bytes.substr(0, 1000);
    const std::string file = WriteFile("bytes.qor", bytes);
    const TCommandResult run = RunQor({"run", "--max-steps", "100000", file});
    EXPECT_TRUE(run.Status == 0 || run.Status == 1 || run.Status == 3) << run.Status << run.Err;
    const TCommandResult check = RunQor({"check", file});
    EXPECT_TRUE(check.Status == 0 || check.Status == 1) << check.Status << check.Err;
}
