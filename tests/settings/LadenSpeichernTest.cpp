/*
 * Checks the reading and writing of the settings file, a row of bracketed keys with their values.
 * Reading is driven by the order of requests: a key that does not match the request stays waiting
 * for a later one, and the caller gets its own default. Writing must leave the target alone until
 * Close succeeds, with a temporary file standing in until then. The reading tables open prepared
 * files through one fixture, while the writing tests look at the files left on disk or read them
 * back.
 */
#include "settings/LadenSpeichern.h"

#include "SettingsFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Found by the test framework through the cases' namespace.
using qor::test::PrintTo;

// The four entries in their order, read with defaults that differ from every value the cases write.
struct TEntries {
    std::string pass;
    bool attributes;
    std::string folder;
    std::int32_t size;
    bool operator==(const TEntries&) const = default;
};

const TEntries kDefaults{"<none>", true, "<none>", 77};

void PrintTo(const TEntries& e, std::ostream* os) {
    *os << "{" << e.pass << ", " << e.attributes << ", " << e.folder << ", " << e.size << "}";
}

// The calls must stay in the file's order, since a key is kept until it is asked for and hides all
// that follows. With "[Arbeitsverzeichnis][D][pass][p][Schriftgroesse] 14 " the first two requests
// get defaults, the third takes D, and then pass waits in front, so the fourth gives 77 instead of
// 14.
TEntries ReadEntries(TLoadSave& store) {
    TEntries e;
    e.pass = store.ReadKeyString("pass", kDefaults.pass);
    e.attributes = store.ReadKeyBoolean("KeineZuweisungZuAttributen", kDefaults.attributes);
    e.folder = store.ReadKeyString("Arbeitsverzeichnis", kDefaults.folder);
    e.size = store.ReadKeyInteger("Schriftgroesse", kDefaults.size);
    return e;
}

// A qor.set holding content, open for reading.
class TFixture {
public:
    explicit TFixture(const std::string& content) : Path(Dir.SettingsFile(content)) {
        // OpenRead gives true when it fails, as OpenWrite and Close do, so the sense is turned
        // round here.
        Opened = !Store.OpenRead(Path);
    }

    // The order of these members matters: Path is built from Dir, and since members are destroyed
    // in reverse, Store is gone before the folder is removed.
    TTempDir Dir;
    std::string Path;
    TLoadSave Store;
    bool Opened;
};

struct TReadCase {
    const char* name;
    std::string file;
    TEntries expected;
};

class ReadFileCase : public ::testing::TestWithParam<TReadCase> {};

TEST_P(ReadFileCase, GivesTheEntriesOrTheirDefaults) {
    TFixture f(GetParam().file);
    ASSERT_TRUE(f.Opened);
    EXPECT_EQ(ReadEntries(f.Store), GetParam().expected);
    EXPECT_FALSE(f.Store.Close());
}

// Strings stand in brackets with each backslash doubled, while the boolean and the number stand
// bare between blanks. The literal is raw, so the folder has two backslashes in the file and reads
// back with one.
const std::string kFull =
    R"([pass][x][KeineZuweisungZuAttributen] false [Arbeitsverzeichnis][C:\\Daten][Schriftgroesse] 14 )";

