#include "frontend/UConstants.h"

#include <cstring>

namespace qor {

namespace {

constexpr std::size_t MaxKeywordLength = 11; // "*WIEDERHOLE"

// Keyword indices grouped by spelling length, so a name is compared with a handful of entries at most.
struct TKeywordBuckets {
    std::array<std::array<std::uint8_t, KeywordCount>, MaxKeywordLength + 1> Index{};
    std::array<std::uint8_t, MaxKeywordLength + 1> Count{};
};

consteval TKeywordBuckets MakeBuckets() {
    TKeywordBuckets buckets{};
    for (int i = 0; i < KeywordCount; ++i) {
        const std::size_t length = Keywords[i].size();
        buckets.Index[length][buckets.Count[length]++] = static_cast<std::uint8_t>(i);
    }
    return buckets;
}

constexpr TKeywordBuckets Buckets = MakeBuckets();

} // namespace

std::string UpperCaseGerman(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = UpperCaseGerman(c);
    return result;
}

TokenKind KeywordKind(std::string_view name) {
    const std::size_t length = name.size();
    if (length > MaxKeywordLength || Buckets.Count[length] == 0) return TokenKind::OIdentifier;
    char upper[MaxKeywordLength];
    for (std::size_t i = 0; i < length; ++i)
        upper[i] = UpperCaseGerman(name[i]);
    for (int k = 0; k < Buckets.Count[length]; ++k) {
        const int index = Buckets.Index[length][k];
        if (std::memcmp(upper, Keywords[index].data(), length) == 0)
            return static_cast<TokenKind>(FirstKeywordKind + index);
    }
    return TokenKind::OIdentifier;
}

} // namespace qor
