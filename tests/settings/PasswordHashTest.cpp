#include "settings/UPasswordHash.h"
#include "settings/Uencrypt.h"

#include <gtest/gtest.h>
#include <regex>

using namespace qor;

namespace {

TEST(PasswordHash, VerifiesOnlyItsPassword) {
    const auto hash = HashPassword("Geheim");
    ASSERT_TRUE(hash.has_value());
    EXPECT_TRUE(IsPasswordHash(*hash));
    EXPECT_TRUE(VerifyPassword(*hash, "Geheim"));
    EXPECT_FALSE(VerifyPassword(*hash, "geheim"));
    EXPECT_FALSE(VerifyPassword(*hash, ""));
    // Stored in the settings file as a bracketed string, so it must need no escapes.
    EXPECT_EQ(hash->find_first_of("[]\\ \r\n"), std::string::npos);
}

// Guessing must stay expensive: Argon2id with at least 64 MiB and 2 passes, and a salt of its own.
TEST(PasswordHash, IsSaltedAndAtLeastInteractive) {
    const auto first = HashPassword("Geheim");
    const auto second = HashPassword("Geheim");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*first, m, std::regex(R"(^\$argon2id\$v=19\$m=(\d+),t=(\d+),p=\d+\$)")))
        << *first;
    EXPECT_GE(std::stol(m[1]), 65536);
    EXPECT_GE(std::stol(m[2]), 2);
}

TEST(PasswordHash, MalformedHashesVerifyNothing) {
    EXPECT_FALSE(VerifyPassword("", ""));
    EXPECT_FALSE(VerifyPassword("$argon2id$kaputt", "kaputt"));
    EXPECT_FALSE(VerifyPassword(std::string(500, '$'), "x"));
}

TEST(PasswordHash, EncipheredTextIsNoHash) {
    EXPECT_FALSE(IsPasswordHash(Encipher("Keins")));
    EXPECT_FALSE(IsPasswordHash(""));
    EXPECT_TRUE(IsPasswordHash("$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA"));
}

} // namespace
