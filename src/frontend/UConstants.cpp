#include "frontend/UConstants.h"

namespace qor {

namespace {

constexpr int SlotCount = 128;

constexpr int Slot(std::size_t length, unsigned char first, unsigned char last, int a, int b) {
    return static_cast<int>((length * a + first * b + last) % SlotCount);
}

// A perfect hash over the 27 spellings from their length and their first and last character, so a
// name costs one table lookup and at most one comparison.
struct TKeywordTable {
    int A = 0;
    int B = 0;
    std::array<std::int8_t, SlotCount> Index{};
};

consteval bool TryFill(TKeywordTable& table) {
    table.Index.fill(-1);
    for (int i = 0; i < KeywordCount; ++i) {
        const std::string_view keyword = Keywords[i];
        const int slot = Slot(keyword.size(), static_cast<unsigned char>(keyword.front()),
                              static_cast<unsigned char>(keyword.back()), table.A, table.B);
        if (table.Index[slot] >= 0) return false;
        table.Index[slot] = static_cast<std::int8_t>(i);
    }
    return true;
}

consteval TKeywordTable MakeKeywordTable() {
    TKeywordTable table{};
    for (table.A = 1; table.A < SlotCount; ++table.A)
        for (table.B = 1; table.B < SlotCount; ++table.B)
            if (TryFill(table)) return table;
    throw "no perfect hash for the keywords";
}

constexpr TKeywordTable KeywordTable = MakeKeywordTable();

} // namespace

std::string UpperCaseGerman(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = UpperCaseGerman(c);
    return result;
}

TokenKind KeywordKindOfLength(std::string_view name) {
    const std::size_t length = name.size();
    const auto first = static_cast<unsigned char>(UpperCaseGerman(name.front()));
    const auto last = static_cast<unsigned char>(UpperCaseGerman(name.back()));
    const int index = KeywordTable.Index[Slot(length, first, last, KeywordTable.A, KeywordTable.B)];
    if (index < 0) return TokenKind::OIdentifier;
    // Character by character: bytes stored one by one and read back as words would stall.
    const std::string_view keyword = Keywords[index];
    if (keyword.size() != length) return TokenKind::OIdentifier;
    for (std::size_t i = 1; i + 1 < length; ++i)
        if (UpperCaseGerman(name[i]) != keyword[i]) return TokenKind::OIdentifier;
    if (static_cast<char>(first) != keyword.front() || static_cast<char>(last) != keyword.back())
        return TokenKind::OIdentifier;
    return static_cast<TokenKind>(FirstKeywordKind + index);
}

} // namespace qor
