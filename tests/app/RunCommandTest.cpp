// qor run inside the process: options, file errors, the step limit and the view's entry limit.
#include "app/RunCommand.h"

#include "app/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace qor;

namespace {

// Out holds the variables and runtime errors; Err holds usage errors, hints, warnings and the step
// limit's message.
struct TRunResult {
    int Status;
    std::string Out, Err;
};

TRunResult RunQorRun(std::vector<std::string> args) {
    std::ostringstream out, err;
    std::istringstream in;
    args.insert(args.begin(), "run");
    const int status = RunCommandLine(args, {out, err, in});
    return {status, out.str(), err.str()};
}

// A program file in the test's folder: the header, then the lines.
std::string ProgramFile(const std::string& name, const std::string& body) {
    // The file stays in the working folder and is overwritten by the next call with the same name,
    // so each test uses a name of its own.
    const auto path = std::filesystem::current_path() / (name + ".qor");
    std::ofstream(path, std::ios::binary) << "// QOR 1.5 - Programm\r\n" << body;
    return path.string();
}

TEST(RunCommand, UsageErrorsEndWithStatusTwo) {
    const std::string file = ProgramFile("usage", "x: Integer\r\n");
    // In order: no file, a missing number, a word and a negative number as the limit, an unknown
    // option, two files, a missing prefix, and a file that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--max-steps"},
        {"--max-steps", "viele", file},
        {"--max-steps", "-1", file},
        {"--unbekannt", file},
        {file, file},
        {"--png"},
        {"gibt-es-nicht.qor"},
    };
    for (const auto& args : cases) {
        const TRunResult r = RunQorRun(args);
        // The first case is an empty list, where args[0] must not be read.
        EXPECT_EQ(r.Status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.Out, "");
        EXPECT_FALSE(r.Err.empty());
    }
}

TEST(RunCommand, ParsesEveryOption) {
    std::string error;
    // The parser gets the arguments without "run". The file stands between the options, so its
    // place must not matter.
    const auto options = ParseRunOptions(
        {"--trace", "a.qor", "--vars", "--max-steps", "7", "--keine-zuweisung-zu-attributen", "--png", "p"},
        error);
    // ASSERT ends the test here, because the lines below dereference the result.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->Trace);
    EXPECT_TRUE(options->Vars);
    EXPECT_TRUE(options->KeineZuweisungZuAttributen);
    EXPECT_EQ(options->MaxSteps, 7);
    EXPECT_EQ(options->PngPrefix, "p");
    EXPECT_EQ(options->File, "a.qor");
}

TEST(RunCommand, StepLimitCountsEveryStep) {
    const std::string file = ProgramFile("limit", "x: Integer\r\nx := 1\r\n");
    // The declaration is a step as well, so this program needs exactly 2, and a limit that is just
    // reached is no abort.
    const TRunResult two = RunQorRun({"--max-steps", "2", file});
    EXPECT_EQ(two.Status, 0);
    // With 1 step only the declaration runs: x exists but still has 0. The variables are printed
    // even after the abort, and the status is 3.
    const TRunResult one = RunQorRun({"--max-steps", "1", "--vars", file});
    EXPECT_EQ(one.Status, 3);
    EXPECT_EQ(one.Out, "x = 0\n");
    EXPECT_NE(one.Err.find("Abbruch: Schrittgrenze 1 erreicht"), std::string::npos);
}

TEST(RunCommand, PrintsAtMostTheViewsTwoHundredEntries) {
    std::string body;
    // Declares v0 to v200, one more than is printed, so v200 is the one left out.
    for (int i = 0; i < 201; ++i)
        body += "v" + std::to_string(i) + ": Integer\r\n";
    const TRunResult r = RunQorRun({"--vars", ProgramFile("many", body)});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 200);
    // The last 9 characters are exactly the line "v199 = 0" with its line end. The cut is silent:
    // the status stays 0.
    EXPECT_EQ(r.Out.substr(r.Out.size() - 9), "v199 = 0\n");
}

TEST(RunCommand, TheAttributeOptionSwitchesTheRuleForTheRun) {
    const std::string file = ProgramFile("attribute", "f: Farbe\r\nf.rot := 1\r\n");
    // Runs without the option before and after the forbidden one, so a setting that outlived its
    // run would show in the last line.
    EXPECT_EQ(RunQorRun({file}).Status, 0);
    const TRunResult forbidden = RunQorRun({"--keine-zuweisung-zu-attributen", file});
    EXPECT_EQ(forbidden.Status, 1);
    // Unlike the warnings, a runtime error goes to standard output. Its wording ("kann") differs
    // from the check's hint for the same place ("darf").
    EXPECT_EQ(forbidden.Out,
              "Laufzeitfehler: (Z.1 Sp.6)    Einem Attribut kann kein Wert zugewiesen werden!\n");
    EXPECT_EQ(RunQorRun({file}).Status, 0);
}

} // namespace

