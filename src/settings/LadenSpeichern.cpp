/*
 * Turns settings into a run of bracketed keys with their values, and back. A read loads the file
 * whole, then each request goes through ReadKey: ClaimKey matches the key, an item reader cuts out
 * the raw text, and a parser converts it. Position, pending key and failure flag carry over
 * between requests, so keys have to be asked for in the order they were written. Writes stream to
 * a temporary file, and only Close puts it in the target's place.
 */
#include "settings/LadenSpeichern.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace qor {

namespace {

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsLowerLetter(int c) {
    return c >= 'a' && c <= 'z';
}
bool IsSeparator(int c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// Never fails; it gives strings the same parser form that ReadKey expects for numbers and truth
// values.
std::optional<std::string> AsString(std::string text) {
    return text;
}

std::optional<std::int32_t> AsInteger(const std::string& text) {
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || ptr != end) return std::nullopt; // a lone "-", or out of 32 bits
    return n;
}

// Any other word counts as false, not as a failure: for "True", ReadWord skips the capital and
// delivers "rue", which gives false.
std::optional<bool> AsBoolean(const std::string& word) {
    return word == "true";
}

} // namespace

TLoadSave::~TLoadSave() {
    if (Mode == TMode::Writing) Abandon();
}

std::string TLoadSave::TemporaryName(const std::string& fileName) {
    return fileName + ".tmp";
}

bool TLoadSave::OpenRead(const std::string& fileName) {
    // Resets the state of an earlier use; a write still open on this object is committed here.
    Close();
    if (fileName.empty()) return true;
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open()) return true;
    // The file is small; holding it whole keeps the item reading free of stream states.
    char buffer[4096];
    // A short last block sets the fail state but still counts: 5000 bytes arrive as 4096, then 904
    // from a failed read, which are appended before the loop stops.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        Content.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (!file) break;
    }
    // A normal end of file sets only eof and fail; bad means that reading broke off early.
    ReadComplete = !file.bad();
    Mode = TMode::Reading;
    return false;
}

bool TLoadSave::OpenWrite(const std::string& fileName) {
    Close();
    if (fileName.empty()) return true;
    TempName = TemporaryName(fileName);
    TextFile.open(TempName, std::ios::binary | std::ios::trunc);
    if (!TextFile.is_open()) return true;
    TargetName = fileName;
    Mode = TMode::Writing;
    return false;
}

bool TLoadSave::Close() {
    // Kept in a local because the reset below serves both modes, while only a write has something
    // to commit.
    const TMode mode = Mode;
    Mode = TMode::Closed;
    Content.clear();
    Pos = 0;
    ReadComplete = true;
    Failed = false;
    PendingKey.clear();
    if (mode != TMode::Writing) return false;
    TextFile.flush();
    bool ok = TextFile.good();
    TextFile.close();
    // Closing can still fail while writing out buffered data, so the stream is checked again
    // before the rename.
    ok = ok && !TextFile.fail();
    std::error_code ec;
    if (ok) std::filesystem::rename(TempName, TargetName, ec);
    if (ok && !ec) return false;
    std::filesystem::remove(TempName, ec);
    return true;
}

void TLoadSave::Abandon() {
    TextFile.close();
    std::error_code ec;
    std::filesystem::remove(TempName, ec);
    Mode = TMode::Closed;
}

void TLoadSave::WriteBracketed(std::string_view text) {
    std::string item = "[";
    for (const char c : text) {
        // ReadBracketed drops this backslash and takes the next character as it is: C:\x is stored
        // as [C:\\x] and comes back as C:\x.
        if (c == '[' || c == '\\') item += '\\';
        item += c;
    }
    item += ']';
    TextFile << item;
}

void TLoadSave::WriteKeyString(std::string_view key, std::string_view text) {
    if (Mode != TMode::Writing) return;
    WriteBracketed(key);
    WriteBracketed(text);
}

void TLoadSave::WriteKeyInteger(std::string_view key, std::int32_t n) {
    if (Mode != TMode::Writing) return;
    WriteBracketed(key);
    // The trailing blank is needed: ReadNumber uses up one character after the digits, which would
    // otherwise be the "[" of the next key.
    TextFile << ' ' << std::to_string(n) << ' ';
}

