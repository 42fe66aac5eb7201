/*
 * Checks that a password hash is picked out of configuration text and that the right file is read
 * for it. One table feeds text straight to the parser. The remaining tests go through the
 * environment variable, which a guard object sets and restores, so they change the state of the
 * whole process while they run. Files lie in a temporary folder of the test's own.
 */
#include "SettingsFiles.h"
#include "settings/UFallbackPassword.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Found by the test framework through the cases' namespace.
using qor::test::PrintTo;

// Nothing is verified against this text, so only its form counts: a plain word in its place is
// refused by the parser.
const std::string kHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2E$aGFzaGhhc2hoYXNoaGFzaGhhc2g";

struct TConfigCase {
    const char* name;
    std::string text;
    std::optional<std::string> expected;
};

class FallbackConfig : public ::testing::TestWithParam<TConfigCase> {};

TEST_P(FallbackConfig, Parses) {
    EXPECT_EQ(ParseFallbackPassword(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fallback, FallbackConfig,
    ::testing::Values(TConfigCase{"Plain", "FallbackPassword=" + kHash, kHash},
                      TConfigCase{"CommentsBlanksAndOtherKeys",
                                  "# Schule\n\n  Sprache = de\r\n  FallbackPassword  =  " + kHash + "  \r\n",
                                  kHash},
                      TConfigCase{"CommentedOut", "# FallbackPassword = " + kHash + "\n", std::nullopt},
                      TConfigCase{"PlainTextIsRefused", "FallbackPassword = Notfall\n", std::nullopt},
                      TConfigCase{"KeyCaseMatters", "fallbackpassword = " + kHash + "\n", std::nullopt},
                      TConfigCase{"Empty", "", std::nullopt}),
    qor::test::CaseName<TConfigCase>);

// Sets QOR_CONFIG for one test and puts the old value back.
class ConfigVariable {
public:
    // The old value is copied before setenv, because the text getenv points to may be changed by
    // it.
    explicit ConfigVariable(const std::string& value) {
        if (const char* old = std::getenv(kConfigEnvironmentVariable)) Old = old;
        setenv(kConfigEnvironmentVariable, value.c_str(), 1);
    }
    // An unset variable differs from an empty one, so without an old value it is removed again.
    ~ConfigVariable() {
        if (Old)
            setenv(kConfigEnvironmentVariable, Old->c_str(), 1);
        else
            unsetenv(kConfigEnvironmentVariable);
    }

private:
    std::optional<std::string> Old;
};

TEST(Fallback, ReadsTheFileTheVariableNames) {
    TTempDir dir;
    const std::string path = dir.File("qor.conf");
    WriteFile(path, "FallbackPassword = " + kHash + "\n");
    ConfigVariable variable(path);
    EXPECT_EQ(ConfigFilePath(), path);
    EXPECT_EQ(ReadFallbackPassword(), kHash);
}

TEST(Fallback, NoFileMeansNone) {
    TTempDir dir;
    ConfigVariable variable(dir.File("missing.conf"));
    EXPECT_EQ(ReadFallbackPassword(), std::nullopt);
}

TEST(Fallback, SystemFileWithoutTheVariable) {
    ConfigVariable variable("");
    EXPECT_EQ(ConfigFilePath(), "/etc/qor/qor.conf");
}

} // namespace
