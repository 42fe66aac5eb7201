/*
 * Loading reads a whole file into memory, converts UTF-8 to code page 1252 where needed, splits it
 * into lines, takes the first as header and swaps the rest in as the editor's text. Saving goes
 * the other way: header and lines are joined with CR LF and put in place through a temporary file.
 * The line list is shared state: changes to it are made under LinesLock, while file access happens
 * outside it. After Clear or a load has replaced the text, the registered callback is told, once
 * the lock is free again.
 */
#include "frontend/UTextModel.h"

#include "base/UCp1252.h"
#include "base/UCriticalSections.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace qor {

namespace fs = std::filesystem;

namespace {

// Written as a pair after each line, but SplitProgramText searches for either of its two
// characters, so a lone CR or LF ends a line too.
constexpr std::string_view LineBreak = "\r\n";

std::string FileError(const fs::path& fileName, std::string_view suffix) {
    std::string text(FileErrorPrefix);
    text += Utf8ToCp1252(fileName.string());
    text += suffix;
    return text;
}

// The whole file as bytes; false with the German reason in error when it cannot be opened or read.
bool ReadFileBytes(const fs::path& fileName, std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr) {
        error = FileError(fileName, OpenErrorSuffix);
        return false;
    }
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    // fread returns 0 at the end of the file as well as on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = FileError(fileName, ReadErrorSuffix);
    return !failed;
}

// A new file next to target that no one else uses; nullptr when the folder does not let us create one.
std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".~%016llx", static_cast<unsigned long long>(random()));
        temporary = target;
        temporary += suffix;
        // Mode "x" makes fopen fail when the name already exists, so no existing file is
        // overwritten. Only that failure is worth another random name; any other errno ends the
        // attempts at once.
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (file != nullptr || errno != EEXIST) return file;
    }
    return nullptr;
}

// Writes bytes to a temporary file and moves it over target, so target is either the old file or the
// complete new one. A link is followed, so the file it names is replaced and the link stays.
bool WriteReplacing(const fs::path& target, std::string_view bytes) {
    std::error_code ec;
    fs::path real = target;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) real = resolved;
    }
    fs::path temporary;
    // Created in the target's own folder because rename cannot move a file from one file system to
    // another.
    std::FILE* file = CreateTemporaryBeside(real, temporary);
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands before "&& ok" so that it runs even after a failed write; fclose in
    // particular must release the file in every case. Buffered data may reach the disk only here,
    // so both results count.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        const fs::file_status old = fs::status(real, ec);
        // The rename would otherwise give the target the new file's default permissions. A failure
        // here does not stop the save, since rename sets ec anew.
        if (!ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
        fs::rename(temporary, real, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += LineBreak;
}

} // namespace

// The text ends at the first NUL. A break at the very end adds no empty line, but two in a row do:
// "a\r\nb\n\nc" gives "a", "b", "" and "c", while "a\r\n" gives just "a".
std::vector<std::string> SplitProgramText(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of(LineBreak, i);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(i));
            break;
        }
        lines.emplace_back(bytes.substr(i, end - i));
        i = end + 1;
        // CR LF counts as one break; without this step its LF would give an extra empty line.
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return lines;
}

std::string JoinProgramText(std::string_view header, const std::vector<std::string>& lines) {
    std::string out;
    AppendLine(out, header);
    for (const std::string& line : lines)
        AppendLine(out, line);
    return out;
}

void TTextModel::SetText(int line, std::string text) {
    TLock lock(LinesLock());
    lines_.at(Index(line)).Text = std::move(text);
}

void TTextModel::Insert(int line, std::string text) {
    // line == Count() is allowed and appends.
    if (line < 0 || line > Count()) throw std::out_of_range("TTextModel::Insert");
    TLock lock(LinesLock());
    lines_.insert(lines_.begin() + line, TLine{std::move(text), nullptr});
}

void TTextModel::Add(std::string text) {
    TLock lock(LinesLock());
    lines_.push_back(TLine{std::move(text), nullptr});
}

void TTextModel::Delete(int line) {
    TLine& entry = lines_.at(Index(line));
    TLock lock(LinesLock());
    lines_.erase(lines_.begin() + (&entry - lines_.data()));
}

