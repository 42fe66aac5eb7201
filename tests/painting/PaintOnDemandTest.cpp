// Painting on demand changes nothing a pupil can see: a corpus of figure and turtle programs (its
// own, the examples and the picture tests) runs once painting after every name statement and once
// on demand. The pictures after every step, the variables and the errors must be equal, and so must
// everything qor run writes, the PNG files byte for byte.
#include "../support/PaintingRuns.h"
#include "app/CommandLine.h"
#include "app/RunCommand.h"
#include "drawing/UPlatform.h"
#include "frontend/UTextModel.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtPlatform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

using namespace qor;
namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    return QOR_TEST_SOURCE_DIR;
}

std::vector<fs::path> Corpus() {
    std::vector<fs::path> files;
    for (const char* folder : {"tests/painting/programs", "examples", "tests/pictures"})
        for (const auto& entry : fs::directory_iterator(SourceDir() / folder))
            if (entry.path().extension() == ".qor") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Lines(const fs::path& file) {
    TTextModel model;
    EXPECT_TRUE(model.LoadFromFile(file.string()).Loaded) << file;
    std::vector<std::string> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The headless windows' pictures are Qt images: their bytes at once.
void AppendImage(std::string& out, const TBitmap& picture) {
    const auto* qt = dynamic_cast<const TQtBitmap*>(&picture);
    if (!qt) return qor::testing::AppendPixels(out, picture);
    const QImage& image = qt->Image();
    const std::int32_t size[] = {image.width(), image.height()};
    out.append(reinterpret_cast<const char*>(size), sizeof size);
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), static_cast<std::size_t>(image.width()) * 4);
}

class PaintOnDemand : public ::testing::Test {
protected:
    void SetUp() override { previous_ = InstallPlatform(std::make_unique<TQtHeadlessPlatform>()); }
    void TearDown() override { InstallPlatform(std::move(previous_)); }

private:
    std::unique_ptr<TPlatform> previous_;
};

// The first step whose pictures differ, for the message.
std::int64_t FirstDifference(const qor::testing::TPaintedRun& a, const qor::testing::TPaintedRun& b) {
    const auto [ia, ib] = std::mismatch(a.Pictures.begin(), a.Pictures.end(), b.Pictures.begin(), b.Pictures.end());
    return ia == a.Pictures.end() && ib == b.Pictures.end() ? -1 : ia - a.Pictures.begin();
}

TEST_F(PaintOnDemand, EveryStepShowsWhatPaintingAfterEveryStatementShows) {
    for (const fs::path& file : Corpus()) {
        const std::vector<std::string> lines = Lines(file);
        const qor::testing::TPaintedRun slow = qor::testing::RunPainting(lines, false, 20000, 1, AppendImage);
        const qor::testing::TPaintedRun fast = qor::testing::RunPainting(lines, true, 20000, 1, AppendImage);
        EXPECT_EQ(FirstDifference(slow, fast), -1) << file.filename();
        EXPECT_EQ(fast.Variables, slow.Variables) << file.filename();
        EXPECT_EQ(fast.Error, slow.Error) << file.filename();
        EXPECT_GT(slow.Steps, 0) << file.filename();
    }
}

struct TCommandRun {
    int Status;
    std::string Out, Err;
    std::vector<std::string> Pictures;
};

TCommandRun RunCommand(const fs::path& file, bool paintEveryStatement, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    TRunCommandOptions options;
    options.File = file.string();
    options.Vars = true;
    options.Trace = true;
    options.PngPrefix = (folder / "bild").string();
    options.PaintEveryStatement = paintEveryStatement;
    std::ostringstream out, err;
    std::istringstream in;
    TCommandRun run{RunWithOptions(options, {out, err, in}), out.str(), err.str(), {}};
    std::vector<fs::path> pngs;
    for (const auto& entry : fs::directory_iterator(folder))
        pngs.push_back(entry.path());
    std::sort(pngs.begin(), pngs.end());
    for (const fs::path& png : pngs)
        run.Pictures.push_back(png.filename().string() + ":" + FileBytes(png));
    return run;
}

TEST_F(PaintOnDemand, QorRunWritesTheSameOutputAndTheSamePngFiles) {
    for (const fs::path& file : Corpus()) {
        if (file.parent_path().filename() == "pictures" && fs::exists(fs::path(file).replace_extension(".prefix")))
            continue; // a prefix of its own, for a file that cannot be written
        const TCommandRun slow = RunCommand(file, true, "slow");
        const TCommandRun fast = RunCommand(file, false, "fast");
        EXPECT_EQ(fast.Status, slow.Status) << file.filename();
        EXPECT_EQ(fast.Out, slow.Out) << file.filename();
        EXPECT_EQ(fast.Err, slow.Err) << file.filename();
        EXPECT_FALSE(slow.Pictures.empty()) << file.filename();
        EXPECT_TRUE(fast.Pictures == slow.Pictures) << file.filename();
    }
}

} // namespace
