// The fast paths change nothing: every program of the corpus, the examples, the benchmark programs
// and the programs made to meet the decoded statements' every way of giving up (fast_paths/) runs
// with the scanner's remembered tokens, the name index, the remembered lookups and the decoded
// statements and without them, also with
// breakpoints set and cleared at random steps and single steps in between, and both records (steps,
// marked lines, error with its place, variables view) are the same; so are the records of all steps
// taken in one go.

#include "base/URunOptions.h"
#include "drawing/UZeichenfenster.h"
#include "frontend/UTextModel.h"
#include "interpreter/URunRecord.h"
#include "syntaxcheck/UCheckProgram.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace qor;

namespace {

std::vector<std::string> LinesOfFile(const std::filesystem::path& file) {
    TTextModel model;
    std::vector<std::string> lines;
    if (!model.LoadFromFile(file.string()).Loaded) return lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

// The options of a corpus program's .args file that change the run.
struct TArgs {
    bool NoAttributeWrites = false;
    std::int64_t MaxSteps = 4000;
};

// The test platform fills every pixel of a window at each repaint, after every name statement, which
// under the sanitizers costs milliseconds: a window program runs its first steps once, with toggles.
constexpr std::int64_t kMaxStepsWithWindows = 40;

bool HasWindows(const std::vector<std::string>& lines, bool defaultWindow) {
    if (defaultWindow) return true;
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        std::string lower(line);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return lower.find("fenster") != std::string::npos;
    });
}

TArgs ArgsOf(const std::filesystem::path& program) {
    TArgs args;
    std::ifstream in(std::filesystem::path(program).replace_extension(".args"));
    std::string word;
    while (in >> word) {
        if (word == "--keine-zuweisung-zu-attributen") args.NoAttributeWrites = true;
        if (word == "--max-steps") in >> args.MaxSteps;
    }
    return args;
}

// The first line where the two records part, for the message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return "none";
        if (l != r || moreLeft != moreRight)
            return "record line " + std::to_string(line) + ": fast \"" + l + "\", plain \"" + r + "\"";
    }
}

class DifferentialTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DifferentialTest, FastAndPlainRunsGiveTheSameRecord) {
    const std::filesystem::path folder = std::filesystem::path(QOR_SOURCE_ROOT) / GetParam();
    std::vector<std::filesystem::path> programs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".qor") programs.push_back(entry.path());
    std::sort(programs.begin(), programs.end());
    ASSERT_FALSE(programs.empty()) << folder;

    // The record holds no picture; painting on demand (which draws for a sensor too) keeps the
    // figure programs from spending their time in the recording canvas.
    const bool wasOnDemand = PaintOnDemandInstalled();
    InstallPaintOnDemand(true);
    bool stepsSeen = false; // records without steps would agree trivially
    for (const auto& program : programs) {
        const TArgs args = ArgsOf(program);
        TRunPlan plan;
        plan.Lines = LinesOfFile(program);
        plan.DefaultWindow = NeedsDefaultWindow(plan.Lines);
        const bool windows = HasWindows(plan.Lines, plan.DefaultWindow);
        plan.MaxSteps = windows ? std::min(args.MaxSteps, kMaxStepsWithWindows) : args.MaxSteps;
        SetKeineZuweisungZuAttributen(args.NoAttributeWrites);
        const std::vector<std::uint32_t> seeds =
            windows ? std::vector<std::uint32_t>{7u} : std::vector<std::uint32_t>{0u, 7u, 1234567u};
        for (const std::uint32_t seed : seeds) {
            plan.Seed = seed;
            plan.FastPaths = true;
            const std::string fast = RecordRun(plan);
            plan.FastPaths = false;
            const std::string plain = RecordRun(plan);
            EXPECT_EQ(fast == plain, true)
                << program.filename() << ", seed " << seed << ": " << FirstDifference(fast, plain);
            stepsSeen = stepsSeen || fast.find("Z.") != std::string::npos;
        }
        // The steps in one go, as `qor run` takes them.
        plan.Seed = 0;
        plan.InOneGo = true;
        plan.FastPaths = true;
        const std::string fast = RecordRun(plan);
        plan.FastPaths = false;
        const std::string plain = RecordRun(plan);
        EXPECT_EQ(fast == plain, true)
            << program.filename() << ", in one go: " << FirstDifference(fast, plain);
        SetKeineZuweisungZuAttributen(false);
    }
    InstallPaintOnDemand(wasOnDemand);
    EXPECT_TRUE(stepsSeen);
}

INSTANTIATE_TEST_SUITE_P(Folders, DifferentialTest,
                         ::testing::Values("tests/programs", "examples", "bench/programs", "fuzz/corpus/run",
                                           "tests/interpreter/fast_paths"));

} // namespace
