// Fuzz target: the program file loader. Arbitrary bytes are loaded as a program file, the lines must be
// the file's lines (converted from UTF-8 when the file was written so), and saving and loading again must
// give the same header and lines, unless the saved 1252 text happens to read as UTF-8 itself.
// fuzz-seeds: programs

#include "base/UCp1252.h"
#include "frontend/UTextModel.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace qor;

namespace {

std::vector<std::string> LinesOf(const TTextModel& model) {
    std::vector<std::string> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

bool IsPlainLine(const std::string& line) {
    return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    const auto& file = qor::fuzz::ScratchFile("program.qor");
    qor::fuzz::WriteBytes(file, bytes);

    TTextModel model;
    const TLoadResult loaded = model.LoadFromFile(file);
    QOR_FUZZ_CHECK(loaded.Loaded && loaded.Error.empty());
    // The file's lines after the header, or the one empty line of an editor without program lines.
    std::string_view text = bytes;
    std::string converted;
    if (IsUtf8File(bytes)) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        converted = Utf8ToCp1252(text);
        text = converted;
    }
    std::vector<std::string> expected = SplitProgramText(text);
    QOR_FUZZ_CHECK(loaded.Header == (expected.empty() ? std::string() : expected.front()));
    if (!expected.empty()) expected.erase(expected.begin());
    if (expected.empty()) expected.emplace_back();
    const std::vector<std::string> lines = LinesOf(model);
    QOR_FUZZ_CHECK(lines == expected);
    for (const std::string& line : lines)
        QOR_FUZZ_CHECK(IsPlainLine(line));
    QOR_FUZZ_CHECK(IsPlainLine(loaded.Header) && !model.Modified());

    const TSaveResult saved = model.SaveToFile(file, loaded.Header);
    QOR_FUZZ_CHECK(saved.Saved && saved.Error.empty());
    const std::string written = qor::fuzz::ReadBytes(file);
    QOR_FUZZ_CHECK(written == JoinProgramText(loaded.Header, lines));
    if (IsUtf8File(written)) return 0;
    TTextModel again;
    const TLoadResult reloaded = again.LoadFromFile(file);
    QOR_FUZZ_CHECK(reloaded.Loaded && reloaded.Header == loaded.Header && LinesOf(again) == lines);
    return 0;
}
