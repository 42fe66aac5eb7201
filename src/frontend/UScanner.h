#pragma once
// The scanner turns the program text into tokens on demand: there is no token list, the interpreter
// and the syntax check pull one token at a time and jump by saving and restoring positions. A
// position is a 1-based character position in Source and the only way the rest of the program names
// a place in it.
//
// Also here: FormatProgramLine, the per-line highlighter and indenter of the editor.

#include "frontend/UConstants.h"
#include "frontend/UTextModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace qor {

inline constexpr char BreakpointMark = 1;
inline constexpr char LineSeparator = '\r';

// Where the scanner finds TokenText of the last token.
enum class TScannerTextOrigin : std::uint8_t { Empty, Raw, Slice, StringContents };

// Follows from the kind alone, so a scan need not store it: names and keywords are their span of
// Source, a string literal its contents, a number has none, anything else its raw text.
constexpr TScannerTextOrigin TextOriginOf(TokenKind kind) {
    if (IsKeyword(kind) || kind == TokenKind::OIdentifier) return TScannerTextOrigin::Slice;
    switch (kind) {
    case TokenKind::OStringConst: return TScannerTextOrigin::StringContents;
    case TokenKind::OIntegerconst:
    case TokenKind::ORealConst:
    case TokenKind::OZahlenfehler: return TScannerTextOrigin::Empty;
    default: return TScannerTextOrigin::Raw;
    }
}

class TScanner {
public:
    TScanner() = default;

    // Builds Source from the editor's lines: for every line a separator (CR), its text and one blank,
    // then one final CR. Takes LinesLock while it reads. Breakpoint marks are not written here. The
    // scanner keeps a pointer to the editor for MarkBreakpoints, so the editor outlives it.
    void LoadProgram(const TTextModel& editor);
    // The same from a plain list of lines (a copy, a file read by the command line, a test).
    void LoadLines(const std::vector<std::string>& lines);

    // One character at Pos (NUL at the end, where AtEnd becomes true); Pos moves on.
    char ReadChar();
    void UnreadChar();
    TokenKind NextToken() {
        if (givenBack_.Valid) {
            if (!givenBack_.AfterBlanks && pos_ == tokenStart_) return ReadGivenBackAgain();
            if (givenBack_.AfterBlanks && pos_ - 1 == givenBack_.First && atEnd_ == givenBack_.AtEndBefore)
                return ReadGivenBackAfterBlanks();
        }
        if (tokenCacheOn_) {
            // A token scanned before from this position: the scan's outcome again, without the scan.
            if (!tokenCache_.empty()) {
                const TCachedToken& cached = tokenCache_[static_cast<std::uint32_t>(pos_) & cacheMask_];
                if (cached.Start == pos_ && cached.AtEndBefore == atEnd_) return Replay(cached);
            }
            return ScanAndRemember();
        }
        return ScanToken();
    }
    // Tokens are remembered by the position they were scanned from, until a breakpoint mark or a
    // new text changes what a scan would find. Switched off, every token is scanned anew.
    void SetTokenCache(bool on) {
        tokenCacheOn_ = on;
        ForgetTokens();
    }
    bool TokenCache() const { return tokenCacheOn_; }
    // Raised whenever the remembered tokens are forgotten (a load, a breakpoint mark that changed):
    // whatever else was read from the text before is stale then too.
    std::uint64_t TextGeneration() const { return textGeneration_; }
    // Reading ahead and coming back: Pos and AtEnd as they were (the token in hand is not kept).
    struct TPlace {
        std::int32_t Pos = 0;
        bool AtEnd = false;
    };
    TPlace Place() const { return {pos_, atEnd_}; }
    // The scanner after a statement that ran from a remembered form of it, its tokens unread: at
    // position (with AtEnd as given), with no token in hand and nothing read since.
    void ResumeAt(std::int32_t position, bool atEnd) {
        SetPosition(position);
        atEnd_ = atEnd;
        canPutBack_ = false;
        readFrom_ = readTo_ = 0;
        rawTextReady_ = tokenTextReady_ = false;
    }
    void Restore(TPlace place) {
        SetPosition(place.Pos);
        atEnd_ = place.AtEnd;
    }
    // Gives the last token back; only the most recent one, a second call does nothing.
    void PutBack() {
        if (!canPutBack_) return;
        // Field by field: a combined copy makes wide loads of fields just stored one by one, which
        // stall on the processor's store forwarding.
        // Reusable only while the scanner is as the token's scan left it: after a read or a jump
        // the token must be scanned again from its start.
        givenBack_.Valid = tokenIntact_;
        givenBack_.AfterBlanks = false;
        givenBack_.Fresh = tokenIntact_;
        givenBack_.AtEnd = atEnd_;
        givenBack_.AtEndBefore = atEndBeforeScan_;
        givenBack_.End = pos_;
        givenBack_.First = rawFrom_;
        tokenIntact_ = false;
        pos_ = tokenStart_;
        canPutBack_ = false;
        if (pos_ < limit_) atEnd_ = false;
    }
    std::int32_t GetPosition() const { return pos_; }
    void SetPosition(std::int32_t position) {
        pos_ = position;
        current_ = ' ';
        givenBack_.Valid = false;
        tokenIntact_ = false;
    }
    // Moves Pos to the first character of the next token (or breakpoint mark).
    void SkipBlanks();
    // 0-based editor line and column of Pos; the separator in front of a line is its column 0. A
    // program without lines gives (0, 0).
    std::pair<int, int> GetLineCol() const;
    void UpdateLineCol() { std::tie(lineNo_, columnNo_) = GetLineCol(); }
    // Rewrites every line separator from the editor's breakpoint flags (under LinesLock), so that a
    // breakpoint set during a run takes effect when the scanner next passes that line.
    void MarkBreakpoints();