void TLoadSave::WriteKeyBoolean(std::string_view key, bool b) {
    if (Mode != TMode::Writing) return;
    WriteBracketed(key);
    TextFile << (b ? " true " : " false ");
}

// A character other than "[" where a string should start reads as the empty string and is used up.
// A string that runs into the end of the file is incomplete: the file was cut.
TLoadSave::TItem TLoadSave::ReadBracketed() {
    while (!AtEnd() && IsSeparator(static_cast<unsigned char>(Content[Pos])))
        ++Pos;
    if (AtEnd()) return {false, {}};
    if (Next() != '[') return {true, {}};
    std::string text;
    while (!AtEnd()) {
        int c = Next();
        if (c == ']') return {true, text};
        if (c == '\\') {
            if (AtEnd()) break;
            c = Next();
            text += static_cast<char>(c);
            if (c == ']') return {true, text}; // an escaped "]" still ends the string
            continue;
        }
        text += static_cast<char>(c);
    }
    return {false, text};
}

// Everything up to the first digit or "-" is skipped; the first non-digit after it is used up.
TLoadSave::TItem TLoadSave::ReadNumber() {
    while (!AtEnd() && !IsDigit(Content[Pos]) && Content[Pos] != '-')
        ++Pos;
    if (AtEnd()) return {false, {}};
    std::string text(1, static_cast<char>(Next()));
    while (!AtEnd()) {
        const int c = Next();
        if (!IsDigit(c)) return {true, text};
        text += static_cast<char>(c);
    }
    // With no character after the digits, the number counts only if the whole file was read;
    // otherwise 12 could be the start of 123.
    return {ReadComplete, text};
}

// Everything up to the first lower-case letter is skipped; the word is the lower-case letters from there.
TLoadSave::TItem TLoadSave::ReadWord() {
    while (!AtEnd() && !IsLowerLetter(Content[Pos]))
        ++Pos;
    if (AtEnd()) return {false, {}};
    std::string word;
    while (!AtEnd() && IsLowerLetter(Content[Pos]))
        word += Content[Pos++];
    return {!AtEnd() || ReadComplete, word};
}

// A key that doesn't match stays pending with its value unread. If the file holds A then C, a
// request for B gets its default and a following one for C succeeds; a pending key that is never
// requested blocks everything behind it.
bool TLoadSave::ClaimKey(std::string_view key) {
    if (PendingKey.empty()) {
        TItem next = ReadBracketed();
        if (!next.ok) {
            Failed = true;
            return false;
        }
        PendingKey = std::move(next.text);
    }
    if (PendingKey != key) return false;
    PendingKey.clear();
    return true;
}

template <class TValue, class TParse>
TValue TLoadSave::ReadKey(std::string_view key, TValue def, TItem (TLoadSave::*read)(), TParse parse) {
    // ClaimKey comes last because it consumes input, which must not happen outside reading or
    // after a failure.
    if (Mode != TMode::Reading || Failed || !ClaimKey(key)) return def;
    const TItem item = (this->*read)();
    const auto value = item.ok ? parse(item.text) : std::nullopt;
    if (!value) {
        // The key is already used up and the position may lie inside a damaged item, so nothing
        // after it is read.
        Failed = true;
        return def;
    }
    return *value;
}

std::string TLoadSave::ReadKeyString(std::string_view key, std::string_view def) {
    return ReadKey<std::string>(key, std::string(def), &TLoadSave::ReadBracketed, AsString);
}

// After the claimed key, " 10 " gives 10, while " 99999999999 " exceeds 32 bits, fails in
// AsInteger and gives def.
std::int32_t TLoadSave::ReadKeyInteger(std::string_view key, std::int32_t def) {
    return ReadKey(key, def, &TLoadSave::ReadNumber, AsInteger);
}

bool TLoadSave::ReadKeyBoolean(std::string_view key, bool def) {
    return ReadKey(key, def, &TLoadSave::ReadWord, AsBoolean);
}

} // namespace qor
