/*
 * Turns highlighted program text into RTF and prints it page by page. Both paths read one style
 * code per character: BuildRtf gets the codes as a string parallel to the text, while printing
 * takes them from the line records. PrintLines supplies a way to create missing records, and
 * PrintRange then works out the page grid once, cuts the lines into rows and hands them to
 * PrintRow. Printing runs under LinesLock throughout and may fill in records and change line text
 * on the way.
 */
#include "editor/UPrint.h"

#include "base/UCriticalSections.h"
#include "frontend/UScanner.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace qor {

// ---- RTF ------------------------------------------------------------------------------------------

namespace {

// The document's outer brace stays open here and BuildRtf closes it at the end. The empty first
// entry of the colour table is colour 0, the default, so \cf1 selects the blue and \cf2 the green.
constexpr std::string_view RtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}"
    "{\\f1\\fnil\\fcharset0 Times New Roman;}}"
    "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green196\\blue0;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// Undoes exactly what RtfStyleStart switches on for the same code, so a change to one needs the
// matching change in the other.
std::string_view RtfStyleEnd(char code) {
    switch (code) {
    case StyleKeyword: return "\\b0";
    case StyleString: return "\\cf0";
    case StyleComment: return "\\i0\\cf0";
    case StyleNumber: return "\\cf0";
    default: return "";
    }
}

std::string_view RtfStyleStart(char code) {
    switch (code) {
    case StyleKeyword: return "\\b";
    case StyleString: return "\\cf1";
    case StyleComment: return "\\i\\cf2";
    case StyleNumber: return "\\cf1";
    default: return "";
    }
}

// The umlauts, "ß" and the euro sign go as hex escapes; braces and backslashes are escaped too, or a
// copied brace comment would turn into RTF groups and lose its braces (or break the document).
void AppendRtfChar(std::string& rtf, unsigned char c) {
    static constexpr std::array<unsigned char, 8> hexEscaped = {128, 196, 214, 220, 223, 228, 246, 252};
    if (std::find(hexEscaped.begin(), hexEscaped.end(), c) != hexEscaped.end()) {
        static constexpr char digits[] = "0123456789abcdef";
        rtf += "\\'";
        // The high half of the byte comes first: 228 gives 14 and 4, written as \'e4. The byte
        // must be unsigned, or the shift would yield a negative index.
        rtf += digits[c >> 4];
        rtf += digits[c & 15];
    } else if (c == '{' || c == '}' || c == '\\') {
        rtf += '\\';
        rtf += static_cast<char>(c);
    } else {
        rtf += static_cast<char>(c);
    }
}

} // namespace

std::string BuildRtf(const std::string& text, const std::string& styles) {
    std::string rtf(RtfHeader);
    rtf.reserve(RtfHeader.size() + text.size() * 2 + 1);
    // Matches the state the header leaves behind, so text that begins plain needs no control
    // words.
    char rtfStyle = StylePlain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Line breaks are handled before the style is looked at, so they change no style. CR makes
        // the paragraph and LF is dropped, which turns a CR LF pair into one paragraph; both still
        // take up a place in styles.
        if (c == 13) {
            rtf += "\\par\n\r";
            continue;
        }
        if (c == 10) continue;
        // A style text shorter than the text is a caller's slip; its missing codes keep the style.
        const char code = i < styles.size() ? styles[i] : rtfStyle;
        // Control words are written just where the style changes. The blank ends the last control
        // word and is swallowed by the reader; without it the number 12 after \cf1 would be read
        // as \cf112.
        if (code != rtfStyle) {
            rtf += RtfStyleEnd(rtfStyle);
            rtf += RtfStyleStart(code);
            rtf += ' ';
            rtfStyle = code;
        }
        AppendRtfChar(rtf, c);
    }
    rtf += '}';
    return rtf;
}

// ---- Printing -------------------------------------------------------------------------------------

