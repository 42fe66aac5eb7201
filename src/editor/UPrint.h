#pragma once
// Printing the program with its highlighting, and the RTF version of a copy. Both read the style
// codes of the highlighter (0 keyword, 1 string, 2 plain, 3 comment, 4 number). No Qt here: the
// printer is the small interface below, implemented on QPrinter in UQtPrint and by a recording fake
// in the tests.

#include "drawing/UCanvas.h"
#include "frontend/UTextModel.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qor {

// The RTF text of a copy: text is the plain text with CR LF line breaks, styles one style code per
// character of it (CR and LF included).
std::string BuildRtf(const std::string& text, const std::string& styles);

// What the print layout needs of a printer. Sizes and places are device pixels.
class TPrinter {
public:
    virtual ~TPrinter() = default;
    virtual std::int32_t PageWidth() = 0;
    virtual std::int32_t PageHeight() = 0;
    virtual void SetFont(std::string_view name, std::int32_t pointSize, bool bold, bool italic, TColor color) = 0;
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    virtual std::int32_t TextWidth(std::string_view text) = 0;
    virtual std::int32_t TextHeight(std::string_view text) = 0;
    // Throws TPrintError when the job cannot be started (no printer, file not writable).
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};

// A print job that failed; the message is German.
class TPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view PrintFontName = "Courier New";
inline constexpr std::int32_t PrintFontSize = 10;
inline constexpr std::int32_t PrintMargin = 50;

// A place in the text: 0-based line and column.
struct TTextPlace {
    std::int32_t Line = 0;
    std::int32_t Col = 0;
};

// What to print: the whole text, or the characters from From up to, not including, To (the ordered
// selection; an empty one prints nothing).
struct TPrintRange {
    bool SelectionOnly = false;
    TTextPlace From;
    TTextPlace To;
};

// Gives a line that has no record yet its record (the editor passes its HighlightLine, which also
// keeps the caret in place). Called with LinesLock held.
using THighlightLine = std::function<void(int line)>;

// Highlights line i with the scanner's line formatter, first highlighting the lines before it that
// have no record (the carried comment and indentation come from line i - 1). A rewritten
// (re-indented) text is stored into the line. The caller holds LinesLock.
void HighlightWithFormatter(TTextModel& lines, int line);

// Prints the range of lines with their highlighting, optionally with line numbers, holding LinesLock
// for the whole job. Without a highlight function, HighlightWithFormatter is used.
void PrintLines(TPrinter& printer, TTextModel& lines, const TPrintRange& range, bool lineNumbers,
                const THighlightLine& highlight = {});

} // namespace qor
