#pragma once
// Program text for tests of very deep or very long programs.

#include <string>
#include <string_view>

namespace qor::test {

// part, count times over.
inline std::string Repeated(std::string_view part, int count) {
    std::string text;
    text.reserve(part.size() * static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

} // namespace qor::test
