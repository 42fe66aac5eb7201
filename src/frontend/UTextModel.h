#pragma once
// The program text as the editor holds it: an ordered list of 1252 lines, each with an optional line
// record, plus the program file format with its load and save.
//
// Threads: only the owning (main) thread changes the lines or a record, and always under LinesLock();
// it may read without the lock. Any other thread (the syntax check copying the text) takes LinesLock()
// for as long as it reads.

#include "base/UCp1252.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// What the editor knows about one line beyond its text.
struct TZeilenInformation {
    std::uint32_t LineColor = 0xFFFFFF; // 0x00BBGGRR; 0xFFFFFF means the editor's background
    std::string Styles;                 // one style code (0..4) per character, one more at the end
    bool InComment = false;             // the line ends inside a brace comment
    std::int32_t NextIndent = 0;        // columns the next line starts from
    std::int32_t Indent = 0;            // leading blanks the highlighter gave this line
    bool Breakpoint = false;
};

inline constexpr std::uint32_t NoLineColor = 0xFFFFFF;

inline constexpr std::string_view DiscardQuestion = "Soll das aktuelle Programm verworfen werden?";

// Texts of the file errors; the file name goes between prefix and suffix.
inline constexpr std::string_view FileErrorPrefix = "Die Datei \"";
inline constexpr std::string_view OpenErrorSuffix = "\" konnte nicht geöffnet werden."_cp;
inline constexpr std::string_view ReadErrorSuffix = "\" konnte nicht gelesen werden.";
inline constexpr std::string_view SaveErrorSuffix = "\" konnte nicht gespeichert werden.";

struct TLoadResult {
    std::string Header; // the file's first line, whatever it holds
    bool Loaded = false;
    std::string Error; // German, empty unless the file could not be read
    // A file written in UTF-8 is read as such and converted to code page 1252; a character that 1252
    // cannot hold becomes "?", and this German notice tells how many did. Empty otherwise.
    std::string Notice;
};

// Whether a program file was written in UTF-8 by a usual text editor: it starts with the byte-order
// mark, or it is valid UTF-8 with at least one sequence of more than one byte (plain ASCII reads alike
// either way, and 1252 text with letters beyond ASCII is hardly ever valid UTF-8).
bool IsUtf8File(std::string_view bytes);

struct TSaveResult {
    bool Saved = false;
    std::string Error; // German, empty on success
};

// Splits file bytes into lines: a line ends at CR, LF or CR LF; a final break adds no empty line;
// a byte 0 ends the text.
std::vector<std::string> SplitProgramText(std::string_view bytes);
// The file bytes of a program: the header and every line, each followed by CR LF.
std::string JoinProgramText(std::string_view header, const std::vector<std::string>& lines);

class TTextModel {
public:
    // Asked before a load throws away changed text; true means discard. Without a hook the text
    // is kept.
    using TDiscardHook = std::function<bool(std::string_view question)>;
    // Told after the whole text was replaced or emptied (load, Clear): the editor resets its undo
    // history, caret, selection and scroll position there.
    using TTextReplacedHook = std::function<void()>;

    TTextModel() = default;
    TTextModel(const TTextModel&) = delete;
    TTextModel& operator=(const TTextModel&) = delete;

    // The lines. Indices are 0-based; an index outside the list throws std::out_of_range (a caller's
    // bug, not a user error).
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Text(int line) const { return lines_.at(Index(line)).Text; }
    void SetText(int line, std::string text); // keeps the line's record
    void Insert(int line, std::string text);  // 0 <= line <= Count(); the new line has no record
    void Add(std::string text);
    void Delete(int line);
    // The line's record, created with its defaults on first need.
    TZeilenInformation& LineInfo(int line);
    // The line's record, or nullptr while it has none.
    TZeilenInformation* ExistingLineInfo(int line) { return lines_.at(Index(line)).Info.get(); }
    const TZeilenInformation* ExistingLineInfo(int line) const { return lines_.at(Index(line)).Info.get(); }

    bool Editable() const { return editable_; }
    void SetEditable(bool editable) { editable_ = editable; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    void SetDiscardHook(TDiscardHook hook) { askDiscard_ = std::move(hook); }
    void SetTextReplacedHook(TTextReplacedHook hook) { onTextReplaced_ = std::move(hook); }

    // Only while editable: frees every record and empties the list. Modified does not change.
    void Clear();

    // Loads a program file: the first line is returned as the header and dropped from the text; a
    // file without program lines leaves one empty line. Nothing changes when the model is read-only,
    // when the question about changed text is answered with no, or when the file cannot be read
    // (then Error says so).
    TLoadResult LoadFromFile(const std::filesystem::path& fileName);
    // Writes the header and the lines. The old file is replaced only by a completely written new one,
    // so a failed save leaves it as it was; Modified is cleared only on success.
    TSaveResult SaveToFile(const std::filesystem::path& fileName, std::string_view header);

private:
    struct TLine {
        std::string Text;
        std::unique_ptr<TZeilenInformation> Info;
    };

    // A negative index becomes one that at() refuses.
    static std::size_t Index(int line) { return line < 0 ? SIZE_MAX : static_cast<std::size_t>(line); }
    void ReplaceLines(std::vector<std::string> texts);
    void NotifyTextReplaced();

    std::vector<TLine> lines_;
    bool editable_ = true;
    bool modified_ = false;
    TDiscardHook askDiscard_;
    TTextReplacedHook onTextReplaced_;
};

} // namespace qor
