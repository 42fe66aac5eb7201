/*
 * Checks the conversion between UTF-8 and code page 1252, both for literals (_cp and Cp<>) and for
 * strings at run time. In 1252 each character is one byte, so the tests compare sizes and single
 * byte values.
 */
#include "base/UCp1252.h"

#include <gtest/gtest.h>
#include <string_view>
#include <utility>
#include <vector>

using namespace qor;

TEST(Cp1252, LiteralConvertsUmlautsToSingleBytes) {
    // constexpr makes the compiler do the conversion, so a literal it cannot convert fails the
    // build.
    constexpr std::string_view text = "Für ÄÖÜäöüß"_cp;
    ASSERT_EQ(text.size(), 11u);
    // Where char is signed, the byte FC reads as -4, so it is cast before it is compared.
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xFC);
    EXPECT_EQ(static_cast<unsigned char>(text[4]), 0xC4);
    EXPECT_EQ(static_cast<unsigned char>(text[10]), 0xDF);
}

TEST(Cp1252, LiteralHandlesTheHighBlock) {
    constexpr std::string_view text = "€…–"_cp;
    // Each of these characters takes 3 bytes in UTF-8: 9 bytes become 3.
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0x85);
    EXPECT_EQ(static_cast<unsigned char>(text[2]), 0x96);
}

// The form clang 14 once crashed on: literals inside a braced list in a function body.
TEST(Cp1252, LiteralsInsideABracedListInAFunctionBody) {
    const std::vector<std::pair<std::string_view, int>> names = {{"grün"_cp, 4}, {"€"_cp, 1}, {""_cp, 0}};
    for (const auto& [text, size] : names)
        EXPECT_EQ(text.size(), static_cast<std::size_t>(size)) << Cp1252ToUtf8(text);
    EXPECT_EQ(static_cast<unsigned char>(names[0].first[2]), 0xFC);
    EXPECT_EQ(static_cast<unsigned char>(names[1].first[0]), 0x80);
    EXPECT_EQ(names[0].first, Cp<"grün">());
}

TEST(Cp1252, RoundTripOfEveryByte) {
    // Includes NUL and the bytes 1252 leaves undefined, such as 81; they too must survive both
    // ways.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, UnmappableBecomesQuestionMark) {
    // The literal is split because "b" is a hex digit and would be read as part of \x92. The three
    // bytes of the arrow become a single "?".
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x86\x92"
                           "b"),
              "a?b");                                 // arrow
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?"); // emoji
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x?");           // truncated sequence
}

TEST(Cp1252, ToUtf8OfUmlaut) {
    EXPECT_EQ(Cp1252ToUtf8("\xFC"), "\xC3\xBC");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}
