/*
 * Checks that registering the .qor file type puts its desktop entry, MIME type, icons and default
 * program where the desktop looks for them, and that unregistering takes them out again. The
 * fixture points the XDG variables at a temporary folder, so the code under test and the programs
 * started here, xdg-mime and gio, work on the same private files. Results are checked both in the
 * files and by asking these programs, which must therefore be installed.
 */
#include "SettingsFiles.h"
#include "settings/URegisterFileType.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace qor;
using namespace qor::test;

namespace {

namespace fs = std::filesystem;

// Standard output of a program run directly with its arguments, and whether it ended with status 0.
struct TOutput {
    bool ok;
    std::string text;
};

TOutput RunProgram(std::vector<std::string> arguments) {
    // The arguments come by value because posix_spawnp wants writable strings; argv points into
    // them, so they must outlive the call.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would never report the end of the
    // output.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    // Reading comes before waitpid: a child with more output than the pipe holds would block in
    // its write, and waiting for it first would never end.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    // Without a start there is no child to wait for, and both pipe ends are closed by now.
    if (started != 0) return {false, {}};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, text};
}

// The user's data and configuration folders point into a temporary folder for each test.
class FileType : public ::testing::Test {
protected:
    void SetUp() override {
        Data = Dir.Path / "data";
        Config = Dir.Path / "config";
        // A variable that is not set leaves no entry in Saved, which tells TearDown to unset it
        // instead of giving it an empty value.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) Saved[name] = value;
        setenv("XDG_DATA_HOME", Data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            if (Saved.count(name) != 0)
                setenv(name, Saved[name].c_str(), 1);
            else
                unsetenv(name);
        }
    }

    fs::path DesktopEntry() const { return Data / "applications/qor.desktop"; }
    fs::path MimeXml() const { return Data / "mime/packages/qor.xml"; }
    fs::path MimeApps() const { return Config / "mimeapps.list"; }
    std::vector<fs::path> Installed() const {
        return {DesktopEntry(), MimeXml(), Data / "icons/hicolor/scalable/apps/qor.svg",
                Data / "icons/hicolor/scalable/mimetypes/text-x-qor.svg"};
    }
    // Every regular file below both folders with its content.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const fs::path& root : {Data, Config}) {
            // The iterator would throw for a folder that does not exist, as before the first
            // registration.
            if (!fs::exists(root)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    files[entry.path().string()] = ReadFile(entry.path().string());
        }
        return files;
    }
    // Gives the line without its line breaks. In "A\nExec=x\nB" the search finds 1 and the next
    // break is at 8, so the 8 - 1 - 1 = 6 characters from position 2 are "Exec=x". The leading
    // break in the search keeps a key such as TryExec from matching.
    std::string ExecLine() const {
        const std::string entry = ReadFile(DesktopEntry().string());
        const auto at = entry.find("\nExec=");
        if (at == std::string::npos) return {};
        return entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
    }
    std::string QueryDefault() const { return RunProgram({"xdg-mime", "query", "default", "text/x-qor"}).text; }

    TTempDir Dir;
    fs::path Data, Config;
    std::map<std::string, std::string> Saved;
};

struct TExecCase {
    const char* name;
    const char* path;
    const char* argument;
};

class ExecArgument : public ::testing::TestWithParam<TExecCase> {};

// The two rules work one after the other: quoting turns one backslash into two and the value's
// escapes then make four, while a double quote gains one backslash and ends up with two. A "%" is
// doubled because it would start a field code, but does not call for quotes by itself.
TEST_P(ExecArgument, QuotesByTheDesktopEntryRules) {
    EXPECT_EQ(DesktopExecArgument(GetParam().path), GetParam().argument);
}

// Inside quotes '"', '`', '$' and '\' take a backslash, and the value's own escapes double every backslash.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecArgument,
    ::testing::Values(TExecCase{"Plain", "/usr/bin/qor", "/usr/bin/qor"},
                      TExecCase{"Blank", "/home/a b/qor", R"("/home/a b/qor")"},
                      TExecCase{"SingleQuote", "/home/it's/qor", R"("/home/it's/qor")"},
                      TExecCase{"DoubleQuote", R"(/home/"q"/qor)", R"("/home/\\"q\\"/qor")"},
                      TExecCase{"Percent", "/home/100%/qor", "/home/100%%/qor"},
                      TExecCase{"PercentQuoted", "/home/100 %/qor", R"("/home/100 %%/qor")"},
                      TExecCase{"Backslash", R"(/home/a\b/qor)", R"("/home/a\\\\b/qor")"},
                      TExecCase{"Dollar", "/home/$HOME/qor", R"("/home/\\$HOME/qor")"},
                      TExecCase{"Backtick", "/home/`x`/qor", R"("/home/\\`x\\`/qor")"}),
    CaseName<TExecCase>);

