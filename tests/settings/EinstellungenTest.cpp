/*
 * Tests how the settings file is loaded, locked with a password and saved again. Most tests write
 * a small file into a temporary folder, load it into a TEinstellungen and compare the fields and
 * the lock; others save and read the raw text back. Loading and saving also pass the attribute
 * rule on to a run option shared by the whole process, and one test changes the current directory,
 * so such state has to be set or restored by the test that touches it.
 */
#include "SettingsFiles.h"
#include "base/URunOptions.h"
#include "settings/UEinstellungen.h"
#include "settings/UPasswordHash.h"
#include "settings/Uencrypt.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <vector>

using namespace qor;
using namespace qor::test;

namespace {

// Found by the test framework through the cases' namespace.
using qor::test::PrintTo;

// Hashing is slow, so each hash is made once and only by the tests that need it.
const std::string& PasswordHash() {
    // A static local is initialised on the first call only. value() throws if hashing gave no
    // result, so the test fails here and not later with an empty hash.
    static const std::string hash = HashPassword("Geheim").value();
    return hash;
}

const std::string& FallbackHash() {
    static const std::string hash = HashPassword("Notfall").value();
    return hash;
}

// Hash-shaped, for tests that only need a lock and never verify.
const std::string kShapeOfAHash =
    "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2E$aGFzaGhhc2hoYXNoaGFzaGhhc2g";

// Does no escaping, so the value must not contain a closing bracket.
std::string PassEntry(const std::string& value) {
    return "[pass][" + value + "]";
}

// The entries that follow the password in a complete file. The blank after 12 belongs to the
// format, as the saved text checked further down shows.
const std::string kRest = "[KeineZuweisungZuAttributen] false [Arbeitsverzeichnis][][Schriftgroesse] 12 ";

// What the file holds in place of qor.set; kMissing leaves it out, kUnreadable makes it a folder.
const std::string kMissing = "<missing>";
// A folder at that path exists but cannot be read as a file, which works without changing access
// rights.
const std::string kUnreadable = "<unreadable>";

// Both markers are compared as plain text and never written. For kMissing nothing happens, so the
// path stays free.
void PlaceSettingsFile(const std::string& path, const std::string& content) {
    if (content == kUnreadable)
        std::filesystem::create_directory(path);
    else if (content != kMissing)
        WriteFile(path, content);
}

// file is a function because the table is built when the tests are registered. Calling it only
// when a case runs keeps the slow hashing out of runs that skip that case.
struct TLockCase {
    const char* name;
    std::function<std::string()> file;
    bool withFallback;
    bool locked;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
};

class LockState : public ::testing::TestWithParam<TLockCase> {};

TEST_P(LockState, AfterLoading) {
    const TLockCase& c = GetParam();
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    PlaceSettingsFile(path, c.file());
    // The fallback hash is likewise requested only if the case wants one.
    TEinstellungen settings(c.withFallback ? std::optional(FallbackHash()) : std::nullopt, path);
    settings.EinstellungenLaden();
    EXPECT_EQ(settings.IsLocked(), c.locked);
    for (const auto& entered : c.accepted)
        EXPECT_TRUE(settings.CheckPassword(entered)) << entered;
    for (const auto& entered : c.refused)
        EXPECT_FALSE(settings.CheckPassword(entered)) << entered;
}

// A missing file and an enciphered "Keins" unlock even with a fallback. A file that is there but
// yields no password locks if a fallback exists, and the fallback then opens it. The fallback also
// works next to a password from the file. Letter case and trailing blanks count: for "Alt" both
// "alt" and "Alt " are refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, LockState,
    ::testing::Values(
        TLockCase{"MissingFileUnlocksDespiteFallback", [] { return kMissing; }, true, false, {}, {}},
        TLockCase{"NoPassEntryLocksWithFallback",
                  [] { return std::string("[Schriftgroesse] 14 "); },
                  true,
                  true,
                  {"Notfall"},
                  {"", "Geheim", "notfall"}},
        TLockCase{"NoPassEntryWithoutFallbackUnlocks",
                  [] { return std::string("[Schriftgroesse] 14 "); },
                  false,
                  false,
                  {},
                  {}},
        TLockCase{"EmptyPassEntryLocksWithFallback",
                  [] { return PassEntry("") + kRest; },
                  true,
                  true,
                  {"Notfall"},
                  {"Geheim"}},
        TLockCase{"EmptyFileLocksWithFallback", [] { return std::string(); }, true, true, {"Notfall"}, {}},
        TLockCase{"UnreadableFileLocksWithFallback", [] { return kUnreadable; }, true, true, {"Notfall"}, {}},
        TLockCase{"KeinsUnlocks", [] { return PassEntry(Encipher("Keins")) + kRest; }, true, false, {}, {}},
        // An older file holds the password itself, enciphered; it still opens the dialog.
        TLockCase{"EncipheredPassword",
                  [] { return PassEntry(Encipher("Alt")) + kRest; },
                  true,
                  true,
                  {"Alt", "Notfall"},
                  {"alt", "Alt ", ""}},
        TLockCase{"HashedPassword",
                  [] { return PassEntry(PasswordHash()) + kRest; },
                  true,
                  true,
                  {"Geheim", "Notfall"},
                  {"geheim", ""}},
        TLockCase{"HashedPasswordWithoutFallback",
                  [] { return PassEntry(PasswordHash()) + kRest; },
                  false,
                  true,
                  {"Geheim"},
                  {"Notfall"}}),
    qor::test::CaseName<TLockCase>);