    const std::string& Source() const { return source_; }
    const std::vector<std::int32_t>& LineStarts() const { return lineStarts_; }
    // The 1-based position of the next character to read.
    std::int32_t Pos() const { return pos_; }
    // Pos as it was when the last NextToken began.
    std::int32_t TokenStart() const { return tokenStart_; }
    bool CanPutBack() const { return canPutBack_; }
    bool AtEnd() const { return atEnd_; }
    // The character read last (a blank after SetPosition).
    char CurrentChar() const { return current_; }
    // A name as written, a string literal's contents, a symbol's RawText; empty for numbers.
    const std::string& TokenText() const {
        if (!tokenTextReady_) MakeTokenText();
        return tokenText_;
    }
    // TokenText of a name or keyword without copying it: it stays valid while the program is loaded.
    std::string_view TokenView() const {
        if (TextOriginOf(lastKind_) == TScannerTextOrigin::Slice)
            return std::string_view(source_.data() + rawFrom_,
                                    static_cast<std::size_t>(rawTo_ - 1 - rawFrom_));
        return TokenText();
    }
    // Every character read for the last token except CR and NUL, a given-back look-ahead included.
    const std::string& RawText() const {
        if (!rawTextReady_) MakeRawText();
        return rawText_;
    }
    std::int32_t IntValue() const { return intValue_; }
    double RealValue() const { return realValue_; }
    int LineNo() const { return lineNo_; }
    int ColumnNo() const { return columnNo_; }
    // The editor the program came from; nullptr after LoadLines.
    const TTextModel* Editor() const { return editor_; }

private:
    template <typename TextOf> void Build(std::size_t count, TextOf textOf);

    // Character at a 0-based index as ReadChar delivers it: NUL from the final separator on (and for
    // a position before the text).
    char At(std::int32_t index) const {
        return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(limit_) ? source_[index] : '\0';
    }
    // The first index from start on whose character skipped(c) refuses, as reading with At would
    // find it: At gives NUL from the final separator on. The loop itself needs no bound, since the
    // string's terminator behind the final separator is skipped by no caller.
    template <typename Skipped> std::int32_t SkipFrom(std::int32_t start, Skipped skipped) const {
        if (static_cast<std::uint32_t>(start) >= static_cast<std::uint32_t>(limit_)) return start;
        const char* const text = source_.data();
        std::int32_t i = start;
        while (skipped(text[i]))
            ++i;
        return i > limit_ ? limit_ : i;
    }
    // Reading the character at index moved Pos past it; AtEnd when that was the end of the text.
    void Consume(std::int32_t index) {
        pos_ = index + 2;
        if (index >= limit_) atEnd_ = true;
    }
    // Most tokens are never asked for their texts: NextToken only notes where they are in Source,
    // and the texts are copied out on the first request.
    void MakeTokenText() const;
    void MakeRawText() const;