TEST(RunCommand, HelpIsPrintedWithoutRunning) {
    const std::string file = ProgramFile("help", "x: Integer\r\n");
    // In the last call --help stands behind another option and before a valid file. The output
    // must equal the help text, so the variable x may not show up in it.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--vars", "--help", file}}) {
        const TRunResult r = RunQorRun(args);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Out, HelpText());
        EXPECT_EQ(r.Err, "");
    }
}

// The pictures would be hidden files in the folder, or files beside it.
TEST(RunCommand, APicturePrefixThatIsEmptyOrAFolderIsRefused) {
    const std::string file = ProgramFile("prefix", "r: Rechteck\r\n");
    const std::string folder = std::filesystem::current_path().string();
    struct TCase {
        std::string prefix, error;
    };
    // An existing folder is refused, and so is a prefix ending in a slash. The suggested name adds
    // "/bild" to the former but only "bild" to the latter, so the slash is not doubled.
    const TCase cases[] = {
        {"", "qor run: --png erwartet einen Präfix für die Bilddateien, keinen leeren Text.\n"},
        {folder, "qor run: --png erwartet einen Präfix für die Bilddateien, keinen Ordner (etwa \"" + folder +
                     "/bild\").\n"},
        {"bilder/", "qor run: --png erwartet einen Präfix für die Bilddateien, keinen Ordner (etwa \"bilder/bild\").\n"},
    };
    for (const TCase& c : cases) {
        const TRunResult r = RunQorRun({"--png", c.prefix, file});
        EXPECT_EQ(r.Status, 2) << c.prefix;
        // The prefix is refused before the program runs.
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, c.error);
    }
}

// The hint of the check pass and the header warning go to stderr; stdout and the status stay the run's.
TEST(RunCommand, TellsTheCheckHintAndAForeignHeaderOnStandardError) {
    const std::string body = "x: Integer\r\nwiederhole 2 mal\r\n  x := x + 1\r\n";
    const std::string hint = "Tipp: (Z.2 Sp.14)    *wiederhole, *solange, *wenn oder *für erwartet.\n";
    const std::string warning = "Dieses Programm wurde nicht für QOR 1.5 geschrieben.\n";
    struct TCase {
        std::string header, body, err;
    };
    const TCase cases[] = {
        {"// QOR 1.5 - Programm", "x: Integer\r\nx := 1\r\n", ""},
        {"// QOR 1.5 - Programm", body, hint},
        {"// QOR 1.3 - Programm", "x: Integer\r\nx := 1\r\n", warning},
        {"x: Integer", "x := 1\r\n", warning + "Tipp: (Z.0 Sp.1)    Den Bezeichner x gibt es nicht.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.header);
        const auto path = std::filesystem::current_path() / "hint.qor";
        // Every case rewrites the same file, which works because each run is over before the next
        // one starts.
        std::ofstream(path, std::ios::binary) << c.header << "\r\n" << c.body;
        const TRunResult r = RunQorRun({"--vars", path.string()});
        EXPECT_EQ(r.Err, c.err);
        if (c.header == "x: Integer") {
            EXPECT_EQ(r.Status, 1);
            EXPECT_EQ(r.Out, "Laufzeitfehler: (Z.0 Sp.1)    Den Bezeichner x gibt es nicht.\n");
        } else {
            EXPECT_EQ(r.Status, 0);
            EXPECT_EQ(r.Out, "x = 1\n");
        }
    }
}

TEST(RunCommand, ZufallStartsWhereTheOptionSays) {
    // The wide range makes it unlikely that two start values give the same first number.
    const std::string file = ProgramFile("zufall", "x: Integer\r\nx := zufall(1, 1000000)\r\n");
    const TRunResult seven = RunQorRun({"--zufall", "7", "--vars", file});
    // The same start value must give the same number in a new run, so nothing of the first run may
    // be left in the generator.
    const TRunResult again = RunQorRun({"--zufall", "7", "--vars", file});
    const TRunResult zero = RunQorRun({"--zufall", "0", "--vars", file});
    EXPECT_EQ(seven.Status, 0);
    EXPECT_EQ(seven.Out, again.Out);
    EXPECT_NE(seven.Out, zero.Out);
    EXPECT_EQ(RunQorRun({"--zufall", "uhr", file}).Status, 0);
    // One below and one above the range (4294967295 is the largest 32-bit number), then "Uhr",
    // since the word is only taken in small letters, and an empty value.
    for (const char* wrong : {"-1", "4294967296", "Uhr", ""}) {
        const TRunResult r = RunQorRun({"--zufall", wrong, file});
        EXPECT_EQ(r.Status, 2) << wrong;
        EXPECT_EQ(r.Err, std::string("qor run: --zufall erwartet eine Zahl von 0 bis 4294967295 oder \"uhr\", nicht \"") +
                             wrong + "\".\n");
    }
}
