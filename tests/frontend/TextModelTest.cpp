/*
 * Checks how program text moves between files and TTextModel, and which state survives when a step
 * is refused or fails. Two plain functions split and join the bytes, the model's load and save are
 * tested on real files, and the last tests use a model in memory. The file tests share a fixture
 * with a fresh folder, a model and hooks that count replacements and answer the discard question.
 * A derived fixture starts with changed text and checks that a failed save leaves the old file and
 * the modified flag alone.
 */
#include "base/UCriticalSections.h"
#include "frontend/UTextModel.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <thread>

using namespace qor;
namespace fs = std::filesystem;

namespace {

// CR LF counts as one break, while LF CR counts as two, so "a\n\rb" has an empty line in the
// middle. A break at the end closes the last line and starts no new one: "\r\n" is one empty line,
// and no bytes at all give no line. A NUL ends the text, and whatever follows it is dropped. The
// strings with a NUL need an explicit length, since construction from a plain literal would stop
// there.
TEST(ProgramText, SplitsAtEveryKindOfLineBreak) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"", {}},
        {"\r\n", {""}},
        {std::string("a\0b\r\nc", 6), {"a"}},
        {std::string("x\r\n\0\r\ny", 6), {"x"}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(SplitProgramText(bytes), lines) << bytes;
}

// The header gets a line of its own even when no program lines follow, and the last line is closed
// with CR LF as well.
TEST(ProgramText, JoinWritesCrLfAfterEveryLine) {
    EXPECT_EQ(JoinProgramText("// H", {"a", "", "b"}), "// H\r\na\r\n\r\nb\r\n");
    EXPECT_EQ(JoinProgramText("// H", {}), "// H\r\n");
}

std::vector<std::string> TextOf(const TTextModel& model) {
    std::vector<std::string> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

class TextModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("qor-textmodel-" + std::to_string(random()));
        fs::create_directories(folder);
        // The hooks capture this, so they write straight into the fields below. Because asked is
        // set only inside the discard hook, an empty asked proves that the question was never put.
        model.SetTextReplacedHook([this] { ++replaced; });
        model.SetDiscardHook([this](std::string_view question) {
            asked = std::string(question);
            return answer;
        });
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file is closed before a test uses the path. Binary mode keeps CR and LF exactly
        // as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A model holding text the user has changed.
    void EditSomething() {
        model.Add("alt");
        // LineInfo creates the record on first use, whereas ExistingLineInfo gives nullptr for a
        // line without one. The breakpoint therefore shows later whether the record survived.
        model.LineInfo(0).Breakpoint = true;
        // Add alone does not mark the text as changed, so the flag has to be set by hand.
        model.SetModified(true);
    }

    fs::path folder;
    TTextModel model;
    int replaced = 0;
    std::string asked;
    // The reply the discard hook gives: true lets the text be replaced, false cancels the load.
    bool answer = true;
};

TEST_F(TextModelFiles, LoadReturnsTheHeaderAndKeepsTheProgramLines) {
    const std::string header = "// QOR 1.5 - Programm";
    const auto path = Write("a.qor", header + "\r\nvar i: Integer;\r\ni := 1\r\n");
    const TLoadResult result = model.LoadFromFile(path);
    EXPECT_TRUE(result.Loaded);
    EXPECT_EQ(result.Header, header);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"var i: Integer;", "i := 1"}));
    EXPECT_EQ(model.ExistingLineInfo(0), nullptr);
    EXPECT_EQ(replaced, 1);
}

// The first line is taken as the header whatever it holds, so "x := 1" ends up in Header and is no
// longer part of the program.
TEST_F(TextModelFiles, LoadDropsTheFirstLineEvenWithoutHeader) {
    const TLoadResult result = model.LoadFromFile(Write("b.qor", "x := 1\ny := 2"));
    EXPECT_TRUE(result.Loaded);
    EXPECT_EQ(result.Header, "x := 1");
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"y := 2"}));
}

