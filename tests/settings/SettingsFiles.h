#pragma once
// A private folder per test and whole-file helpers for the settings tests.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace qor::test {

class TTempDir {
public:
    TTempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qor-settings-") + std::to_string(getpid()) + "-" +
                           (info != nullptr ? info->name() : "suite");
        for (char& c : name)
            if (c == '/') c = '_';
        Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string File(const std::string& name) const { return (Path / name).string(); }
    // The path of a qor.set here that holds content.
    std::string SettingsFile(const std::string& content) const;

    std::filesystem::path Path;
};

// Parameterised cases carry a name: it names the test and stands for the case in messages.
template <class TCase>
requires requires(const TCase& c) {
    std::string(c.name);
}
void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.name;
}

template <class TCase> std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
    return info.param.name;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string TTempDir::SettingsFile(const std::string& content) const {
    const std::string path = File("qor.set");
    WriteFile(path, content);
    return path;
}

} // namespace qor::test