    // What a scan from Start (with AtEnd as AtEndBefore) left in the scanner: Finish's arguments,
    // Pos and AtEnd after it, and the literal's value.
    struct TCachedToken {
        std::int32_t Start = 0; // 0: empty (no scan starts there)
        std::int32_t End = 0;
        std::int32_t RawFrom = 0;
        std::int32_t RawTo = 0;
        double RealValue = 0.0;
        std::int32_t IntValue = 0;
        TokenKind Kind = TokenKind::OEOF;
        char Current = ' ';
        bool AtEndBefore = false;
        bool AtEndAfter = false;
    };
    TokenKind Replay(const TCachedToken& cached);
    [[gnu::noinline]] TokenKind ScanAndRemember();
    void ForgetTokens();

    TokenKind ScanToken();
    [[gnu::noinline]] TokenKind ScanTokenGeneral(); // kept out of ScanToken, which then saves no registers
    [[gnu::noinline]] TokenKind ScanPlainReal(std::int32_t first, std::int32_t point); // as ScanTokenGeneral
    TokenKind Scanned(TokenKind kind, std::int32_t first, std::int32_t rawEnd);
    TokenKind ScannedWithLookAhead(TokenKind kind, std::int32_t first, std::int32_t lookAhead);
    TokenKind Finish(TokenKind kind, std::int32_t first, std::int32_t rawEnd, char current);
    // The end of the run of letters and digits from index on, and of the run of digits with their
    // value (above the 32-bit range: its maximum plus one). The final separator is neither, so the
    // runs end before it at the latest.
    std::int32_t WordEnd(std::int32_t index) const {
        const char* const text = source_.data();
        while (IsLetterOrDigit(text[index]))
            ++index;
        return index;
    }
    std::int32_t DigitsEnd(std::int32_t index, std::int64_t& value) const {
        constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
        const char* const text = source_.data();
        for (char c = text[index]; IsDigit(c); c = text[++index])
            value = std::min(value * 10 + (c - '0'), Max + 1);
        return index;
    }
    // The given-back token read again right away: its texts, values and spans are still those of
    // its first reading, and so is CurrentChar, since all that changes it invalidates the token
    // except SkipBlanks (AfterBlanks).
    TokenKind ReadGivenBackAgain() {
        givenBack_.Valid = false;
        pos_ = givenBack_.End;
        atEnd_ = givenBack_.AtEnd;
        canPutBack_ = true;
        tokenIntact_ = givenBack_.Fresh;
        return lastKind_;
    }
    // The given-back token after SkipBlanks stopped at its first character: what a new scan from
    // there would give, the characters SkipBlanks read are no longer part of its raw text.
    TokenKind ReadGivenBackAfterBlanks() {
        tokenStart_ = pos_;
        readFrom_ = readTo_ = 0;
        rawTextReady_ = false;
        if (TextOriginOf(lastKind_) == TScannerTextOrigin::Raw) tokenTextReady_ = false;
        current_ = At(rawTo_ - 1);
        return ReadGivenBackAgain();
    }
    // The characters at the indices [from, to) were read one after the other with ReadChar.
    void NoteRead(std::int32_t from, std::int32_t to) {
        if (rawTextReady_ || (readFrom_ != readTo_ && from != readTo_)) return AppendRead(from, to);
        if (readFrom_ == readTo_) readFrom_ = from;
        readTo_ = to;
    }
    // Both out of line: SkipBlanks then saves no registers on its usual way.
    [[gnu::noinline]] void AppendRead(std::int32_t from, std::int32_t to);
    [[gnu::noinline]] void SkipBlanksAndComments();