void HighlightWithFormatter(TTextModel& lines, int line) {
    // Walk up to the nearest line with a record, then down: no recursion over a long unhighlighted text.
    int first = line;
    while (first > 0 && lines.ExistingLineInfo(first - 1) == nullptr) --first;
    for (int i = first; i <= line; ++i) {
        bool previousInComment = false;
        std::int32_t previousNextIndent = 0;
        if (i > 0) {
            const TZeilenInformation* previous = lines.ExistingLineInfo(i - 1);
            previousInComment = previous->InComment;
            previousNextIndent = previous->NextIndent;
        }
        // A copy, because the formatter may rewrite it; the model is touched only when the result
        // reports a change.
        std::string text = lines.Text(i);
        if (FormatProgramLine(text, previousInComment, lines.LineInfo(i), previousNextIndent) != 0)
            lines.SetText(i, std::move(text));
    }
}

namespace {

struct TPrintLayout {
    std::int32_t LineHeight = 0;
    std::int32_t CharWidth = 0;
    std::int32_t Digits = 1;
    // Width of the number column in printer units, 0 when numbers are off.
    std::int32_t NumberWidth = 0;
    std::int32_t RowsPerPage = 1;
    std::int32_t CharsPerRow = 1;
    bool LineNumbers = false;
};

std::int32_t DigitsFor(int lineCount) {
    if (lineCount < 10) return 1;
    if (lineCount < 100) return 2;
    if (lineCount < 1000) return 3;
    return 4;
}

// Sets the printer font of a style code; any other code keeps the font of the character before.
void SetStyleFont(TPrinter& printer, char code) {
    switch (code) {
    case StyleKeyword: printer.SetFont(PrintFontName, PrintFontSize, true, false, kBlack); break;
    case StyleString:
    case StyleNumber: printer.SetFont(PrintFontName, PrintFontSize, false, false, 0xFF0000); break;
    case StylePlain: printer.SetFont(PrintFontName, PrintFontSize, false, false, kBlack); break;
    case StyleComment: printer.SetFont(PrintFontName, PrintFontSize, false, true, 0x00FF00); break;
    default: break;
    }
}

std::string PaddedNumber(int number, std::int32_t digits) {
    // Padding on the left lines up the colons: 7 with three digits becomes "  7:". The size test
    // also keeps the unsigned subtraction below from wrapping when the number is longer than
    // digits.
    std::string text = std::to_string(number);
    if (static_cast<std::int32_t>(text.size()) < digits) text.insert(0, digits - text.size(), ' ');
    return text + ":";
}

void PrintRow(TPrinter& printer, const TPrintLayout& layout, std::int32_t row, int number, bool showNumber,
              std::string_view text, std::string_view styles) {
    const std::int32_t y = row * layout.LineHeight + PrintMargin;
    if (showNumber && layout.LineNumbers) {
        printer.SetFont(PrintFontName, PrintFontSize, false, false, kBlack);
        printer.TextOut(PrintMargin, y, PaddedNumber(number, layout.Digits));
    }
    std::int32_t x = PrintMargin + layout.NumberWidth;
    // Characters are placed one by one on a fixed grid, so columns stay aligned even if bold or
    // italic glyphs differ in width. Past the end of styles the font set last stays in use.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i < styles.size()) SetStyleFont(printer, styles[i]);
        printer.TextOut(x, y, text.substr(i, 1));
        x += layout.CharWidth;
    }
}