// A key that no request names, such as Farbe, is never taken and so blocks the rest of the file;
// behind the last request it does no harm.
INSTANTIATE_TEST_SUITE_P(
    LoadSave, ReadFileCase,
    ::testing::Values(
        TReadCase{"AllEntries", kFull, {"x", false, R"(C:\Daten)", 14}},
        TReadCase{"OnlyTheFontSize", "[Schriftgroesse] 14 ", {"<none>", true, "<none>", 14}},
        TReadCase{"EmptyFile", "", kDefaults},
        // An unescaped "]" ends the folder early; the rest no longer parses as the next key.
        TReadCase{"FolderWithBackslashAndBracket",
                  R"([pass][x][KeineZuweisungZuAttributen] false [Arbeitsverzeichnis][C:\\Daten\\\[alt]])"
                  R"([Schriftgroesse] 14 )",
                  {"x", false, R"(C:\Daten\[alt)", 77}},
        TReadCase{
            "CapitalTrueReadsAsFalse", "[KeineZuweisungZuAttributen] True ", {"<none>", false, "<none>", 77}},
        // The folder comes before its turn: it is still claimed at its turn, but nothing after it.
        TReadCase{"KeysOutOfOrder",
                  "[Arbeitsverzeichnis][D][pass][p][Schriftgroesse] 14 ",
                  {"<none>", true, "D", 77}},
        TReadCase{"UnknownKeyHidesTheRest", "[Farbe][rot][pass][p][Schriftgroesse] 14 ", kDefaults},
        TReadCase{
            "LaterEntriesIgnored", kFull + "[Extra][y][Schriftgroesse] 20 ", {"x", false, R"(C:\Daten)", 14}},
        TReadCase{
            "LineBreaksSeparate", "\r\n[pass]\r\n[x]\n[Schriftgroesse]\n-12\r\n", {"x", true, "<none>", -12}},
        // A tab is no separator: it stands where the "[" should, so the value reads as empty.
        TReadCase{"TabBeforeValue", "[pass]\t[x]", {"", true, "<none>", 77}},
        TReadCase{
            "NumberFoundBehindOtherCharacters", "[Schriftgroesse]x=12y", {"<none>", true, "<none>", 12}},
        TReadCase{"NumberAtTheEndOfTheFile", "[Schriftgroesse] 14", {"<none>", true, "<none>", 14}},
        TReadCase{"FileEndsAfterAKey", "[pass][x][KeineZuweisungZuAttributen]", {"x", true, "<none>", 77}},
        TReadCase{"FileEndsInsideAString",
                  "[pass][x][KeineZuweisungZuAttributen] false [Arbeitsverzeichnis][C:",
                  {"x", false, "<none>", 77}},
        TReadCase{"FileEndsAfterABackslash", R"([pass][x\)", kDefaults},
        // The "]" left over after an escaped one reads as an empty key, which uses up one request.
        TReadCase{"EscapedClosingBracketEndsTheString",
                  R"([pass][a\]][Schriftgroesse] 3 )",
                  {"a]", true, "<none>", 3}}),
    qor::test::CaseName<TReadCase>);

struct TFailureCase {
    const char* name;
    std::string file;
};

class ConversionFailure : public ::testing::TestWithParam<TFailureCase> {};

// A bad entry gives its default and so does every entry after it, though they are readable.
TEST_P(ConversionFailure, GivesDefaultsFromThereOn) {
    TFixture f(GetParam().file);
    ASSERT_TRUE(f.Opened);
    EXPECT_EQ(f.Store.ReadKeyString("a", "def"), "text");
    EXPECT_EQ(f.Store.ReadKeyInteger("n", 7), 7);
    // Where [s][text] is present, "def" shows that the error sticks and not that the entry is
    // missing.
    EXPECT_EQ(f.Store.ReadKeyString("s", "def"), "def");
}

INSTANTIATE_TEST_SUITE_P(LoadSave, ConversionFailure,
                         ::testing::Values(TFailureCase{"MinusWithoutDigit", "[a][text][n] -x [s][text]"},
                                           TFailureCase{"MinusAtTheEnd", "[a][text][n] -"},
                                           TFailureCase{"MoreThan32Bits",
                                                        "[a][text][n] 2147483648 [s][text]"}),
                         qor::test::CaseName<TFailureCase>);

// The lower limit has no positive counterpart in 32 bits, so it would be lost if its digits were
// converted first and negated afterwards in that width.
TEST(LoadSave, Int32LimitsReadBack) {
    TFixture f("[min] -2147483648 [max] 2147483647 ");
    ASSERT_TRUE(f.Opened);
    EXPECT_EQ(f.Store.ReadKeyInteger("min", 0), INT32_MIN);
    EXPECT_EQ(f.Store.ReadKeyInteger("max", 0), INT32_MAX);
}

TEST(LoadSave, UnreadableFileGivesDefaults) {
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    std::filesystem::create_directory(path); // opens, but every read fails
    TLoadSave store;
    // The open itself succeeds, so the failure can only show in the reads, which answer with the
    // defaults.
    ASSERT_FALSE(store.OpenRead(path));
    EXPECT_EQ(ReadEntries(store), kDefaults);
}

TEST(LoadSave, OpenFailsForMissingFileAndEmptyName) {
    TTempDir dir;
    TLoadSave store;
    EXPECT_TRUE(store.OpenRead(dir.File("missing.set")));
    EXPECT_TRUE(store.OpenRead(""));
    EXPECT_TRUE(store.OpenWrite(""));
    EXPECT_EQ(store.ReadKeyInteger("Schriftgroesse", 5), 5);
}