// A usual text editor saves UTF-8: such a file is read as UTF-8 and held in code page 1252, and what
// 1252 cannot hold becomes "?" with a notice. Anything else is read byte for byte, as before.
TEST_F(TextModelFiles, LoadReadsAUtf8FileAsUtf8) {
    struct TCase {
        std::string bytes;    // the program line in the file
        std::string expected; // the line in code page 1252
        std::string notice;
        bool byteOrderMark = false;
    };
    const TCase cases[] = {
        {"f\xC3\xBCr k", "f\xFCr k", ""},                            // valid UTF-8 with an umlaut
        {"x := 1", "x := 1", "", true},                                 // the byte-order mark alone
        {"s := '\xE2\x82\xAC'", "s := '\x80'", ""},                    // the euro sign, 1252's 0x80
        {"f\xFCr k", "f\xFCr k", ""},                                   // 1252 already: not valid UTF-8
        {"x := 1", "x := 1", ""},                                       // ASCII reads alike
        {"\xC3\xBC \xFC", "\xC3\xBC \xFC", ""},                          // not valid UTF-8 as a whole
        {"\xC0\xBC", "\xC0\xBC", ""},                                    // an overlong form is no UTF-8
        {"s := '\xE6\xBC\xA2'", "s := '?'",
         "Die Datei ist in UTF-8 geschrieben; 1 Zeichen, das QOR nicht darstellen kann, wurde durch \"?\" ersetzt."},
        {"s := '\xE6\xBC\xA2\xF0\x9F\x98\x80'", "s := '?" "?'",
         "Die Datei ist in UTF-8 geschrieben; 2 Zeichen, die QOR nicht darstellen kann, wurden durch \"?\" "
         "ersetzt."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The mark stands before the header, and the header is expected back without it. The
        // header itself is plain ASCII, so the program line of each case decides how the file is
        // read.
        const std::string file = (c.byteOrderMark ? "\xEF\xBB\xBF" : "") + std::string("// QOR 1.5 - Programm\r\n");
        const TLoadResult result = model.LoadFromFile(Write("u.qor", file + c.bytes + "\r\n"));
        EXPECT_TRUE(result.Loaded);
        EXPECT_EQ(result.Header, "// QOR 1.5 - Programm");
        EXPECT_EQ(TextOf(model), (std::vector<std::string>{c.expected}));
        EXPECT_EQ(result.Notice, c.notice);
    }
}

// Even a file of zero bytes loads successfully. The model then holds one empty line rather than
// none, although splitting empty text yields no lines.
TEST_F(TextModelFiles, FileWithoutProgramLinesLeavesOneEmptyLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"// QOR 1.5 - Programm", "// QOR 1.5 - Programm"},
        {"// QOR 1.5 - Programm\r\n", "// QOR 1.5 - Programm"},
    };
    for (const auto& [bytes, header] : cases) {
        const TLoadResult result = model.LoadFromFile(Write("c.qor", bytes));
        EXPECT_TRUE(result.Loaded);
        EXPECT_EQ(result.Header, header);
        EXPECT_EQ(TextOf(model), (std::vector<std::string>{""}));
    }
}

TEST_F(TextModelFiles, LoadClearsModifiedAndRecords) {
    EditSomething();
    answer = true;
    const TLoadResult result = model.LoadFromFile(Write("d.qor", "h\rneu\r"));
    EXPECT_TRUE(result.Loaded);
    EXPECT_EQ(asked, DiscardQuestion);
    EXPECT_FALSE(model.Modified());
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"neu"}));
    EXPECT_EQ(model.ExistingLineInfo(0), nullptr);
}

TEST_F(TextModelFiles, CancelledDiscardLeavesEverything) {
    EditSomething();
    answer = false;
    const TLoadResult result = model.LoadFromFile(Write("e.qor", "h\r\nneu\r\n"));
    // Loaded is false while Error stays empty: this is how a caller tells a cancelled load from a
    // failed one.
    EXPECT_FALSE(result.Loaded);
    EXPECT_EQ(result.Header, "");
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(asked, DiscardQuestion);
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"alt"}));
    ASSERT_NE(model.ExistingLineInfo(0), nullptr);
    EXPECT_TRUE(model.ExistingLineInfo(0)->Breakpoint);
    EXPECT_EQ(replaced, 0);
}

TEST_F(TextModelFiles, UnchangedTextIsReplacedWithoutAsking) {
    model.Add("alt");
    EXPECT_TRUE(model.LoadFromFile(Write("f.qor", "h\r\nneu\r\n")).Loaded);
    EXPECT_EQ(asked, "");
}

// This model has no discard hook. Without an answer the load is refused, just as if the user had
// cancelled.
TEST_F(TextModelFiles, ChangedTextIsKeptWhenNobodyCanBeAsked) {
    TTextModel bare;
    bare.Add("alt");
    bare.SetModified(true);
    EXPECT_FALSE(bare.LoadFromFile(Write("g.qor", "h\r\nneu\r\n")).Loaded);
    EXPECT_EQ(TextOf(bare), (std::vector<std::string>{"alt"}));
}

