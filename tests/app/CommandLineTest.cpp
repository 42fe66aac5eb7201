/*
 * Covers the choice of command in RunCommandLine and the rule by which ProgramArgument finds a
 * program among the arguments. RunQor passes the arguments on unchanged, with empty input, and
 * collects the status and both outputs.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qor;

struct CommandLineResult {
    int status;
    std::string out, err;
};

static CommandLineResult RunQor(std::vector<std::string> args) {
    std::ostringstream out, err;
    std::istringstream in;
    const int status = RunCommandLine(args, {out, err, in});
    return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpAndVersion) {
    const auto help = RunQor({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("qor run"), std::string::npos);
    const auto version = RunQor({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "QOR 1.5\n");
}

TEST(CommandLine, UnknownCommandIsUsageError) {
    const auto r = RunQor({"--bogus"});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
}

TEST(CommandLine, NoCommandOrAProgramAsksForTheDesktopProgram) {
    // -1 is no exit status but tells the caller to open the desktop program; a lone argument that
    // is neither command nor program gives 2 instead.
    EXPECT_EQ(RunQor({}).status, -1);
    EXPECT_EQ(RunQor({"haus.qor"}).status, -1);
    EXPECT_EQ(RunQor({"HAUS.QOR"}).status, -1);
    EXPECT_EQ(RunQor({"haus.txt"}).status, 2);
}

TEST(CommandLine, TheLastArgumentEndingInQorIsTheProgram) {
    // Case does not matter and the last match wins: of "a.qor", "b.QOR", "c.txt" the third is
    // passed over and "b.QOR" is taken.
    const struct {
        std::vector<std::string> Args;
        std::string Program;
    } cases[] = {
        {{}, ""},
        {{"a.qor"}, "a.qor"},
        {{"a.qor", "b.QOR", "c.txt"}, "b.QOR"},
        {{"notiz.txt"}, ""},
        {{"xqor"}, "xqor"}, // the rule looks at the last three characters only
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramArgument(c.Args), c.Program);
}
