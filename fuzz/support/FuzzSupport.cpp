/*
 * Gives fuzz targets a failure exit, numbers drawn from the input and files in a temporary folder.
 * A broken property prints its place and aborts the process. ScratchFile makes the folder at its
 * first call and hands out paths inside it, which WriteBytes and ReadBytes can take.
 */
#include "support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace qor::fuzz {

namespace fs = std::filesystem;

void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

std::uint32_t TChoices::Next() {
    std::uint32_t value = 0;
    // With the input abc, used_ picks c, b, a and then c again, so the first value is 0x63626163
    // and the next call goes on at b.
    for (int k = 0; k < 4 && !bytes_.empty(); ++k, ++used_)
        value = (value << 8) | static_cast<unsigned char>(bytes_[bytes_.size() - 1 - used_ % bytes_.size()]);
    return value;
}

namespace {

// The process's scratch folder; the fuzzer runs one process for many inputs, so it is made once.
class TScratchFolder {
public:
    TScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "qor-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        folder_ = pattern;
    }
    ~TScratchFolder() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    const fs::path& File(std::string_view name) {
        const auto [it, added] = files_.try_emplace(std::string(name));
        // Map nodes stay in place when others are added, so a returned reference holds until the
        // folder object is destroyed.
        if (added) it->second = folder_ / name;
        return it->second;
    }

private:
    fs::path folder_;
    std::map<std::string, fs::path, std::less<>> files_;
};

} // namespace

const fs::path& ScratchFile(std::string_view name) {
    static TScratchFolder folder;
    return folder.File(name);
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace qor::fuzz
