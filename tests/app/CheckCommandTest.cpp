/*
 * Runs the "check" command inside the process and compares its status, standard output and
 * standard error with exact texts. Each test writes small programs into the temporary folder, and
 * RunCheck hands their paths to RunCommandLine with string streams in place of the real ones. The
 * tests expect status 0 for no hint, 1 for a hint and 2 for a wrong call or an unreadable file.
 * The attribute setting is global state, so a run has to leave it as it was.
 */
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
    // The list starts with the command itself, with no program name before it: {file} becomes
    // {"check", file}.
    args.insert(args.begin(), "check");
    std::ostringstream out, err;
    std::istringstream in;
    const int status = RunCommandLine(args, {out, err, in});
    return {status, out.str(), err.str()};
}

// A program file in code page 1252 with its header line.
std::string WriteProgram(const std::string& name, const std::string& cp1252Lines,
                         const std::string& header = "// QOR 1.5 - Programm") {
    // Nothing deletes the file, and a second call with the same name overwrites it, so files
    // needed at the same time must have different names.
    const auto path = std::filesystem::temp_directory_path() / name;
    // Binary mode keeps "\r\n" and the 1252 bytes as given. The unnamed stream closes at the end
    // of this statement, so the text is on disk before the path is returned.
    std::ofstream(path, std::ios::binary) << header << "\r\n" << cp1252Lines;
    return path.string();
}

constexpr const char* kHeaderWarning = "Dieses Programm wurde nicht für QOR 1.5 geschrieben.";

} // namespace

TEST(CheckCommand, WrongCallsAreUsageErrors) {
    const std::string file = WriteProgram("qor_check_usage.qor", "x: Integer\r\n");
    // No file, an option that check does not take, and such an option behind the file. The file
    // exists, so status 2 comes from the call and not from a failed open.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--vars", file}, {file, "--trace"}}) {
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
    // A setting left switched on would change the result of later runs in the same process.
    EXPECT_FALSE(KeineZuweisungZuAttributen());
}

TEST(CheckCommand, HelpIsPrintedWithoutAFile) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--help", "a.qor"}}) {
        const TCheckRun run = RunCheck(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, HelpText());
        EXPECT_EQ(run.Err, "");
    }
}

// The desktop program warns about a header that is not QOR 1.5's; so does the check, on stderr only.
TEST(CheckCommand, WarnsAboutAForeignHeaderOnStandardError) {
    struct TCase {
        const char* header;
        bool warned;
    };
    // An empty first line passes without a warning, and so does the header without its ending. A
    // program line in the header's place is warned about, yet the status stays 0.
    for (const TCase& c : {TCase{"// QOR 1.5 - Programm", false}, TCase{"// QOR 1.5", false},
                           TCase{"", false}, TCase{"// QOR 1.4 - Programm", true}, TCase{"x: Integer", true}}) {
        SCOPED_TRACE(c.header);
        const TCheckRun run = RunCheck({WriteProgram("qor_check_header.qor", "y: Integer\r\n", c.header)});
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, c.warned ? std::string(kHeaderWarning) + "\n" : "");
    }
}

TEST(CheckCommand, ManyFilesGetTheirHintsAfterTheirNamesAndACount) {
    const std::string clean = WriteProgram("qor_check_a.qor", "x: Integer\r\n");
    const std::string hint = WriteProgram("qor_check_b.qor", "x: Integer\r\ny := 1\r\n");
    const std::string foreign = WriteProgram("qor_check_c.qor", "x: Integer\r\n", "// QOR 1.0");
    const std::string hintLine = "Tipp: (Z.1 Sp.1)    Den Bezeichner y gibt es nicht.\n";
    const TCheckRun run = RunCheck({clean, hint, foreign});
    EXPECT_EQ(run.Status, 1);
    // With several files each result follows its path and a count ends the output; a single file
    // gets neither. The foreign header does not count as a hint.
    EXPECT_EQ(run.Out, clean + ": ohne Tipp\n" + hint + ": " + hintLine + foreign +
                           ": ohne Tipp\n3 Programme geprüft, 1 mit Tipp\n");
    EXPECT_EQ(run.Err, foreign + ": " + kHeaderWarning + "\n");

    // The same path given twice is checked and counted twice.
    const TCheckRun allClean = RunCheck({clean, clean});
    EXPECT_EQ(allClean.Status, 0);
    EXPECT_EQ(allClean.Out, clean + ": ohne Tipp\n" + clean + ": ohne Tipp\n2 Programme geprüft, 0 mit Tipp\n");

    // An unreadable file is told and counted; the others are checked all the same.
    const TCheckRun missing = RunCheck({"/nonexistent/programm.qor", hint});
    // The file error outranks the hint: 2 wins over 1, although the second file was checked and
    // has one.
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Out, hint + ": " + hintLine + "2 Programme geprüft, 1 mit Tipp\n");
    EXPECT_NE(missing.Err.find("konnte nicht geöffnet werden"), std::string::npos);
}