// The information is made on first request; until then Info is null. It lives on the heap, so the
// reference survives insertions that move the lines, but not the removal of its own line.
TZeilenInformation& TTextModel::LineInfo(int line) {
    TLine& entry = lines_.at(Index(line));
    if (!entry.Info) {
        TLock lock(LinesLock());
        entry.Info = std::make_unique<TZeilenInformation>();
    }
    return *entry.Info;
}

void TTextModel::Clear() {
    if (!editable_) return;
    ReplaceLines({});
    NotifyTextReplaced();
}

void TTextModel::ReplaceLines(std::vector<std::string> texts) {
    std::vector<TLine> fresh;
    fresh.reserve(texts.size());
    for (std::string& text : texts)
        fresh.push_back(TLine{std::move(text), nullptr});
    // Only the swap needs the lock. It is declared after fresh and so released first; the old
    // lines, now in fresh, are freed after that.
    TLock lock(LinesLock());
    lines_.swap(fresh);
}

void TTextModel::NotifyTextReplaced() {
    if (onTextReplaced_) onTextReplaced_();
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence at bytes[i] (no overlong forms, no surrogates, nothing
// beyond U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // The narrowed ranges of the second byte do the exclusions: E0 80 80 would be an overlong
        // NUL, ED A0 80 the surrogate U+D800, and F4 90 80 80 would be U+110000.
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

// The UTF-8 text in code page 1252; count tells how many characters became "?".
std::string Utf8FileToCp1252(std::string_view bytes, std::size_t& count) {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    std::string out;
    out.reserve(bytes.size());
    count = 0;
    // DecodeUtf8 moves i on to the next character, so the loop has no step of its own.
    for (std::size_t i = 0; i < bytes.size();) {
        const int b = CodePointToCp1252(DecodeUtf8(bytes, i));
        count += b < 0 ? 1 : 0;
        out.push_back(b < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(b)));
    }
    return out;
}

} // namespace

// Pure ASCII gives false, as its bytes mean the same in both encodings. One malformed sequence
// decides against UTF-8, for example a code page 1252 "ü" (FC), unless a byte order mark has
// already settled it.
bool IsUtf8File(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) return true;
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) return false;
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte;
}

TLoadResult TTextModel::LoadFromFile(const fs::path& fileName) {
    TLoadResult result;
    if (!editable_) return result;
    // Without a callback to ask, unsaved changes count as not to be discarded. A refusal returns
    // with Loaded false and Error empty, which tells it from a read failure.
    if (modified_ && !(askDiscard_ && askDiscard_(DiscardQuestion))) return result;
    // Read before touching anything, so an unreadable file costs the user nothing.
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes, result.Error)) return result;
    if (IsUtf8File(bytes)) {
        std::size_t lost = 0;
        bytes = Utf8FileToCp1252(bytes, lost);
        if (lost > 0)
            result.Notice = "Die Datei ist in UTF-8 geschrieben; " + std::to_string(lost) +
                            (lost == 1 ? " Zeichen, das" : " Zeichen, die") +
                            " QOR nicht darstellen kann, wurde" + (lost == 1 ? "" : "n") +
                            " durch \"?\" ersetzt.";
    }
    std::vector<std::string> texts = SplitProgramText(bytes);
    if (!texts.empty()) {
        result.Header = std::move(texts.front());
        texts.erase(texts.begin());
    }
    if (texts.empty()) texts.emplace_back(); // the editor always shows at least one line
    ReplaceLines(std::move(texts));
    modified_ = false;
    NotifyTextReplaced();
    result.Loaded = true;
    return result;
}

TSaveResult TTextModel::SaveToFile(const fs::path& fileName, std::string_view header) {
    std::string bytes;
    {
        // The lock covers only the copying into bytes, so other threads do not wait for the disk.
        TLock lock(LinesLock());
        std::size_t size = header.size() + LineBreak.size();
        for (const TLine& line : lines_)
            size += line.Text.size() + LineBreak.size();
        bytes.reserve(size);
        AppendLine(bytes, header);
        for (const TLine& line : lines_)
            AppendLine(bytes, line.Text);
    }
    TSaveResult result;
    // On failure modified_ keeps its value, so the text still counts as unsaved if it did before.
    if (!WriteReplacing(fileName, bytes)) {
        result.Error = FileError(fileName, SaveErrorSuffix);
        return result;
    }
    modified_ = false;
    result.Saved = true;
    return result;
}

} // namespace qor