TEST(LoadSave, WritesTheItemEncodingsOnOneLine) {
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    TLoadSave store;
    ASSERT_FALSE(store.OpenWrite(path));
    store.WriteKeyString("pass", R"(a[b\c)");
    store.WriteKeyBoolean("KeineZuweisungZuAttributen", true);
    store.WriteKeyBoolean("Aus", false);
    store.WriteKeyInteger("Schriftgroesse", -3);
    ASSERT_FALSE(store.Close());
    // Each bare value is followed by a blank, even at the end of the file, and the string's "["
    // and "\" each gain a backslash.
    EXPECT_EQ(ReadFile(path),
              R"([pass][a\[b\\c][KeineZuweisungZuAttributen] true [Aus] false [Schriftgroesse] -3 )");
    EXPECT_FALSE(std::filesystem::exists(TLoadSave::TemporaryName(path)));
}

TEST(LoadSave, WrittenValuesReadBack) {
    TTempDir dir;
    const std::string path = dir.File("qor.set");
    // The zero byte is added as a single char because a string made from a literal stops at the
    // first zero. 0xFF never occurs in valid UTF-8, so the bytes must pass through unchanged.
    const std::string awkward = std::string("x\\[y \r\n\t") + char(0) + char(0xFF) + "z";
    TLoadSave store;
    ASSERT_FALSE(store.OpenWrite(path));
    store.WriteKeyString("pass", awkward);
    store.WriteKeyBoolean("KeineZuweisungZuAttributen", false);
    store.WriteKeyString("Arbeitsverzeichnis", "");
    store.WriteKeyInteger("Schriftgroesse", INT32_MIN);
    ASSERT_FALSE(store.Close());
    ASSERT_FALSE(store.OpenRead(path));
    EXPECT_EQ(ReadEntries(store), (TEntries{awkward, false, "", INT32_MIN}));
}

// Each way a write can fail must leave the file that was there before.
enum class TWriteFault { FolderMissing, TemporaryIsADirectory, TargetIsADirectory };

class WriteFailure : public ::testing::TestWithParam<TWriteFault> {};

TEST_P(WriteFailure, LeavesTheOldFile) {
    TTempDir dir;
    std::string path = dir.File("qor.set");
    const std::string old = "[Schriftgroesse] 12 ";
    switch (GetParam()) {
    case TWriteFault::FolderMissing: path = dir.File("missing/qor.set"); break;
    // A folder that already has the temporary file's name stops the writer from creating that
    // file.
    case TWriteFault::TemporaryIsADirectory:
        WriteFile(path, old);
        std::filesystem::create_directory(TLoadSave::TemporaryName(path));
        break;
    case TWriteFault::TargetIsADirectory: std::filesystem::create_directory(path); break;
    }
    TLoadSave store;
    // A fault may show at OpenWrite or not before Close; either counts, and writing is tried only
    // after a successful open.
    bool failed = store.OpenWrite(path);
    if (!failed) {
        store.WriteKeyInteger("Schriftgroesse", 20);
        failed = store.Close();
    }
    EXPECT_TRUE(failed);
    switch (GetParam()) {
    case TWriteFault::FolderMissing: EXPECT_FALSE(std::filesystem::exists(dir.File("missing"))); break;
    case TWriteFault::TemporaryIsADirectory: EXPECT_EQ(ReadFile(path), old); break;
    case TWriteFault::TargetIsADirectory:
        EXPECT_TRUE(std::filesystem::is_directory(path));
        // The temporary file must not be left behind when the target cannot be replaced.
        EXPECT_FALSE(std::filesystem::exists(TLoadSave::TemporaryName(path)));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(LoadSave, WriteFailure,
                         ::testing::Values(TWriteFault::FolderMissing, TWriteFault::TemporaryIsADirectory,
                                           TWriteFault::TargetIsADirectory));

TEST(LoadSave, UnfinishedWriteIsAbandoned) {
    TTempDir dir;
    const std::string path = dir.SettingsFile("[Schriftgroesse] 12 ");
    {
        // The store goes out of scope without Close, so its destructor has to drop the temporary
        // file and leave the target as it was.
        TLoadSave store;
        ASSERT_FALSE(store.OpenWrite(path));
        store.WriteKeyInteger("Schriftgroesse", 20);
    }
    EXPECT_EQ(ReadFile(path), "[Schriftgroesse] 12 ");
    EXPECT_FALSE(std::filesystem::exists(TLoadSave::TemporaryName(path)));
}

} // namespace