// ensureRecord gives a line without a record its record, or does nothing.
void PrintRange(TPrinter& printer, const TTextModel& lines, const TPrintRange& range, bool lineNumbers,
                const THighlightLine& ensureRecord) {
    // Held until the document is finished, so other threads that take this lock cannot change the
    // lines under the references used below. The ensureRecord callback therefore runs with the
    // lock held.
    std::lock_guard<TCriticalSection> guard(LinesLock());
    const int count = lines.Count();
    TTextPlace from{0, 0};
    // Column 0 does no harm for the whole text, since columns are applied only to a selection.
    TTextPlace to{count - 1, 0};
    if (range.SelectionOnly) {
        from = range.From;
        to = range.To;
        // A selection made backwards is put in order first; the checks and clamps below rely on
        // from coming before to. An empty one returns before BeginDoc, so no document is started.
        if (to.Line < from.Line || (to.Line == from.Line && to.Col < from.Col)) std::swap(from, to);
        if (from.Line == to.Line && from.Col == to.Col) return;
        if (from.Line < 0) from = {0, 0};
        if (to.Line > count - 1) to = {count - 1, count > 0 ? static_cast<std::int32_t>(lines.Text(count - 1).size()) : 0};
    }

    TPrintLayout layout;
    layout.LineNumbers = lineNumbers;
    printer.SetFont(PrintFontName, PrintFontSize, false, false, kBlack);
    layout.LineHeight = std::max<std::int32_t>(1, printer.TextHeight("H|gj"));
    layout.CharWidth = std::max<std::int32_t>(1, printer.TextWidth("M"));
    layout.Digits = DigitsFor(count);
    // Room for the digits, the colon and one blank: 250 lines need 3 digits, so the column is 5
    // characters wide.
    layout.NumberWidth = lineNumbers ? (layout.Digits + 2) * layout.CharWidth : 0;
    // A page too small for one row or one character still prints one per row and page instead of
    // dividing by zero.
    layout.RowsPerPage = std::max<std::int32_t>(1, (printer.PageHeight() - 2 * PrintMargin) / layout.LineHeight);
    layout.CharsPerRow =
        std::max<std::int32_t>(1, (printer.PageWidth() - 2 * PrintMargin - layout.NumberWidth) / layout.CharWidth);

    printer.BeginDoc();
    std::int32_t row = 0;
    for (int d = from.Line; d <= to.Line && d < count; ++d) {
        // Must come before the text is fetched, because highlighting may replace the line's text
        // and leave an earlier reference stale.
        if (lines.ExistingLineInfo(d) == nullptr && ensureRecord) ensureRecord(d);
        const std::string& text = lines.Text(d);
        const TZeilenInformation* info = lines.ExistingLineInfo(d);
        const std::string_view styles = info != nullptr ? std::string_view(info->Styles) : std::string_view();
        const auto length = static_cast<std::int32_t>(text.size());
        std::int32_t begin = 0;
        std::int32_t end = length;
        if (range.SelectionOnly) {
            // A column beyond the line is pulled back to its end, and end cannot fall below begin,
            // so the substr calls below stay in range. Lines between the first and last are taken
            // whole.
            if (d == from.Line) begin = std::clamp(from.Col, 0, length);
            if (d == to.Line) end = std::clamp(to.Col, begin, length);
        }
        const std::string_view part = std::string_view(text).substr(begin, end - begin);
        const std::string_view partStyles = begin < static_cast<std::int32_t>(styles.size())
                                                ? styles.substr(begin, end - begin)
                                                : std::string_view();
        // The + 1 gives an empty line its one row and covers the remainder of a long one: 200
        // characters at 80 per row make 200 / 80 + 1 = 3 rows of 80, 80 and 40.
        const std::int32_t segments = static_cast<std::int32_t>(part.size()) / layout.CharsPerRow + 1;
        for (std::int32_t i = 0; i < segments; ++i) {
            const std::size_t at = static_cast<std::size_t>(i) * layout.CharsPerRow;
            const std::string_view segment = part.substr(at, layout.CharsPerRow);
            const std::string_view segmentStyles =
                at < partStyles.size() ? partStyles.substr(at, layout.CharsPerRow) : std::string_view();
            // The number appears on a line's first row and again when a continuation row opens a
            // new page.
            PrintRow(printer, layout, row, d + 1, i == 0 || row == 0, segment, segmentStyles);
            ++row;
            if (row > layout.RowsPerPage - 1) {
                row = 0;
                printer.NewPage();
            }
        }
    }
    printer.EndDoc();
}

} // namespace

void PrintLines(TPrinter& printer, TTextModel& lines, const TPrintRange& range, bool lineNumbers,
                const THighlightLine& highlight) {
    // A highlighter passed by the caller takes precedence over the built-in one. It is called for
    // printed lines that have no record yet, and must not assume LinesLock is free.
    PrintRange(printer, lines, range, lineNumbers, [&](int line) {
        if (highlight) highlight(line);
        else HighlightWithFormatter(lines, line);
    });
}

} // namespace qor
