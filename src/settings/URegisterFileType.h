#pragma once
// Makes the program the desktop's handler of its program files, and takes that back. On Linux through
// freedesktop (a MIME type, a desktop entry, icons and the user's default application), all in the user's
// own folders; on Windows through the registry. Neither ever runs a shell.

#include <string>
#include <string_view>

namespace qor {

// What a registration change did: done, or the first file or folder it could not change (a native path).
struct TFileTypeResult {
    bool Ok = true;
    std::string FailedPath;
};

// extension without the dot ("qor"); programPath the full path of the running program file.
TFileTypeResult RegisterFileType(std::string_view extension, const std::string& programPath);
// Removes what RegisterFileType made; harmless without a registration.
TFileTypeResult UnregisterFileType(std::string_view extension);

// The program path as one argument of a desktop entry's Exec key: quoted when it needs it, with the
// quoting and the string escapes of the desktop-entry rules, and "%" doubled.
std::string DesktopExecArgument(std::string_view path);

// The embedded desktop files: the entry (with @QOR_EXEC@ for the program), the MIME type and the icons.
namespace desktopfiles {
extern const std::string_view DesktopEntryTemplate;
extern const std::string_view MimeTypeXml;
extern const std::string_view ProgramIconSvg;
extern const std::string_view FileIconSvg;
} // namespace desktopfiles

} // namespace qor