    // The readers of NextToken. Each starts with Pos just after the token's first character (at
    // 0-based index first) and returns the kind; rawEnd is set to one past the last index read.
    [[gnu::always_inline]] TokenKind ScanOne(std::int32_t& first, std::int32_t& rawEnd);
    [[gnu::always_inline]] TokenKind ScanName(std::int32_t first, std::int32_t& rawEnd);
    TokenKind ScanStar(std::int32_t first, std::int32_t& rawEnd);
    TokenKind ScanNumber(std::int32_t first, std::int32_t& rawEnd);
    TokenKind ScanString(std::int32_t first, std::int32_t& rawEnd);
    TokenKind ScanSlash(std::int32_t first, std::int32_t& rawEnd);
    TokenKind ScanBraceComment(std::int32_t first);
    TokenKind ScanPair(char symbol, std::int32_t first, std::int32_t& rawEnd);
    [[gnu::always_inline]] void LookAheadAndGiveBack(std::int32_t index, std::int32_t& rawEnd);
    TokenKind IntegerLiteral(std::int64_t value);
    void SkipLineCommentChars();
    bool ConvertReal(std::int32_t first, std::int32_t end);

    // The token given back last, as NextToken left the scanner after it: reading it again right away
    // (the interpreter's every expression level looks one token ahead and gives it back) restores
    // that state instead of scanning the same characters again. Anything else that moves or reads
    // invalidates it, except SkipBlanks that stops at the token's first character (AfterBlanks): a
    // new scan from there would find the same token.
    // End and First are kept apart: as neighbours the compiler copies them together from pos_ and
    // rawFrom_ with one wide load, which stalls right after the narrow stores to pos_.
    struct TGivenBack {
        // These four first: they end the eight flags every scan stores at once (see below).
        bool Valid = false;
        bool AfterBlanks = false;
        bool Fresh = false; // given back straight after its scan, nothing moved in between
        bool AtEnd = false;
        std::int32_t End = 0;
        bool AtEndBefore = false; // AtEnd before the scan, on which a new scan's AtEnd depends
        std::int32_t First = 0;   // 0-based index of the token's first character
    };
    // Every scan sets these eight flags to the same values (Finish): side by side and in this order,
    // they take a single 8-byte store. Only single flags are read, which that store forwards.
    bool tokenIntact_ = false; // the scanner is as the scan of the last token left it
    bool canPutBack_ = false;
    // Whether the texts of the last token were made; they are made on demand (a scanner belongs to
    // one thread).
    mutable bool tokenTextReady_ = true;
    mutable bool rawTextReady_ = true;
    TGivenBack givenBack_;
    bool atEndBeforeScan_ = false;
    TokenKind lastKind_ = TokenKind::OEOF;

    std::string source_{LineSeparator};
    std::vector<std::int32_t> lineStarts_;
    std::int32_t limit_ = 0; // source_.size() - 1: indices below it are delivered, the final CR never
    std::int32_t pos_ = 1;
    std::int32_t tokenStart_ = 0;
    bool atEnd_ = false;
    char current_ = ' ';
    mutable std::string tokenText_;
    mutable std::string rawText_;
    // RawText's span of Source. It ends one past the look-ahead of a name or the closing quote of a
    // string, so it gives TokenText's span of those too.
    std::int32_t rawFrom_ = 0;
    std::int32_t rawTo_ = 0;
    std::int32_t readFrom_ = 0; // characters ReadChar read after the token, still to be added
    std::int32_t readTo_ = 0;
    std::int32_t intValue_ = 0;
    double realValue_ = 0.0;
    int lineNo_ = 0;
    int columnNo_ = 0;
    const TTextModel* editor_ = nullptr;
    // Direct-mapped by position; made on the first scan after a load.
    std::vector<TCachedToken> tokenCache_;
    std::uint32_t cacheMask_ = 0;
    bool tokenCacheOn_ = true;
    std::uint64_t textGeneration_ = 0;
};


// Highlights one line and indents it: fills Styles (0 keyword, 1 string, 2 plain, 3 comment,
// 4 number; one more code 2 at the end), InComment, Indent and NextIndent of info, replaces the
// leading blanks by Indent blanks, and returns the number of characters inserted (negative when
// removed). previousInComment and previousNextIndent come from the line above (false and 0 for the
// first line).
int FormatProgramLine(std::string& line, bool previousInComment, TZeilenInformation& info,
                      std::int32_t previousNextIndent);

inline constexpr std::int32_t IndentStep = 3;

enum TStyle : char { StyleKeyword = 0, StyleString = 1, StylePlain = 2, StyleComment = 3, StyleNumber = 4 };

} // namespace qor
