/*
 * Finds the installation's fallback password hash: ReadFallbackPassword loads the file that
 * ConfigFilePath picks and hands its whole text to ParseFallbackPassword. A missing file, a
 * missing entry and a value without a hash prefix all end as nullopt, so a caller cannot tell them
 * apart.
 */
#include "settings/UFallbackPassword.h"

#include "settings/UPasswordHash.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qor {

namespace {

constexpr std::string_view kFallbackKey = "FallbackPassword";

std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string ConfigFilePath() {
    const char* named = std::getenv(kConfigEnvironmentVariable);
    if (named != nullptr && *named != '\0') return named;
    return std::string(kSystemConfigFile);
}

std::optional<std::string> ParseFallbackPassword(std::string_view configText) {
    std::istringstream lines{std::string(configText)};
    for (std::string line; std::getline(lines, line);) {
        const std::string_view text = Trim(line);
        // Only the first "=" separates key and value, so the ones inside a hash, as in
        // "$argon2id$v=19$m=65536", stay in the value.
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) continue;
        if (Trim(text.substr(0, equals)) != kFallbackKey) continue;
        const std::string_view value = Trim(text.substr(equals + 1));
        // The first matching line decides: a bad value here ends the search, even if a later line
        // holds a proper hash.
        if (!IsPasswordHash(value)) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> ReadFallbackPassword() {
    std::ifstream file(ConfigFilePath(), std::ios::binary);
    if (!file.is_open()) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return ParseFallbackPassword(text.str());
}

} // namespace qor