struct TSizeCase {
    const char* name;
    std::string file;
    std::int32_t size;
};

class FontSize : public ::testing::TestWithParam<TSizeCase> {};

// Raised to 10 at least; the spinner's upper limit of 30 does not apply to the file, only a size no
// screen could show one line of.
TEST_P(FontSize, IsLoadedWithItsLowerBound) {
    TTempDir dir;
    const std::string path = dir.SettingsFile(GetParam().file);
    TEinstellungen settings(std::nullopt, path);
    // Loading succeeds even for the empty file of the Missing case; absent or unusable entries
    // fall back to their defaults and are not reported as errors.
    EXPECT_TRUE(settings.EinstellungenLaden());
    EXPECT_EQ(settings.Schriftgroesse, GetParam().size);
}

// 5, -3 and a lone minus all end at 10, while 40 and 400 pass unchanged. 2147483647 is cut to
// 1000.
INSTANTIATE_TEST_SUITE_P(
    Settings, FontSize,
    ::testing::Values(TSizeCase{"Above30", "[Schriftgroesse] 40 ", 40},
                      TSizeCase{"Below10", "[Schriftgroesse] 5 ", 10},
                      TSizeCase{"Negative", "[Schriftgroesse] -3 ", 10}, TSizeCase{"Missing", "", 10},
                      TSizeCase{"MinusWithoutDigit", "[Schriftgroesse] - ", 10},
                      TSizeCase{"Large", "[Schriftgroesse] 400 ", 400},
                      TSizeCase{"BeyondAnyScreen", "[Schriftgroesse] 2147483647 ", 1000}),
    qor::test::CaseName<TSizeCase>);

TEST(Settings, MissingFileChangesNothingButThePassword) {
    TTempDir dir;
    TEinstellungen settings(std::nullopt, dir.File("qor.set"));
    settings.Schriftgroesse = 17;
    settings.Arbeitsverzeichnis = "/home/schule";
    settings.KeineZuweisungZuAttributen = true;
    // Sets a lock first, so that the unlocked state after loading is an effect of the missing
    // file. The other fields hold values unlike their defaults for the same kind of reason: a
    // reset would show.
    settings.ApplyPasswordEntry("Alt");
    EXPECT_FALSE(settings.EinstellungenLaden());
    EXPECT_FALSE(settings.IsLocked());
    EXPECT_EQ(settings.Schriftgroesse, 17);
    EXPECT_EQ(settings.Arbeitsverzeichnis, "/home/schule");
    EXPECT_TRUE(settings.KeineZuweisungZuAttributen);
}

TEST(Settings, FieldsSurviveSavingAndLoading) {
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    TEinstellungen saved(std::nullopt, path);
    saved.KeineZuweisungZuAttributen = true;
    saved.Arbeitsverzeichnis = R"(C:\Daten\Klasse 7)";
    saved.Schriftgroesse = 24;
    ASSERT_TRUE(saved.EinstellungenSpeichern());
    // Fixes the exact text, including the order of entries and the trailing blank. Backslashes are
    // doubled in the file and must come back single after loading. With no password set, "Keins"
    // is written in enciphered form.
    EXPECT_EQ(ReadFile(path),
              PassEntry(Encipher("Keins")) +
                  R"([KeineZuweisungZuAttributen] true [Arbeitsverzeichnis][C:\\Daten\\Klasse 7])"
                  "[Schriftgroesse] 24 ");
    TEinstellungen loaded(std::nullopt, path);
    ASSERT_TRUE(loaded.EinstellungenLaden());
    EXPECT_FALSE(loaded.IsLocked());
    EXPECT_TRUE(loaded.KeineZuweisungZuAttributen);
    EXPECT_EQ(loaded.Arbeitsverzeichnis, saved.Arbeitsverzeichnis);
    EXPECT_EQ(loaded.Schriftgroesse, 24);
}

