#pragma once
// Names of the language are compared with only the letters A-Z folded to lower case; umlauts and
// "ß" must match exactly. The comparisons below allocate nothing: lookups run on every designator.

#include <array>
#include <string>
#include <string_view>

namespace qor {

namespace detail {
constexpr std::array<char, 256> MakeFoldTable() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const bool upper = b >= 'A' && b <= 'Z';
        table[b] = static_cast<char>(upper ? b + ('a' - 'A') : b);
    }
    return table;
}
inline constexpr std::array<char, 256> kFoldTable = MakeFoldTable();
} // namespace detail

constexpr char FoldChar(char c) {
    return detail::kFoldTable[static_cast<unsigned char>(c)];
}

// The name with A-Z lowered.
inline std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = FoldChar(c);
    return folded;
}

// True when both names are equal once both are folded.
constexpr bool SameNameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i])) return false;
    return true;
}

// True when folded equals name folded; folded must already be folded (stored variable names).
constexpr bool MatchesFolded(std::string_view folded, std::string_view name) {
    if (folded.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (folded[i] != FoldChar(name[i])) return false;
    return true;
}

} // namespace qor
