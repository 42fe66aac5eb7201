// The freedesktop form of the file-type association: everything goes below $XDG_DATA_HOME and
// $XDG_CONFIG_HOME, the user's own folders, so no rights beyond the user's are needed.
#include "settings/URegisterFileType.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program; posix_spawnp below needs it to pass the
// environment on to the helpers.
extern char** environ;

namespace qor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExecPlaceholder = "@QOR_EXEC@";
constexpr std::string_view kDefaultsSection = "[Default Applications]";

// An unset or empty HOME falls back to the user database, and "/" is the last resort, so the
// result is never an empty path.
fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? fs::path(entry->pw_dir) : fs::path("/");
}

// A base folder of the freedesktop rules: the variable when it holds an absolute path, else below home.
fs::path BaseFolder(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    // An empty or relative value counts as unset, because neither is an absolute path.
    if (value != nullptr && fs::path(value).is_absolute()) return value;
    return HomeFolder() / belowHome;
}

// Every file the registration writes below the data folder, and the names it uses.
struct TPlaces {
    // For "qor" this gives the type text/x-qor, the entry applications/qor.desktop, the type
    // definition mime/packages/qor.xml and the icons qor.svg and text-x-qor.svg, all below the
    // data folder; only mimeapps.list lies in the configuration folder.
    explicit TPlaces(std::string_view extension)
        : Ext(extension), MimeType("text/x-" + Ext), DesktopName(Ext + ".desktop"),
          Data(BaseFolder("XDG_DATA_HOME", ".local/share")), Config(BaseFolder("XDG_CONFIG_HOME", ".config")),
          MimeFolder(Data / "mime"), Applications(Data / "applications"),
          MimeXml(MimeFolder / "packages" / (Ext + ".xml")), DesktopEntry(Applications / DesktopName),
          ProgramIcon(Data / "icons/hicolor/scalable/apps" / (Ext + ".svg")),
          FileIcon(Data / "icons/hicolor/scalable/mimetypes" / ("text-x-" + Ext + ".svg")),
          MimeApps(Config / "mimeapps.list") {}

    // Members are initialized in the order declared here, whatever the constructor's list says.
    // Ext must stay ahead of the names built from it, and Data and Config ahead of the paths below
    // them.
    std::string Ext, MimeType, DesktopName;
    fs::path Data, Config, MimeFolder, Applications, MimeXml, DesktopEntry, ProgramIcon, FileIcon, MimeApps;
};

TFileTypeResult Failure(const fs::path& path) {
    return {false, path.string()};
}

// An empty file gives an empty string; nullopt means that the file could not be opened.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Through a temporary file and a rename, so a reader never sees half a file.
bool WriteWholeFile(const fs::path& path, std::string_view content) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    fs::path temporary = path;
    // The temporary file sits beside its target, so the rename stays within one file system, where
    // it replaces the old file in one step.
    temporary += ".qor-neu";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Closing flushes the buffer, so a write error such as a full disk may show only now; the
        // stream is therefore tested after the close.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

// Removing a file that does not exist is no error for fs::remove, so it counts as success and a
// second unregistration does not fail here.
bool RemoveFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

// The line feed is not among the blanks because SplitLines has already taken it off; the carriage
// return is, so lines of a CRLF file compare equal too.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A final line feed ends the last line and adds no empty one: "a\nb\n" gives "a" and "b", while
// "a\n\nb" gives three lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

// Each line gets a line feed, so a text whose last line had none comes back from SplitLines and
// JoinLines one character longer.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    return text;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsSectionHeader(std::string_view line) {
    line = Trim(line);
    return !line.empty() && line.front() == '[';
}

// Compares the whole trimmed key: for text/x-qor, "text/x-qor = a.desktop" matches, but
// "text/x-qor2=a.desktop" and a line commented out with "#" do not.
bool IsKeyLine(std::string_view line, std::string_view key) {
    line = Trim(line);
    const auto equals = line.find('=');
    return equals != std::string_view::npos && Trim(line.substr(0, equals)) == key;
}

