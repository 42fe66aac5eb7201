#include "settings/Uencrypt.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace qor;

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (const int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string HexOfTableIndex(std::uint8_t value) {
    const auto k = std::find(CipherTable.begin(), CipherTable.end(), value) - CipherTable.begin();
    constexpr char digits[] = "0123456789abcdef";
    return {digits[k >> 4], digits[k & 15]};
}

bool IsLowerHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Worked by hand: FF 00 80 spread over bit planes gives 49 92 A4, chained DB 36 A4 (0x92 + 0xA4 wraps).
TEST(Cipher, BitPlanesChainingAndSubstitution) {
    EXPECT_EQ(Encipher(Bytes({0xFF, 0x00, 0x80})),
              HexOfTableIndex(0xDB) + HexOfTableIndex(0x36) + HexOfTableIndex(0xA4));
    // One byte: its bit planes are its own bits and nothing is chained.
    EXPECT_EQ(Encipher(Bytes({0x5A})), HexOfTableIndex(0x5A));
}

TEST(Cipher, RoundTripForEveryLengthUpTo300) {
    std::mt19937 random(1252);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t n = 0; n <= 300; ++n) {
        std::string text(n, '\0');
        for (char& c : text)
            c = static_cast<char>(byte(random));
        if (n > 0) text[0] = '\0';
        if (n > 1) text[n - 1] = static_cast<char>(0xFF);
        for (const std::string& t : {text, std::string(n, '\0'), std::string(n, static_cast<char>(0xFF))}) {
            const std::string hex = Encipher(t);
            ASSERT_EQ(hex.size(), 2 * n);
            ASSERT_TRUE(IsLowerHex(hex)) << hex;
            ASSERT_EQ(Decipher(hex), t) << "length " << n;
        }
    }
}

TEST(Cipher, DecipherReadsDamagedHexWithoutFailing) {
    const std::string hex = Encipher("Keins");
    EXPECT_EQ(Decipher(hex + "7"), "Keins"); // an odd last digit is ignored
    EXPECT_EQ(Decipher("7"), "");
    // "A" and "B" count as 17 and 18: 17 * 16 + 18 = 290, which wraps to 0x22.
    EXPECT_EQ(Decipher("AB"), Decipher("22"));
}

} // namespace
