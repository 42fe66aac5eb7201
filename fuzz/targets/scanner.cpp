// Fuzz target: the scanner and the line formatter over arbitrary bytes.
//
// The bytes become editor lines either as a program file is split or at LF only, so that CR, NUL and
// the breakpoint byte also stand inside lines, as pasted text may put them there. Lines get breakpoints,
// every line is formatted as the editor formats it, and the scanner pulls tokens to the end of the text
// while it gives tokens back, skips blanks, maps positions to lines and jumps to other positions.
// fuzz-seeds: programs

#include "frontend/UConstants.h"
#include "frontend/UScanner.h"
#include "frontend/UTextModel.h"
#include "support/FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace qor;
using qor::fuzz::TChoices;

namespace {

std::vector<std::string> SplitAtLf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', start)) {
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    lines.emplace_back(bytes.substr(start));
    return lines;
}

std::size_t LeadingBlanks(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

// One line through the formatter, with the state of the line above.
void FormatLine(std::string line, bool& inComment, std::int32_t& nextIndent) {
    TZeilenInformation info;
    const std::size_t oldBlanks = LeadingBlanks(line);
    const std::string body = line.substr(oldBlanks);
    const int inserted = FormatProgramLine(line, inComment, info, nextIndent);
    QOR_FUZZ_CHECK(info.Indent >= 0 && info.NextIndent >= 0);
    QOR_FUZZ_CHECK(inserted == info.Indent - static_cast<std::int32_t>(oldBlanks));
    QOR_FUZZ_CHECK(line == std::string(static_cast<std::size_t>(info.Indent), ' ') + body);
    QOR_FUZZ_CHECK(info.Styles.size() == line.size() + 1 && info.Styles.back() == StylePlain);
    for (const char style : info.Styles)
        QOR_FUZZ_CHECK(style >= StyleKeyword && style <= StyleNumber);
    // The line as formatted is formatted already.
    TZeilenInformation again;
    std::string copy = line;
    QOR_FUZZ_CHECK(FormatProgramLine(copy, inComment, again, nextIndent) == 0 && copy == line);
    QOR_FUZZ_CHECK(again.Indent == info.Indent && again.NextIndent == info.NextIndent &&
                   again.InComment == info.InComment);
    inComment = info.InComment;
    nextIndent = info.NextIndent;
}

bool Contains(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

// What every token must satisfy, whatever came before it.
void CheckToken(const TScanner& scanner, TokenKind kind, std::int32_t start) {
    const int number = KindNumber(kind);
    QOR_FUZZ_CHECK(number >= KindNumber(TokenKind::OEOF) && number < TokenKindCount);
    QOR_FUZZ_CHECK(kind != TokenKind::OSpace && kind != TokenKind::OAnfZeich &&
                   kind != TokenKind::OGeschweiftAuf && kind != TokenKind::OGeschweiftZu);
    QOR_FUZZ_CHECK(scanner.TokenStart() == start && scanner.Pos() > start && scanner.CanPutBack());
    QOR_FUZZ_CHECK(!Contains(scanner.RawText(), '\r') && !Contains(scanner.RawText(), '\0'));
    const std::string& text = scanner.TokenText();
    switch (kind) {
    case TokenKind::OIdentifier: QOR_FUZZ_CHECK(!text.empty() && KeywordKind(text) == kind); break;
    case TokenKind::OIntegerconst: QOR_FUZZ_CHECK(text.empty() && scanner.IntValue() >= 0); break;
    case TokenKind::ORealConst:
        QOR_FUZZ_CHECK(text.empty() && std::isfinite(scanner.RealValue()) && scanner.RealValue() >= 0);
        break;
    case TokenKind::OStringConst:
        QOR_FUZZ_CHECK(!Contains(text, '\r') && !Contains(text, '\t') && !Contains(text, '\''));
        break;
    default:
        if (IsKeyword(kind)) QOR_FUZZ_CHECK(KeywordKind(text) == kind);
        break;
    }
}

void CheckLineCol(const TScanner& scanner, int lineCount) {
    const auto [line, column] = scanner.GetLineCol();
    QOR_FUZZ_CHECK(line >= 0 && column >= 0);
    QOR_FUZZ_CHECK(lineCount == 0 ? line == 0 : line < lineCount);
}

void CheckPutBack(TScanner& scanner) {
    scanner.PutBack();
    const std::int32_t back = scanner.Pos();
    QOR_FUZZ_CHECK(back == scanner.TokenStart() && !scanner.CanPutBack());
    scanner.PutBack(); // only the most recent token can be given back
    QOR_FUZZ_CHECK(scanner.Pos() == back);
}

void CheckSkipBlanks(TScanner& scanner) {
    const std::int32_t before = scanner.Pos();
    scanner.SkipBlanks();
    QOR_FUZZ_CHECK(scanner.Pos() >= before);
    const std::string& source = scanner.Source();
    const auto index = static_cast<std::size_t>(scanner.Pos() - 1);
    if (index + 1 < source.size()) {
        const char c = source[index];
        QOR_FUZZ_CHECK(c != ' ' && c != '\n' && c != '\f' && c != '\r');
    }
}

// A breakpoint set or cleared while the program runs: the separators change under the scanner, and the
// texts of the token read last stay as they were.
void ToggleBreakpoint(TScanner& scanner, TTextModel& editor, TChoices& choices) {
    if (editor.Count() == 0) return;
    TZeilenInformation& info = editor.LineInfo(static_cast<int>(choices.Below(editor.Count())));
    info.Breakpoint = !info.Breakpoint;
    const std::string raw = scanner.RawText();
    const std::string text = scanner.TokenText();
    scanner.MarkBreakpoints();
    QOR_FUZZ_CHECK(scanner.RawText() == raw && scanner.TokenText() == text);
}

enum class TMove { None, GiveBack, LineCol, SkipBlanks, Jump, Breakpoint };

// The move after a token. The token read again after a give-back is not given back again, so the
// pulling always moves on.
TMove NextMove(TChoices& choices, bool gaveBack) {
    switch (choices.Below(16)) {
    case 0: return gaveBack ? TMove::None : TMove::GiveBack;
    case 1: return TMove::LineCol;
    case 2: return TMove::SkipBlanks;
    case 3: return TMove::Jump;
    case 4: return TMove::Breakpoint;
    default: return TMove::None;
    }
}

// Pulls tokens to the end of the text, with give-backs, skips, line lookups, breakpoint changes and a few
// jumps between them.
void PullTokens(TScanner& scanner, TTextModel& editor, TChoices& choices) {
    const int lineCount = editor.Count();
    constexpr int MaxJumps = 8;
    const auto length = static_cast<std::int64_t>(scanner.Source().size());
    // Every token moves on by a character at least, and each is read at most twice.
    const std::int64_t budget = 2 * (MaxJumps + 1) * (length + 2);
    int jumps = 0;
    TMove move = TMove::None;
    for (std::int64_t step = 0;; ++step) {
        QOR_FUZZ_CHECK(step < budget);
        const std::int32_t start = scanner.Pos();
        const TokenKind kind = scanner.NextToken();
        CheckToken(scanner, kind, start);
        // A NUL inside a line reads as the end too, and AtEnd may still be set from before a jump back:
        // only a position past the last character is the end of the text.
        if (kind == TokenKind::OEOF && scanner.Pos() > length) break;
        move = NextMove(choices, move == TMove::GiveBack);
        switch (move) {
        case TMove::None: break;
        case TMove::GiveBack: CheckPutBack(scanner); break;
        case TMove::LineCol: CheckLineCol(scanner, lineCount); break;
        case TMove::SkipBlanks: CheckSkipBlanks(scanner); break;
        case TMove::Jump:
            if (jumps++ < MaxJumps)
                scanner.SetPosition(
                    1 + static_cast<std::int32_t>(choices.Below(static_cast<std::uint32_t>(length + 2))));
            break;
        case TMove::Breakpoint: ToggleBreakpoint(scanner, editor, choices); break;
        }
    }
    // Reading past the end keeps giving the end.
    for (int k = 0; k < 3; ++k) {
        const std::int32_t start = scanner.Pos();
        QOR_FUZZ_CHECK(scanner.NextToken() == TokenKind::OEOF && scanner.AtEnd());
        CheckToken(scanner, TokenKind::OEOF, start);
    }
    CheckLineCol(scanner, lineCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    TChoices choices(bytes);
    TTextModel editor;
    for (std::string& line : choices.OneIn(2) ? SplitProgramText(bytes) : SplitAtLf(bytes))
        editor.Add(std::move(line));

    bool inComment = false;
    std::int32_t nextIndent = 0;
    for (int i = 0; i < editor.Count(); ++i) {
        FormatLine(editor.Text(i), inComment, nextIndent);
        if (choices.OneIn(8)) editor.LineInfo(i).Breakpoint = true;
    }

    TScanner scanner;
    scanner.LoadProgram(editor);
    scanner.MarkBreakpoints();
    QOR_FUZZ_CHECK(scanner.LineStarts().size() == static_cast<std::size_t>(editor.Count()));
    PullTokens(scanner, editor, choices);
    return 0;
}
