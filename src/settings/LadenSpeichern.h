#pragma once
// The settings file: a run of keyed items (bracketed strings, integers, truth values) in 1252 text,
// read back in a fixed order. Reading never throws: an entry that cannot be read gives its default, and so
// does every entry after it. Writing goes to a temporary file beside the target, which replaces the
// target only when everything was written; a failed write leaves the old file as it was.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace qor {

// Name of the settings file, relative to the working directory of the moment.
inline constexpr std::string_view kSettingsFileName = "qor.set";

class TLoadSave {
public:
    TLoadSave() = default;
    TLoadSave(const TLoadSave&) = delete;
    TLoadSave& operator=(const TLoadSave&) = delete;
    ~TLoadSave(); // an unclosed write is abandoned, not committed

    // Both return true when they failed (no file, empty name); the object is then closed.
    [[nodiscard]] bool OpenRead(const std::string& fileName);
    [[nodiscard]] bool OpenWrite(const std::string& fileName);
    // Ends reading, or commits a write by moving the temporary file into place. True when a write could
    // not be completed; the target is then unchanged.
    bool Close();

    void WriteKeyString(std::string_view key, std::string_view text);
    void WriteKeyInteger(std::string_view key, std::int32_t n);
    void WriteKeyBoolean(std::string_view key, bool b);

    // The value of key when it is the next key of the file, otherwise the default (the key read ahead
    // then waits for a later request).
    std::string ReadKeyString(std::string_view key, std::string_view def);
    std::int32_t ReadKeyInteger(std::string_view key, std::int32_t def);
    bool ReadKeyBoolean(std::string_view key, bool def);

    // The path of the temporary file a write of fileName goes through.
    static std::string TemporaryName(const std::string& fileName);

private:
    enum class TMode { Closed, Reading, Writing };

    // One item read: its text, or a failure (end of the file or of what could be read, a bad number).
    struct TItem {
        bool ok;
        std::string text;
    };

    bool ClaimKey(std::string_view key);
    bool AtEnd() const { return Pos >= Content.size(); }
    int Next() { return static_cast<unsigned char>(Content[Pos++]); }
    TItem ReadBracketed();
    TItem ReadNumber();
    TItem ReadWord();
    template <class TValue, class TParse>
    TValue ReadKey(std::string_view key, TValue def, TItem (TLoadSave::*read)(), TParse parse);
    void WriteBracketed(std::string_view text);
    void Abandon();

    TMode Mode = TMode::Closed;
    // Reading: the whole file, the place of the next character, and whether the file could be read to its
    // real end (when not, an item that runs into the end of Content is incomplete).
    std::string Content;
    std::size_t Pos = 0;
    bool ReadComplete = true;
    // Set by the first entry that could not be read; every later request then gets its default.
    bool Failed = false;
    // The key read ahead but not yet claimed; empty when none.
    std::string PendingKey;
    // Writing: the temporary file and the two names.
    std::ofstream TextFile;
    std::string TargetName;
    std::string TempName;
};

} // namespace qor
