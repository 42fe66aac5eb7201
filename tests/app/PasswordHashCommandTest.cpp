/*
 * Feeds a password to "--passwort-hash" through a string stream as standard input and checks the
 * printed hash with the settings' own functions. Success is status 0 with the hash and a line end
 * on standard output; a refusal is status 2 with a message on standard error only.
 */
#include "app/CommandLine.h"
#include "base/UCp1252.h"
#include "settings/UPasswordHash.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qor;

namespace {

struct THashRun {
    int status;
    std::string out, err;
};

THashRun RunPasswordHash(const std::string& input) {
    std::ostringstream out, err;
    std::istringstream in(input);
    const int status = RunCommandLine({"--passwort-hash"}, {out, err, in});
    return {status, out.str(), err.str()};
}

// The terminal gives UTF-8; the program's prompt compares 1252 text, so the hash must be of that.
TEST(PasswordHashCommand, PrintsTheHashOfTheLineIn1252) {
    // Only the first line counts, without its CR; "mehr" must not get into the hash.
    const auto r = RunPasswordHash("Grün\r\nmehr\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    const std::string hash = r.out.substr(0, r.out.size() - 1);
    EXPECT_TRUE(IsPasswordHash(hash)) << hash;
    EXPECT_TRUE(VerifyPassword(hash, Cp<"Grün">()));
}

TEST(PasswordHashCommand, RefusesAnEmptyPassword) {
    // Input that ends at once and a line with nothing in it are both refused.
    for (const std::string input : {"", "\n"}) {
        const auto r = RunPasswordHash(input);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(PasswordHashCommand, IsInTheHelp) {
    EXPECT_NE(HelpText().find("qor --passwort-hash"), std::string::npos);
}

} // namespace