// The text is marked as changed, so a load that asked before checking for read-only would leave a
// question in asked. Clear is blocked in the same way, and the line stays.
TEST_F(TextModelFiles, ReadOnlyModelNeitherLoadsNorAsks) {
    EditSomething();
    model.SetEditable(false);
    const TLoadResult result = model.LoadFromFile(Write("h.qor", "h\r\nneu\r\n"));
    EXPECT_FALSE(result.Loaded);
    EXPECT_EQ(result.Header, "");
    EXPECT_EQ(asked, "");
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"alt"}));
    model.Clear();
    EXPECT_EQ(model.Count(), 1);
}

TEST_F(TextModelFiles, UnreadableFileChangesNothing) {
    fs::create_directories(folder / "dir.qor");
    // A missing file fails on opening. A folder can be opened but not read, so it reaches the
    // second kind of error.
    const std::vector<std::pair<fs::path, std::string_view>> cases = {
        {folder / "missing.qor", OpenErrorSuffix},
        {folder / "dir.qor", ReadErrorSuffix},
    };
    // The hook's answer is true here, so it is the file error and not a refusal that keeps the
    // text, its record and the modified flag.
    EditSomething();
    for (const auto& [path, suffix] : cases) {
        const TLoadResult result = model.LoadFromFile(path);
        EXPECT_FALSE(result.Loaded);
        EXPECT_EQ(result.Header, "");
        EXPECT_EQ(result.Error, std::string(FileErrorPrefix) + path.string() + std::string(suffix));
        EXPECT_TRUE(model.Modified());
        EXPECT_EQ(TextOf(model), (std::vector<std::string>{"alt"}));
        ASSERT_NE(model.ExistingLineInfo(0), nullptr);
        EXPECT_TRUE(model.ExistingLineInfo(0)->Breakpoint);
    }
    EXPECT_EQ(replaced, 0); // the editor keeps its undo history
}

TEST_F(TextModelFiles, SaveWritesHeaderAndCrLfLines) {
    for (const char* line : {"var i: Integer;", "", "i := 1"})
        model.Add(line);
    model.SetModified(true);
    const fs::path path = folder / "s.qor";
    const TSaveResult result = model.SaveToFile(path, "// QOR 1.5 - Programm");
    EXPECT_TRUE(result.Saved);
    EXPECT_EQ(result.Error, "");
    EXPECT_FALSE(model.Modified());
    EXPECT_EQ(Read(path), "// QOR 1.5 - Programm\r\nvar i: Integer;\r\n\r\ni := 1\r\n");
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"var i: Integer;", "", "i := 1"}));
    // No temporary file may be left beside the saved one.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"s.qor"}));
}

TEST_F(TextModelFiles, SaveReplacesAnOldFileAndKeepsItsPermissions) {
    // The old contents are longer than the new ones, so any rest of them left behind would show up
    // in the comparison.
    const fs::path path = Write("t.qor", "old contents that are longer than the new ones\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    model.Add("neu");
    ASSERT_TRUE(model.SaveToFile(path, "h").Saved);
    EXPECT_EQ(Read(path), "h\r\nneu\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"t.qor"}));
}

TEST_F(TextModelFiles, SaveThroughALinkReplacesTheFileItNames) {
    const fs::path target = Write("real.qor", "old\r\n");
    fs::create_symlink(target, folder / "link.qor");
    model.Add("neu");
    ASSERT_TRUE(model.SaveToFile(folder / "link.qor", "h").Saved);
    // Renaming a new file over the link's own path would turn the link into a regular file and
    // leave the target old. The link has to be followed first.
    EXPECT_TRUE(fs::is_symlink(folder / "link.qor"));
    EXPECT_EQ(Read(target), "h\r\nneu\r\n");
}

TEST_F(TextModelFiles, RoundTripOfLoadAndSave) {
    const std::string bytes =
        "// QOR 1.5 - Programm\r\n" + Cp<"für i := 1 bis 3 tue">() + "\r\n  x := 'ä'\r\n";
    const fs::path path = Write("r.qor", bytes);
    const TLoadResult loaded = model.LoadFromFile(path);
    ASSERT_TRUE(model.SaveToFile(path, loaded.Header).Saved);
    EXPECT_EQ(Read(path), bytes);
}

// Saving must keep the old file whenever the new one cannot be written completely.
class TextModelFailedSave : public TextModelFiles {
protected:
    // Needs a path written with oldBytes as the only entry in the folder. The comparison of
    // entries then also proves that no partial file remains.
    void ExpectOldFileKept(const fs::path& path, const TSaveResult& result) {
        EXPECT_FALSE(result.Saved);
        EXPECT_EQ(result.Error, std::string(FileErrorPrefix) + path.string() + std::string(SaveErrorSuffix));
        EXPECT_TRUE(model.Modified());
        EXPECT_EQ(Read(path), oldBytes);
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{path.filename().string()}));
    }
    void SetUp() override {
        TextModelFiles::SetUp();
        // Each line has 42 characters plus CR LF, so 200 of them and the header "h" come to 8803
        // bytes, far above the 100-byte limit used below.
        for (int i = 0; i < 200; ++i)
            model.Add("wiederhole 10 mal r.drehe(10); *wiederhole");
        model.SetModified(true);
    }
    const std::string oldBytes = "h\r\nold\r\n";
};