// The lines [first, last) of the default-applications section, its header at first - 1; nullopt when
// the file has no such section.
struct TSection {
    std::size_t First, Last;
};

std::optional<TSection> FindDefaultsSection(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trim(lines[i]) != kDefaultsSection) continue;
        std::size_t last = i + 1;
        while (last < lines.size() && !IsSectionHeader(lines[last]))
            ++last;
        return TSection{i + 1, last};
    }
    return std::nullopt;
}

// mimeapps.list with mimeType's default set to desktopName; every other line stays as it was.
std::string WithDefault(std::string_view text, const std::string& mimeType, const std::string& desktopName) {
    std::vector<std::string> lines = SplitLines(text);
    const std::string entry = mimeType + "=" + desktopName + ";";
    const auto section = FindDefaultsSection(lines);
    if (!section) {
        // A blank line sets the new section off from what precedes it, unless the file is empty or
        // already ends with one.
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.emplace_back(kDefaultsSection);
        lines.push_back(entry);
        return JoinLines(lines);
    }
    std::size_t insertAt = section->First;
    bool placed = false;
    for (std::size_t i = section->First; i < section->Last; ++i) {
        if (!Trim(lines[i]).empty()) insertAt = i + 1;
        if (!placed && IsKeyLine(lines[i], mimeType)) {
            lines[i] = entry;
            placed = true;
        }
    }
    if (!placed) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return JoinLines(lines);
}

// mimeapps.list without mimeType's default; a section left empty by that goes too.
std::string WithoutDefault(std::string_view text, const std::string& mimeType) {
    std::vector<std::string> lines = SplitLines(text);
    const auto section = FindDefaultsSection(lines);
    if (!section) return std::string(text);
    // Starts with everything up to and including the section's header, which sits at First - 1.
    std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(section->First));
    bool removed = false, othersLeft = false;
    for (std::size_t i = section->First; i < section->Last; ++i) {
        if (IsKeyLine(lines[i], mimeType)) {
            removed = true;
            continue;
        }
        if (!Trim(lines[i]).empty()) othersLeft = true;
        kept.push_back(lines[i]);
    }
    // Only a section emptied by this removal is dropped; one that held no entry for mimeType
    // stays. What is erased is the header and blank lines, then the blank lines before it go as
    // well.
    if (removed && !othersLeft) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(section->First - 1), kept.end());
        while (!kept.empty() && Trim(kept.back()).empty())
            kept.pop_back();
    }
    kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(section->Last), lines.end());
    // Without a removal the original text goes back byte for byte, not rejoined, since
    // UnregisterFileType compares the two to decide whether to write at all.
    return removed ? JoinLines(kept) : std::string(text);
}

// Runs a helper program directly (no shell) with its output discarded and waits for it. True when it
// is not installed or ended successfully.
bool RunIfInstalled(std::vector<std::string> arguments) {
    // These pointers lead into the strings of arguments, which is why the vector is this
    // function's own copy and must not change before the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper gets /dev/null as its standard input, output and error, so it can neither wait
    // for input nor write to the program's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno. ENOENT means
    // that no such program was found, which counts as success.
    if (started == ENOENT) return true;
    if (started != 0) return false;
    int status = 0;
    // A signal can interrupt the wait before the helper has ended; only then is it repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A helper killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The desktop reads the MIME type and the entry from the caches these two build; a folder that does not
// exist has nothing to refresh.
TFileTypeResult RefreshCaches(const TPlaces& places) {
    const std::pair<const char*, const fs::path&> tools[] = {{"update-mime-database", places.MimeFolder},
                                                            {"update-desktop-database", places.Applications}};
    for (const auto& [tool, folder] : tools) {
        std::error_code ec;
        // Ends at the first helper that fails and names the folder it was to process, not the
        // helper.
        if (fs::is_directory(folder, ec) && !RunIfInstalled({tool, folder.string()})) return Failure(folder);
    }
    return {};
}

std::string DesktopEntry(const std::string& programPath) {
    std::string entry(desktopfiles::DesktopEntryTemplate);
    const auto at = entry.find(kExecPlaceholder);
    // Replaces the first placeholder only; a template without one is used as it stands.
    if (at != std::string::npos) entry.replace(at, kExecPlaceholder.size(), DesktopExecArgument(programPath));
    return entry;
}

} // namespace