TEST_F(FileType, RegisterInstallsTypeEntryIconsAndDefault) {
    ASSERT_TRUE(RegisterFileType("qor", "/opt/QOR Schule/bin/qor").Ok);
    for (const auto& path : Installed())
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    // The blank puts the program in quotes, but %f stays outside them, since the standard does not
    // allow field codes in a quoted argument.
    EXPECT_EQ(ExecLine(), R"(Exec="/opt/QOR Schule/bin/qor" %f)");
    const std::string entry = ReadFile(DesktopEntry().string());
    EXPECT_NE(entry.find("\nMimeType=text/x-qor;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=qor\n"), std::string::npos);
    const std::string xml = ReadFile(MimeXml().string());
    EXPECT_NE(xml.find(R"(<mime-type type="text/x-qor">)"), std::string::npos);
    EXPECT_NE(xml.find("<comment>QOR-Programm</comment>"), std::string::npos);
    EXPECT_NE(xml.find(R"(<glob pattern="*.qor"/>)"), std::string::npos);
    EXPECT_EQ(ReadFile(MimeApps().string()), "[Default Applications]\ntext/x-qor=qor.desktop;\n");
    // The MIME database was rebuilt from the new type.
    EXPECT_NE(ReadFile((Data / "mime/globs2").string()).find("text/x-qor:*.qor"), std::string::npos);
    EXPECT_EQ(QueryDefault(), "qor.desktop\n");
}

TEST_F(FileType, RegisterTwiceGivesTheSameFilesAndAnotherFolderOnlyNewPaths) {
    ASSERT_TRUE(RegisterFileType("qor", "/opt/qor/bin/qor").Ok);
    const auto first = Snapshot();
    ASSERT_TRUE(RegisterFileType("qor", "/opt/qor/bin/qor").Ok);
    EXPECT_EQ(Snapshot(), first);
    ASSERT_TRUE(RegisterFileType("qor", "/home/lehrer/qor neu/qor").Ok);
    EXPECT_EQ(ExecLine(), R"(Exec="/home/lehrer/qor neu/qor" %f)");
    auto moved = Snapshot();
    auto expected = first;
    // The new entry is taken over into the expectation, so every other file must be unchanged and
    // none may be added or missing.
    expected[DesktopEntry().string()] = moved[DesktopEntry().string()];
    // The desktop cache lists the same entry; only the entry's text changed.
    EXPECT_EQ(moved, expected);
}

TEST_F(FileType, UnregisterRemovesEverythingAndIsHarmlessWithoutARegistration) {
    const TFileTypeResult nothing = UnregisterFileType("qor");
    EXPECT_TRUE(nothing.Ok) << nothing.FailedPath;
    EXPECT_TRUE(Snapshot().empty());
    ASSERT_TRUE(RegisterFileType("qor", "/opt/qor/bin/qor").Ok);
    const TFileTypeResult removed = UnregisterFileType("qor");
    EXPECT_TRUE(removed.Ok) << removed.FailedPath;
    for (const auto& path : Installed())
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_FALSE(fs::exists(MimeApps()));
    // ReadFile gives an empty text for a missing file, so this holds whether globs2 was rebuilt or
    // removed.
    EXPECT_EQ(ReadFile((Data / "mime/globs2").string()).find("qor"), std::string::npos);
    EXPECT_EQ(QueryDefault(), "");
}

struct TMimeAppsCase {
    const char* name;
    const char* before;
    const char* registered;
    const char* unregistered;
};

// FileType already brings ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring that base a second time.
class MimeAppsList : public FileType, public ::testing::WithParamInterface<TMimeAppsCase> {};