TEST_F(TextModelFailedSave, NoRoomForTheTemporaryFile) {
    // The name fits, the name of the temporary file next to it does not.
    const fs::path path = Write(std::string(250, 'n'), oldBytes);
    ExpectOldFileKept(path, model.SaveToFile(path, "h"));
}

TEST_F(TextModelFailedSave, WriteBreaksOffHalfway) {
    const fs::path path = Write("w.qor", oldBytes);
    // Files may not grow beyond 100 bytes for the moment: the write fails in the middle.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
    // process. Only the soft limit is lowered, because a process may raise that again up to the
    // unchanged hard limit.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const TSaveResult result = model.SaveToFile(path, "h");
    // The limit holds for the whole process, so it is restored before the checks run and may
    // report something.
    setrlimit(RLIMIT_FSIZE, &old);
    ExpectOldFileKept(path, result);
}

TEST_F(TextModelFailedSave, FolderDoesNotExist) {
    const TSaveResult result = model.SaveToFile(folder / "nowhere" / "x.qor", "h");
    EXPECT_FALSE(result.Saved);
    EXPECT_NE(result.Error.find(std::string(SaveErrorSuffix)), std::string::npos);
    EXPECT_TRUE(model.Modified());
}

TEST(TextModel, LineOperations) {
    TTextModel model;
    model.Add("b");
    model.Insert(0, "a");
    model.Insert(2, "c");
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(model.ExistingLineInfo(1), nullptr);
    TZeilenInformation& info = model.LineInfo(1);
    EXPECT_EQ(&info, model.ExistingLineInfo(1));
    info.Breakpoint = true;
    model.SetText(1, "B");
    EXPECT_EQ(model.Text(1), "B");
    EXPECT_TRUE(model.LineInfo(1).Breakpoint); // a changed text keeps its record
    model.Delete(0);
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"B", "c"}));
    EXPECT_TRUE(model.LineInfo(0).Breakpoint);
    EXPECT_THROW(model.Text(2), std::out_of_range);
    EXPECT_THROW(model.Delete(-1), std::out_of_range);
    EXPECT_THROW(model.Insert(3, "x"), std::out_of_range);
    EXPECT_THROW(model.LineInfo(5), std::out_of_range);
}

TEST(TextModel, NewRecordHasItsDefaults) {
    TTextModel model;
    model.Add("x");
    const TZeilenInformation& info = model.LineInfo(0);
    EXPECT_EQ(info.LineColor, 0xFFFFFFu);
    EXPECT_EQ(info.Styles, "");
    EXPECT_FALSE(info.InComment);
    EXPECT_EQ(info.NextIndent, 0);
    EXPECT_EQ(info.Indent, 0);
    EXPECT_FALSE(info.Breakpoint);
}

// Unlike loading an empty file, Clear leaves no line at all, and it does not touch the modified
// flag. The replaced hook still runs once.
TEST(TextModel, ClearEmptiesButKeepsModified) {
    TTextModel model;
    int replaced = 0;
    model.SetTextReplacedHook([&] { ++replaced; });
    model.Add("x");
    model.LineInfo(0);
    model.SetModified(true);
    model.Clear();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(replaced, 1);
}

TEST(TextModel, ChangesWaitForAReaderHoldingLinesLock) {
    TTextModel model;
    model.Add("x");
    std::promise<void> locked;
    std::promise<void> release;
    std::thread reader([&] {
        TLock lock(LinesLock());
        locked.set_value();
        release.get_future().wait();
    });
    // Waits until the reader really holds the lock; otherwise Add could get in first and finish.
    locked.get_future().wait();
    // The async policy forces a thread of its own. A deferred call would make wait_for return
    // deferred instead of timeout.
    auto change = std::async(std::launch::async, [&] { model.Add("y"); });
    EXPECT_EQ(change.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // The reader must let go before change.wait(), or both threads would wait forever. The final
    // count then shows that the delayed Add was carried out.
    release.set_value();
    change.wait();
    reader.join();
    EXPECT_EQ(model.Count(), 2);
}

} // namespace