TEST(Settings, AttributeRuleReachesTheRunOptionsOnLoadAndSave) {
    TTempDir dir;
    const std::string path = dir.SettingsFile("[pass][][KeineZuweisungZuAttributen] true ");
    TEinstellungen settings(std::nullopt, path);
    // The option outlives a single test and may still be on from an earlier load, so it is cleared
    // to make the change by this load visible.
    SetKeineZuweisungZuAttributen(false);
    settings.EinstellungenLaden();
    EXPECT_TRUE(KeineZuweisungZuAttributen());
    settings.KeineZuweisungZuAttributen = false;
    // Saving alone must pass the changed rule on, with no reload in between.
    settings.EinstellungenSpeichern();
    EXPECT_FALSE(KeineZuweisungZuAttributen());
}

// An edited password field: another text replaces the password, an empty field or "Keins" removes it
// for good.
TEST(Settings, PasswordEntryOfTheDialog) {
    TTempDir dir;
    const std::string path = dir.SettingsFile(PassEntry(Encipher("Alt")) + kRest);
    TEinstellungen settings(std::nullopt, path);
    settings.EinstellungenLaden();
    settings.ApplyPasswordEntry("Neu");
    EXPECT_TRUE(settings.CheckPassword("Neu"));
    // The new text replaces the loaded password at once, before anything is saved.
    EXPECT_FALSE(settings.CheckPassword("Alt"));
    settings.ApplyPasswordEntry("");
    EXPECT_FALSE(settings.IsLocked());
    // Sets a lock again, since the empty entry has just removed it and "Keins" would otherwise
    // have nothing to remove.
    settings.ApplyPasswordEntry("Neu");
    settings.ApplyPasswordEntry("Keins");
    EXPECT_FALSE(settings.IsLocked());
    ASSERT_TRUE(settings.EinstellungenSpeichern());
    EXPECT_EQ(ReadFile(path).substr(0, PassEntry(Encipher("Keins")).size()), PassEntry(Encipher("Keins")));
    // A second object reads the file afresh, which shows that the removal was stored and did not
    // just happen in memory.
    TEinstellungen restarted(std::nullopt, path);
    restarted.EinstellungenLaden();
    EXPECT_FALSE(restarted.IsLocked());
}

// Whether typed into the dialog or taken over from an older file, a password is written as a hash only.
struct TSecretCase {
    const char* name;
    bool fromOlderFile;
};

class StoredPassword : public ::testing::TestWithParam<TSecretCase> {};

