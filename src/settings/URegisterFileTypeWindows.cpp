// The registry form of the file-type association, for a Windows build: keys under HKEY_CLASSES_ROOT for
// the extension, the file type with its icon and its open command, then the shell's notice that
// associations changed. Built only on Windows.
#include "settings/URegisterFileType.h"

#include <windows.h>
#include <shlobj.h>

namespace qor {

namespace {

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Opens or creates key and sets its default value; false when either failed.
bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const bool set = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    bytes) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return set;
}

bool KeyCreated(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool DeleteTree(const std::wstring& key) {
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

void NotifyShell() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

// Every step runs even after one failed; the first failed key is reported.
void Note(TFileTypeResult& result, bool done, std::string_view key) {
    if (!done && result.Ok) result = {false, "HKEY_CLASSES_ROOT\\" + std::string(key)};
}

} // namespace

TFileTypeResult RegisterFileType(std::string_view extension, const std::string& programPath) {
    const std::string ext(extension);
    const std::string fileType = ext + "file";
    TFileTypeResult result;
    Note(result, SetDefaultValue(Wide("." + ext), Wide(fileType)), "." + ext);
    const bool typeCreated = KeyCreated(Wide(fileType));
    Note(result, typeCreated, fileType);
    if (typeCreated)
        Note(result, SetDefaultValue(Wide(fileType + "\\DefaultIcon"), Wide(programPath + ",0")),
             fileType + "\\DefaultIcon");
    // The quotes keep a folder with blanks from being read as another program.
    Note(result,
         SetDefaultValue(Wide(fileType + "\\shell\\open\\command"), Wide("\"" + programPath + "\" \"%1\"")),
         fileType + "\\shell\\open\\command");
    NotifyShell();
    return result;
}

TFileTypeResult UnregisterFileType(std::string_view extension) {
    const std::string ext(extension);
    TFileTypeResult result;
    Note(result, DeleteTree(Wide("." + ext)), "." + ext);
    Note(result, DeleteTree(Wide(ext + "file")), ext + "file");
    NotifyShell();
    return result;
}

} // namespace qor
