#pragma once
// Text in the core is Windows-1252 bytes in std::string. Source files are UTF-8, so German literals
// go through the _cp literal below, which converts at compile time; the converters serve the edges
// (command line, files named by the user, the Qt layer).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace qor {

// Code point of each 1252 byte 0x80..0x9F; 0 marks the five unassigned bytes.
inline constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point a 1252 byte stands for (unassigned bytes map to themselves, as C1 controls).
constexpr char32_t Cp1252ToCodePoint(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return kCp1252High[b - 0x80];
    return b;
}

// The 1252 byte for a code point, or -1 when 1252 cannot hold it.
constexpr int CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) return 0x80 + i;
    if (cp >= 0x80 && cp < 0xA0) return static_cast<int>(cp); // C1 control of an unassigned byte
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Malformed input yields U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// UTF-8 to 1252; a character that 1252 cannot hold becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);
// 1252 to UTF-8.
std::string Cp1252ToUtf8(std::string_view cp1252);

namespace detail {
// The 1252 bytes of a literal; Capacity is its UTF-8 length, which bounds the 1252 length.
template <std::size_t Capacity> struct Cp1252Literal {
    char chars[Capacity + 1]{};
    std::size_t length = 0;
};

template <std::size_t Capacity> consteval Cp1252Literal<Capacity> ConvertLiteral(std::string_view in) {
    Cp1252Literal<Capacity> out{};
    std::size_t i = 0;
    while (i < in.size()) {
        const int b = CodePointToCp1252(DecodeUtf8(in, i));
        if (b < 0) throw "character outside code page 1252 in a _cp literal";
        out.chars[out.length++] = static_cast<char>(static_cast<unsigned char>(b));
    }
    return out;
}

// The literal's characters as a template argument list; one variable of static storage per text.
template <char... Utf8> struct Utf8Chars {
    static constexpr char chars[] = {Utf8..., '\0'};
};
template <char... Utf8>
inline constexpr auto kConvertedChars =
    ConvertLiteral<sizeof...(Utf8)>(std::string_view(Utf8Chars<Utf8...>::chars, sizeof...(Utf8)));

// The text as one class-type template argument, for Cp<"...">().
template <std::size_t N> struct Utf8Literal {
    char chars[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = s[i];
    }
};
template <Utf8Literal S>
inline constexpr auto kConverted = ConvertLiteral<sizeof(S.chars) - 1>(std::string_view(S.chars,
                                                                                        sizeof(S.chars) - 1));
} // namespace detail

// "für"_cp is the 1252 text of the UTF-8 literal, converted by the compiler; static storage.
//
// The literal operator takes the characters as a pack (the form g++ and clang have long accepted)
// rather than as one class-type template argument: clang 14 crashes when it prints a literal operator
// call whose only template argument is a class object, and it prints one for every note about an
// initializer list that holds such a literal (a vector of pairs with a "..."_cp inside, for instance).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
template <typename Char, Char... Utf8> constexpr std::string_view operator""_cp() {
    static_assert(std::is_same_v<Char, char>, "_cp takes plain narrow literals, written in UTF-8");
    return std::string_view(detail::kConvertedChars<Utf8...>.chars, detail::kConvertedChars<Utf8...>.length);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Shorthand for places that need an owning string.
template <detail::Utf8Literal S> std::string Cp() {
    return std::string(detail::kConverted<S>.chars, detail::kConverted<S>.length);
}

} // namespace qor