TEST_P(StoredPassword, IsNotRecoverableFromTheFile) {
    const std::string secret = "Zugang42";
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    TEinstellungen settings(std::nullopt, path);
    // The older-file case loads the enciphered password and saves without touching it, so the
    // change to a hash has to happen between loading and saving. The other case never has a file
    // before the save.
    if (GetParam().fromOlderFile) {
        WriteFile(path, PassEntry(Encipher(secret)) + kRest);
        ASSERT_TRUE(settings.EinstellungenLaden());
    } else {
        settings.ApplyPasswordEntry(secret);
    }
    ASSERT_TRUE(settings.EinstellungenSpeichern());

    const std::string file = ReadFile(path);
    std::string hexOfSecret;
    // Writes two hex digits for each byte, high half first: Z is 0x5a and becomes "5a".
    for (const unsigned char c : secret) {
        hexOfSecret += "0123456789abcdef"[c >> 4];
        hexOfSecret += "0123456789abcdef"[c & 15];
    }
    // Looks for the password as plain text, enciphered and as hex digits anywhere in the file.
    for (const std::string& form : {secret, Encipher(secret), hexOfSecret})
        EXPECT_EQ(file.find(form), std::string::npos) << form;
    std::smatch m;
    // Walks through the text of each pair of brackets and deciphers it, in case the password is
    // stored in a form the plain search above does not match. The suffix is turned into a new
    // string before it replaces rest, which the match still points into.
    for (std::string rest = file; std::regex_search(rest, m, std::regex(R"(\[([^\]]*)\])"));
         rest = m.suffix())
        EXPECT_EQ(Decipher(m[1]).find(secret), std::string::npos) << m[1];

    // Searches file again because the loop ended on a failed match. The password entry must come
    // first in the file, and m stays usable since file lives to the end of the test.
    ASSERT_TRUE(std::regex_search(file, m, std::regex(R"(^\[pass\]\[([^\]]*)\])")));
    EXPECT_TRUE(IsPasswordHash(m[1].str()));
    TEinstellungen restarted(std::nullopt, path);
    restarted.EinstellungenLaden();
    // The hash must still verify after a restart, and a password that differs in its last digit
    // must not.
    EXPECT_TRUE(restarted.CheckPassword(secret));
    EXPECT_FALSE(restarted.CheckPassword("Zugang43"));
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredPassword,
                         ::testing::Values(TSecretCase{"TypedIn", false}, TSecretCase{"FromOlderFile", true}),
                         qor::test::CaseName<TSecretCase>);

// A file cut anywhere loads without failing: each entry is either whole or at its default.
TEST(Settings, TruncatedFileGivesWholeEntriesOrDefaults) {
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    const std::string full = PassEntry(kShapeOfAHash) + R"([KeineZuweisungZuAttributen] true )" +
                             R"([Arbeitsverzeichnis][C:\\Daten])" + "[Schriftgroesse] 30 ";
    // Gives the length from which a value counts as complete. The search runs from the end, so the
    // last occurrence is used.
    const auto endOf = [&](const std::string& valueText) { return full.rfind(valueText) + valueText.size(); };
    // The password and the folder need their closing bracket to count. The rule and the size are
    // complete with their last character, even without the blank after it.
    const std::size_t passEnd = endOf(kShapeOfAHash + "]");
    const std::size_t ruleEnd = endOf("true");
    const std::size_t folderEnd = endOf(R"(Daten])");
    const std::size_t sizeEnd = endOf("30");
    // Starts with an empty file and ends with the full text. No fallback is given, so a cut
    // password entry leaves the settings unlocked.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        WriteFile(path, full.substr(0, length));
        TEinstellungen settings(std::nullopt, path);
        ASSERT_TRUE(settings.EinstellungenLaden());
        EXPECT_EQ(settings.IsLocked(), length >= passEnd) << length;
        EXPECT_EQ(settings.KeineZuweisungZuAttributen, length >= ruleEnd) << length;
        EXPECT_EQ(settings.Arbeitsverzeichnis, length >= folderEnd ? R"(C:\Daten)" : "") << length;
        // A cut after the 3 of 30 reads as size 3, which the lower bound lifts to 10, the same as
        // the default.
        EXPECT_EQ(settings.Schriftgroesse, length >= sizeEnd ? 30 : 10) << length;
    }
}

TEST(Settings, FailedSaveLeavesTheOldFile) {
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    const std::string old = PassEntry(kShapeOfAHash) + kRest;
    WriteFile(path, old);
    // A folder under the temporary name keeps the save from creating its temporary file there, so
    // saving must fail before the real file is touched.
    std::filesystem::create_directory(TLoadSave::TemporaryName(path));
    TEinstellungen settings(std::nullopt, path);
    // Gives the save something different to write, so an overwritten file would not match the old
    // text.
    settings.ApplyPasswordEntry("Keins");
    EXPECT_FALSE(settings.EinstellungenSpeichern());
    EXPECT_EQ(ReadFile(path), old);
}

TEST(Settings, FileIsQorSetInTheWorkingDirectory) {
    TTempDir dir;
    // The current directory belongs to the whole process, so it is restored before the checks and
    // before dir goes away. The settings object is both created and saved inside the folder,
    // because its default path has no folder of its own.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path);
    TEinstellungen settings;
    settings.Schriftgroesse = 11;
    const bool saved = settings.EinstellungenSpeichern();
    std::filesystem::current_path(before);
    EXPECT_TRUE(saved);
    EXPECT_NE(ReadFile(dir.File("qor.set")).find("[Schriftgroesse] 11 "), std::string::npos);
}

} // namespace
