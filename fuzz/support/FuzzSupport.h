#pragma once
// Shared pieces of the fuzz targets: choices drawn from the input, scratch files, and the check that
// turns a broken property into a crash the fuzzer (or the replay test) reports.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qor::fuzz {

// Prints what failed and where, then aborts.
[[noreturn]] void Fail(const char* condition, const char* file, int line);

#define QOR_FUZZ_CHECK(condition)                                                                            \
    do {                                                                                                     \
        if (!(condition)) ::qor::fuzz::Fail(#condition, __FILE__, __LINE__);                                 \
    } while (false)

// The input as bytes.
inline std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Decisions a target makes while it runs (where to jump, what to give back), read from the input's bytes
// backwards from its end and round again: the same input always makes the same moves, and the fuzzer
// steers them by changing the last bytes. An empty input always answers 0.
class TChoices {
public:
    explicit TChoices(std::string_view bytes) : bytes_(bytes) {}

    std::uint32_t Next();
    // 0 .. n - 1; n > 0.
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
    // True about once in n calls.
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }

private:
    std::string_view bytes_;
    std::size_t used_ = 0;
};

// A file of this name in a folder of its own for this process, removed at exit.
const std::filesystem::path& ScratchFile(std::string_view name);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

} // namespace qor::fuzz
