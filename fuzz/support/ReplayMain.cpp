// Feeds files to a fuzz target's entry function without libFuzzer: each file named, and each file of a
// folder named, in name order; a folder that does not exist holds nothing. It fails when there was
// nothing at all to feed, since a replay of nothing proves nothing. A broken property or a sanitizer
// report ends the program, so the last "replaying" line names the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const fs::path& argument) {
    std::vector<fs::path> inputs;
    if (fs::is_regular_file(argument)) inputs.push_back(argument);
    if (fs::is_directory(argument))
        for (const fs::directory_entry& entry : fs::directory_iterator(argument))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void Replay(const fs::path& input) {
    std::printf("replaying %s\n", input.c_str());
    std::fflush(stdout);
    std::ifstream in(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i)
        for (const fs::path& input : InputsOf(argv[i])) {
            Replay(input);
            ++count;
        }
    std::printf("%zu inputs replayed\n", count);
    return count == 0 ? 1 : 0;
}