// The user's other defaults and associations survive both directions; an old default for the type is
// replaced, and unregistering takes the type's default out even when another program had set it since.
TEST_P(MimeAppsList, KeepsTheUsersOtherEntries) {
    const TMimeAppsCase& c = GetParam();
    fs::create_directories(Config);
    WriteFile(MimeApps().string(), c.before);
    ASSERT_TRUE(RegisterFileType("qor", "/opt/qor/bin/qor").Ok);
    EXPECT_EQ(ReadFile(MimeApps().string()), c.registered);
    EXPECT_EQ(QueryDefault(), "qor.desktop\n");
    ASSERT_TRUE(UnregisterFileType("qor").Ok);
    EXPECT_EQ(ReadFile(MimeApps().string()), c.unregistered);
}

// A section added at registering goes again with its blank line once it is empty. A new line joins
// the end of an existing section, ahead of the blank line. A replaced default keeps its place in
// the file, but the old program is not brought back afterwards.
INSTANTIATE_TEST_SUITE_P(
    Files, MimeAppsList,
    ::testing::Values(
        TMimeAppsCase{"OtherSection", "[Added Associations]\ntext/plain=gedit.desktop;\n",
                      "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                      "text/x-qor=qor.desktop;\n",
                      "[Added Associations]\ntext/plain=gedit.desktop;\n"},
        TMimeAppsCase{"OtherDefaults",
                      "[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\nx/y=z;\n",
                      "[Default Applications]\ntext/html=firefox.desktop\ntext/x-qor=qor.desktop;\n\n"
                      "[Removed Associations]\nx/y=z;\n",
                      "[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\nx/y=z;\n"},
        TMimeAppsCase{"TakenOver", "[Default Applications]\ntext/x-qor=kate.desktop;\nimage/png=gimp.desktop\n",
                      "[Default Applications]\ntext/x-qor=qor.desktop;\nimage/png=gimp.desktop\n",
                      "[Default Applications]\nimage/png=gimp.desktop\n"}),
    CaseName<TMimeAppsCase>);

TEST_F(FileType, AFolderThatCannotBeWrittenIsReported) {
    fs::create_directories(Data);
    // A plain file with this name makes it impossible to create mime/packages below it.
    WriteFile((Data / "mime").string(), "a file where the MIME folder belongs");
    const TFileTypeResult result = RegisterFileType("qor", "/opt/qor/bin/qor");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.FailedPath, MimeXml().string());
    EXPECT_FALSE(fs::exists(MimeApps()));
}

// The whole road a double click takes: the desktop finds the type of a .qor file, its default program
// and starts that program, whose path needs quoting and escapes, with the file. (GLib's launcher does not
// take the standard's "%%" in a program path, so "%" is left to the table above.)
TEST_F(FileType, OpeningAFileStartsTheRegisteredProgramWithIt) {
    const fs::path folder = Dir.Path / R"(QOR "Schule" $HOME `x` it's)";
    fs::create_directories(folder);
    const fs::path program = folder / "qor";
    const fs::path fifo = Dir.Path / "started";
    // The script writes its first argument without a line break, so the text can be compared as it
    // is.
    WriteFile(program.string(), "#!/bin/sh\nprintf '%s' \"$1\" > \"$QOR_TEST_FIFO\"\n");
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("QOR_TEST_FIFO", fifo.c_str(), 1);
    ASSERT_TRUE(RegisterFileType("qor", program.string()).Ok);
    const fs::path file = Dir.Path / "haus.qor";
    WriteFile(file.string(), "// QOR 1.5 - Programm\r\n");

    // The reader opens first and without blocking: it need not wait for a writer, and the script's
    // own open finds a reader and goes on at once.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(RunProgram({"gio", "open", file.string()}).ok);
    pollfd wait{reader, POLLIN, 0};
    // gio may return before the program has written, so this waits up to 20 seconds. It also keeps
    // the first read from taking a pipe without a writer for the end of the text.
    ASSERT_EQ(poll(&wait, 1, 20000), 1) << "the registered program was not started";
    std::string received;
    char buffer[4096];
    // EAGAIN means that the script still has the pipe open with nothing to read yet, so the loop
    // tries again; 0 means that it has closed its end.
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EAGAIN);)
        if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    close(reader);
    unsetenv("QOR_TEST_FIFO");
    EXPECT_EQ(received, file.string());
}

} // namespace