// Works in two passes, first quoting, then string escapes. The path /opt/my $x/qor needs quotes
// for its blank and its dollar sign; the first pass gives "/opt/my \$x/qor", the second doubles
// the backslash to "/opt/my \\$x/qor".
std::string DesktopExecArgument(std::string_view path) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote = path.find_first_of(reserved) != std::string_view::npos;
    std::string argument;
    if (quote) argument += '"';
    for (const char c : path) {
        // A single "%" would start a field code in an Exec key, so it is doubled whether or not
        // the argument is quoted.
        if (c == '%') argument += '%';
        // A backslash in the path ends up as four: it becomes two here, and the second pass
        // doubles each of them.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        argument += c;
    }
    if (quote) argument += '"';
    // The string escapes of the key's value come on top of the quoting.
    std::string value;
    for (const char c : argument) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

// The files come first, then the user's default, and the caches last, because they are built from
// the files written before.
TFileTypeResult RegisterFileType(std::string_view extension, const std::string& programPath) {
    const TPlaces places(extension);
    const std::pair<const fs::path&, std::string> files[] = {
        {places.MimeXml, std::string(desktopfiles::MimeTypeXml)},
        {places.DesktopEntry, DesktopEntry(programPath)},
        {places.ProgramIcon, std::string(desktopfiles::ProgramIconSvg)},
        {places.FileIcon, std::string(desktopfiles::FileIconSvg)},
    };
    // Stops at the first file that fails and leaves the earlier ones in place; a repeated call
    // simply writes them again.
    for (const auto& [path, content] : files)
        if (!WriteWholeFile(path, content)) return Failure(path);
    // The user's other defaults stay; a list that exists but cannot be read is not replaced.
    std::error_code ec;
    // A missing list counts as empty text, for which WithDefault creates the section with its one
    // entry.
    const auto mimeApps = fs::exists(places.MimeApps, ec) ? ReadWholeFile(places.MimeApps) : std::string();
    if (!mimeApps || !WriteWholeFile(places.MimeApps, WithDefault(*mimeApps, places.MimeType, places.DesktopName)))
        return Failure(places.MimeApps);
    return RefreshCaches(places);
}

// Unlike registration, this goes on after a failure to remove as much as it can, and result keeps
// the first path that failed.
TFileTypeResult UnregisterFileType(std::string_view extension) {
    const TPlaces places(extension);
    TFileTypeResult result;
    for (const fs::path* path : {&places.MimeXml, &places.DesktopEntry, &places.ProgramIcon, &places.FileIcon})
        if (!RemoveFile(*path) && result.Ok) result = Failure(*path);
    if (const auto mimeApps = ReadWholeFile(places.MimeApps)) {
        const std::string rest = WithoutDefault(*mimeApps, places.MimeType);
        // A list without an entry for this type is not written again.
        const bool changed = rest != *mimeApps;
        // A list with nothing but blanks left is deleted instead of being kept as an empty file.
        const bool done =
            !changed || (IsBlank(rest) ? RemoveFile(places.MimeApps) : WriteWholeFile(places.MimeApps, rest));
        if (!done && result.Ok) result = Failure(places.MimeApps);
    }
    // The caches are refreshed even after a failure, so they match whatever was removed; an
    // earlier failure takes precedence in the result.
    const TFileTypeResult refreshed = RefreshCaches(places);
    return result.Ok ? refreshed : result;
}

} // namespace qor
