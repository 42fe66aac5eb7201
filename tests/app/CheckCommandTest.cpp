#include "app/CommandLine.h"
#include "base/URunOptions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace qor;

namespace {

struct TCheckRun {
    int Status;
    std::string Out, Err;
};

TCheckRun RunCheck(std::vector<std::string> args) {
    args.insert(args.begin(), "check");
    std::ostringstream out, err;
    std::istringstream in;
    const int status = RunCommandLine(args, {out, err, in});
    return {status, out.str(), err.str()};
}

// A program file in code page 1252 with its header line.
std::string WriteProgram(const std::string& name, const std::string& cp1252Lines) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << "// QOR 1.5 - Programm\r\n" << cp1252Lines;
    return path.string();
}

} // namespace

TEST(CheckCommand, WrongCallsAreUsageErrors) {
    const std::string file = WriteProgram("qor_check_usage.qor", "x: Integer\r\n");
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--vars", file}, {file, file}}) {
        const TCheckRun run = RunCheck(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Out.empty());
        EXPECT_FALSE(run.Err.empty());
    }
}

TEST(CheckCommand, UnreadableFileIsAFileError) {
    const TCheckRun run = RunCheck({"/nonexistent/programm.qor"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "qor: Die Datei \"/nonexistent/programm.qor\" konnte nicht geöffnet werden.\n");
}

TEST(CheckCommand, PrintsTheHintInUtf8AndKeepsTheSettingAsItWas) {
    // "für" in code page 1252; the file ends inside the "für" block.
    const std::string file = WriteProgram("qor_check_hint.qor", "f: FARBE\r\nf.rot := 1\r\nf\xFCr f\r\n");
    const TCheckRun allowed = RunCheck({file});
    EXPECT_EQ(allowed.Status, 1);
    EXPECT_EQ(allowed.Out, "Tipp: (Z.2 Sp.7)    *wiederhole, *solange, *wenn oder *für erwartet.\n");

    const TCheckRun forbidden = RunCheck({"--keine-zuweisung-zu-attributen", file});
    EXPECT_EQ(forbidden.Status, 1);
    EXPECT_EQ(forbidden.Out, "Tipp: (Z.1 Sp.6)    Einem Attribut darf kein Wert zugewiesen werden!\n");
    EXPECT_FALSE(KeineZuweisungZuAttributen());
}
