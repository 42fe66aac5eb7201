#include "frontend/UScanner.h"

#include "base/UCriticalSections.h"
#include "base/UDecimalSeparator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace qor {

namespace {

// What NextToken does with a character: one table lookup decides, derived from CharClass.
enum class TAction : std::uint8_t {
    Skip, // blanks, "?", "}", other and control characters
    Eof,
    Stop,
    Name,
    Star,
    Number,
    Quote,
    Single,
    Dot,
    Colon,
    Less,
    Equal,
    Greater,
    Slash,
    Brace,
};

consteval TAction ActionOfClass(TokenKind kind) {
    switch (kind) {
    case TokenKind::OTC: return TAction::Name;
    case TokenKind::OTZ: return TAction::Number;
    case TokenKind::OAnfZeich: return TAction::Quote;
    case TokenKind::OMal: return TAction::Star;
    case TokenKind::Punkt: return TAction::Dot;
    case TokenKind::ODoppelpunkt: return TAction::Colon;
    case TokenKind::OKleiner: return TAction::Less;
    case TokenKind::OGleich: return TAction::Equal;
    case TokenKind::OGroesser: return TAction::Greater;
    case TokenKind::OGeteilt: return TAction::Slash;
    case TokenKind::OGeschweiftAuf: return TAction::Brace;
    case TokenKind::KlammerAuf:
    case TokenKind::KlammerZu:
    case TokenKind::OPlus:
    case TokenKind::Komma:
    case TokenKind::OMinus:
    case TokenKind::Strichpunkt:
    case TokenKind::Adresse:
    case TokenKind::EckigeKlammerAuf:
    case TokenKind::EckigeKlammerZu:
    case TokenKind::Zeiger: return TAction::Single;
    default: return TAction::Skip;
    }
}

consteval std::array<TAction, 256> MakeActions() {
    std::array<TAction, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = ActionOfClass(CharClass[c]);
    table[0] = TAction::Eof;
    table[static_cast<unsigned char>(BreakpointMark)] = TAction::Stop;
    return table;
}

constexpr std::array<TAction, 256> Actions = MakeActions();

TAction ActionOf(char c) {
    return Actions[static_cast<unsigned char>(c)];
}

// A symbol and the kind it becomes when a given character follows it.
struct TPairRule {
    TokenKind Alone;
    char Second1;
    TokenKind With1;
    char Second2;
    TokenKind With2;
};

TPairRule PairRule(TAction action) {
    switch (action) {
    case TAction::Dot: return {TokenKind::Punkt, '.', TokenKind::PunktPunkt, 0, TokenKind::Punkt};
    case TAction::Colon:
        return {TokenKind::ODoppelpunkt, '=', TokenKind::Doppelpunktgleich, 0, TokenKind::ODoppelpunkt};
    case TAction::Less:
        return {TokenKind::OKleiner, '=', TokenKind::OKleinergleich, '>', TokenKind::OUngleich};
    case TAction::Equal: return {TokenKind::OGleich, '=', TokenKind::OGleichGleich, 0, TokenKind::OGleich};
    default: return {TokenKind::OGroesser, '=', TokenKind::OGroessergleich, 0, TokenKind::OGroesser};
    }
}

// out += text[from, to) without the characters drop1 and drop2.
void AppendWithout(std::string& out, const std::string& text, std::int32_t from, std::int32_t to, char drop1,
                   char drop2) {
    std::int32_t run = from;
    for (std::int32_t i = from; i < to; ++i) {
        if (text[i] != drop1 && text[i] != drop2) continue;
        out.append(text, run, i - run);
        run = i + 1;
    }
    out.append(text, run, to - run);
}

void AssignWithout(std::string& out, const std::string& text, std::int32_t from, std::int32_t to, char drop1,
                   char drop2) {
    out.clear();
    AppendWithout(out, text, from, to, drop1, drop2);
}

// The characters SkipBlanks passes without a second look.
consteval std::array<bool, 256> MakeBlanks() {
    std::array<bool, 256> table{};
    for (const char c : {' ', '\n', '\f', '\r'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

constexpr std::array<bool, 256> Blanks = MakeBlanks();

bool IsEndKeyword(TokenKind kind) {
    return kind == TokenKind::KSternWiederhole || kind == TokenKind::KSternWenn ||
           kind == TokenKind::KSternSolange || kind == TokenKind::KSternFuer;
}

// Decimal exponent of the first significant digit of a real literal whose mantissa is not zero: a range
// error of the conversion is an overflow when it is positive and an underflow when it is negative.
std::int64_t DecimalMagnitude(std::string_view literal) {
    std::size_t i = 0;
    std::int64_t integerDigits = 0;
    std::int64_t leadingZeros = 0;
    bool significant = false;
    for (; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) {
        significant = significant || literal[i] != '0';
        if (significant) ++integerDigits;
    }
    if (i < literal.size() && literal[i] == '.') ++i;
    for (; !significant && i < literal.size() && literal[i] == '0'; ++i)
        ++leadingZeros;
    while (i < literal.size() && literal[i] != 'e' && literal[i] != 'E')
        ++i;
    std::int64_t exponent = 0;
    bool negative = false;
    if (++i < literal.size() && (literal[i] == '-' || literal[i] == '+')) negative = literal[i++] == '-';
    for (; i < literal.size(); ++i)
        exponent = std::min<std::int64_t>(exponent * 10 + (literal[i] - '0'), 1 << 30);
    if (negative) exponent = -exponent;
    return (significant ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
}

constexpr std::array<double, 16> PowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A real literal of digits "." digits (the point at index point) with at most 15 digits and no
// exponent is its digits divided by a power of ten: both are exact doubles, so the one division rounds
// as the full conversion does (Clinger's fast path). end becomes one past its last digit.
bool PlainDecimal(const char* text, std::int32_t first, std::int32_t point, std::int32_t& end,
                  double& value) {
    std::uint64_t digits = 0; // wraps beyond 19 digits, but then it is not used
    for (std::int32_t i = first; i < point; ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    for (end = point + 1; IsDigit(text[end]); ++end)
        digits = digits * 10 + static_cast<std::uint64_t>(text[end] - '0');
    const std::int32_t fraction = end - point - 1;
    if (fraction == 0 || end - first - 1 > 15 || UpperCaseGerman(text[end]) == 'E') return false;
    // Below 10^15 the digits are a signed number, whose conversion needs no test of the sign bit.
    value = static_cast<double>(static_cast<std::int64_t>(digits)) /
            PowersOfTen[static_cast<std::size_t>(fraction)];
    return true;
}

// A real literal makes "." the separator for good. Written only when it changes: the scanner passes
// real literals at every run of a loop, and the separator is shared by all threads.
void UseDotAsDecimalSeparator() {
    if (DecimalSeparator() != '.') SetDecimalSeparator('.');
}

} // namespace

template <typename TextOf> void TScanner::Build(std::size_t count, TextOf textOf) {
    std::size_t total = 1;
    for (std::size_t i = 0; i < count; ++i)
        total += textOf(i).size() + 2;
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("program text too long for 32-bit positions");
    source_.clear();
    source_.reserve(total);
    lineStarts_.clear();
    lineStarts_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        lineStarts_.push_back(static_cast<std::int32_t>(source_.size()) + 1);
        source_ += LineSeparator;
        source_ += textOf(i);
        source_ += ' ';
    }
    source_ += LineSeparator;
    limit_ = static_cast<std::int32_t>(source_.size()) - 1;
    pos_ = 1;
    atEnd_ = false;
    tokenStart_ = 0;
    canPutBack_ = false;
    current_ = ' ';
    // No token yet, as in a new scanner: the last one's spans were positions in the old text.
    lastKind_ = TokenKind::OEOF;
    rawFrom_ = rawTo_ = readFrom_ = readTo_ = 0;
    intValue_ = 0;
    realValue_ = 0.0;
    atEndBeforeScan_ = false;
    tokenText_.clear();
    rawText_.clear();
    tokenTextReady_ = rawTextReady_ = true;
    givenBack_ = TGivenBack{};
    tokenIntact_ = false;
    ForgetTokens();
}

void TScanner::LoadProgram(const TTextModel& editor) {
    TLock lock(LinesLock());
    Build(static_cast<std::size_t>(editor.Count()),
          [&](std::size_t i) { return std::string_view(editor.Text(static_cast<int>(i))); });
    editor_ = &editor;
}

void TScanner::LoadLines(const std::vector<std::string>& lines) {
    Build(lines.size(), [&](std::size_t i) { return std::string_view(lines[i]); });
    editor_ = nullptr;
}

char TScanner::ReadChar() {
    givenBack_.Valid = false;
    tokenIntact_ = false;
    const std::int32_t index = pos_ - 1;
    const char c = At(index);
    if (!rawTextReady_ && (readFrom_ == readTo_ || index == readTo_)) {
        // Characters read one after the other behind a token are noted as a second span of its raw
        // text, which drops CR and NUL when it is made.
        if (readFrom_ == readTo_) readFrom_ = index;
        readTo_ = index + 1;
    } else {
        if (!rawTextReady_) MakeRawText();
        if (c != '\0' && c != '\r') rawText_ += c;
    }
    Consume(index);
    current_ = c;
    return c;
}

void TScanner::UnreadChar() {
    givenBack_.Valid = false;
    tokenIntact_ = false;
    --pos_;
    if (pos_ < limit_) atEnd_ = false;
}

void TScanner::MakeRawText() const {
    // Past the end of the text a token reads only NULs, so its spans can start beyond the text.
    const std::int32_t to = std::min(rawTo_, limit_);
    AssignWithout(rawText_, source_, std::min(rawFrom_, to), to, '\r', '\0');
    if (readFrom_ < readTo_) {
        const std::int32_t readTo = std::min(readTo_, limit_);
        AppendWithout(rawText_, source_, std::min(readFrom_, readTo), readTo, '\r', '\0');
    }
    rawTextReady_ = true;
}

void TScanner::MakeTokenText() const {
    switch (TextOriginOf(lastKind_)) {
    case TScannerTextOrigin::Empty: tokenText_.clear(); break;
    case TScannerTextOrigin::Raw: tokenText_ = RawText(); break;
    case TScannerTextOrigin::Slice:
        tokenText_.assign(source_.data() + rawFrom_, rawTo_ - 1 - rawFrom_);
        break;
    case TScannerTextOrigin::StringContents:
        AssignWithout(tokenText_, source_, rawFrom_ + 1, rawTo_ - 1, '\r', '\t');
        break;
    }
    tokenTextReady_ = true;
}

// The frequent shapes (a name or keyword, a one-character symbol, ":=", a "*" or end keyword, a
// plain integer) are read here without the general readers and their stores; every other token is
// read again from the start by ScanTokenGeneral, since nothing was changed yet.
TokenKind TScanner::ScanToken() {
    const std::int32_t start = pos_ - 1;
    // Outside the text (or with none) only the general readers know what to deliver.
    if (static_cast<std::uint32_t>(start) >= static_cast<std::uint32_t>(limit_)) return ScanTokenGeneral();
    // Read straight from Source, without At's bound: the final separator is skipped and the string's
    // terminator behind it is not, so the loop stops inside the string, and a NUL goes the general way.
    const char* const text = source_.data();
    std::int32_t i = start;
    while (ActionOf(text[i]) == TAction::Skip)
        ++i;
    const char c = text[i];
    switch (ActionOf(c)) {
    case TAction::Name: {
        const std::int32_t end = WordEnd(i + 1);
        return ScannedWithLookAhead(KeywordKind(std::string_view(text + i, end - i)), i, end);
    }
    case TAction::Single: return Scanned(CharClassOf(c), i, i + 1);
    case TAction::Colon:
        if (text[i + 1] != '=') break;
        return Scanned(TokenKind::Doppelpunktgleich, i, i + 2);
    case TAction::Star: {
        const std::int32_t end = WordEnd(i + 1);
        const TokenKind kind = KeywordKind(std::string_view(text + i, end - i));
        if (IsEndKeyword(kind)) return ScannedWithLookAhead(kind, i, end);
        ScannedWithLookAhead(TokenKind::OMal, i, end);
        pos_ = i + 2; // a plain "*": the word after it is read again as a token of its own
        return TokenKind::OMal;
    }
    case TAction::Number: {
        std::int64_t value = 0;
        const std::int32_t end = DigitsEnd(i, value);
        if (text[end] == '.') return ScanPlainReal(i, end);
        if (UpperCaseGerman(text[end]) == 'E') break;
        return ScannedWithLookAhead(IntegerLiteral(value), i, end);
    }
    default: break;
    }
    return ScanTokenGeneral();
}

// The usual real literal, digits "." digits, read without the general readers; any other number
// after "." (an exponent, over 15 digits, "1..5", "1.") goes the general way.
TokenKind TScanner::ScanPlainReal(std::int32_t first, std::int32_t point) {
    std::int32_t end = 0;
    double value = 0.0;
    if (!PlainDecimal(source_.data(), first, point, end, value)) return ScanTokenGeneral();
    UseDotAsDecimalSeparator();
    realValue_ = value;
    return ScannedWithLookAhead(TokenKind::ORealConst, first, end);
}

TokenKind TScanner::ScanTokenGeneral() {
    atEndBeforeScan_ = atEnd_;
    tokenStart_ = pos_;
    std::int32_t first = 0;
    std::int32_t rawEnd = 0;
    TokenKind kind = ScanOne(first, rawEnd);
    while (kind == TokenKind::OSpace)
        kind = ScanOne(first, rawEnd);
    return Finish(kind, first, rawEnd, At(rawEnd - 1));
}

// A token of the fast path whose characters are [first, rawEnd); the next token starts after one
// more character, which was read and is given back when it does not belong to the token. AtEnd
// stays: the token lies inside the text.
inline TokenKind TScanner::Scanned(TokenKind kind, std::int32_t first, std::int32_t rawEnd) {
    atEndBeforeScan_ = atEnd_;
    tokenStart_ = pos_;
    pos_ = rawEnd + 1;
    return Finish(kind, first, rawEnd, source_[rawEnd - 1]);
}

// The token ends in front of lookAhead, the character read to see that and given back. Runs of
// letters and digits end before the blank behind the last line at the latest, so lookAhead lies
// inside the text and only that blank can leave AtEnd as it was.
inline TokenKind TScanner::ScannedWithLookAhead(TokenKind kind, std::int32_t first, std::int32_t lookAhead) {
    const bool atEnd = lookAhead + 1 >= limit_ && atEnd_;
    atEndBeforeScan_ = atEnd_;
    tokenStart_ = pos_;
    pos_ = lookAhead + 1;
    atEnd_ = atEnd;
    return Finish(kind, first, lookAhead + 1, source_[lookAhead]);
}

// current is the character at rawEnd - 1 as At gives it.
inline TokenKind TScanner::Finish(TokenKind kind, std::int32_t first, std::int32_t rawEnd, char current) {
    // The flags in their order in the scanner, for the one store. The given-back token's other flags
    // count only while it is valid.
    tokenIntact_ = true;
    canPutBack_ = true;
    tokenTextReady_ = rawTextReady_ = false;
    givenBack_.Valid = givenBack_.AfterBlanks = givenBack_.Fresh = givenBack_.AtEnd = false;
    current_ = current;
    rawFrom_ = first;
    rawTo_ = rawEnd;
    readFrom_ = readTo_ = 0;
    lastKind_ = kind;
    return kind;
}

TokenKind TScanner::Replay(const TCachedToken& cached) {
    atEndBeforeScan_ = atEnd_;
    tokenStart_ = pos_;
    pos_ = cached.End;
    atEnd_ = cached.AtEndAfter;
    if (cached.Kind == TokenKind::OIntegerconst) intValue_ = cached.IntValue;
    if (cached.Kind == TokenKind::ORealConst) {
        realValue_ = cached.RealValue;
        UseDotAsDecimalSeparator();
    }
    return Finish(cached.Kind, cached.RawFrom, cached.RawTo, cached.Current);
}

TokenKind TScanner::ScanAndRemember() {
    const std::int32_t start = pos_;
    const bool atEndBefore = atEnd_;
    const TokenKind kind = ScanToken();
    // Only scans inside the text; a faulty literal ends the run anyway and is not worth a slot.
    if (static_cast<std::uint32_t>(start - 1) >= static_cast<std::uint32_t>(limit_) ||
        kind == TokenKind::OZahlenfehler)
        return kind;
    if (tokenCache_.empty()) {
        // A slot per character up to 8192, a power of two: a loop's tokens rarely share one.
        std::size_t slots = 64;
        while (slots < source_.size() && slots < 8192)
            slots *= 2;
        tokenCache_.assign(slots, TCachedToken{});
        cacheMask_ = static_cast<std::uint32_t>(slots - 1);
    }
    TCachedToken& cached = tokenCache_[static_cast<std::uint32_t>(start) & cacheMask_];
    cached.Start = start;
    cached.End = pos_;
    cached.RawFrom = rawFrom_;
    cached.RawTo = rawTo_;
    cached.RealValue = realValue_;
    cached.IntValue = intValue_;
    cached.Kind = kind;
    cached.Current = current_;
    cached.AtEndBefore = atEndBefore;
    cached.AtEndAfter = atEnd_;
    return kind;
}

void TScanner::ForgetTokens() {
    ++textGeneration_;
    tokenCache_.clear();
    cacheMask_ = 0;
}

inline TokenKind TScanner::ScanOne(std::int32_t& first, std::int32_t& rawEnd) {
    const std::int32_t i = SkipFrom(pos_ - 1, [](char c) { return ActionOf(c) == TAction::Skip; });
    const char c = At(i);
    const TAction action = ActionOf(c);
    first = i;
    // The frequent kinds first; they never start at the end of the text.
    if (action == TAction::Name) return ScanName(first, rawEnd);
    rawEnd = i + 1;
    if (action == TAction::Single) {
        pos_ = i + 2;
        return CharClassOf(c);
    }
    Consume(i);
    switch (action) {
    case TAction::Skip:
    case TAction::Eof: return TokenKind::OEOF;
    case TAction::Stop: return TokenKind::OStop;
    case TAction::Star: return ScanStar(first, rawEnd);
    case TAction::Number: return ScanNumber(first, rawEnd);
    case TAction::Quote: return ScanString(first, rawEnd);
    case TAction::Slash: return ScanSlash(first, rawEnd);
    case TAction::Brace: return ScanBraceComment(first);
    default: return ScanPair(c, first, rawEnd);
    }
}

// Reads the character at index as the one that ends a token and gives it back.
inline void TScanner::LookAheadAndGiveBack(std::int32_t index, std::int32_t& rawEnd) {
    rawEnd = index + 1;
    pos_ = index + 1;
    if (index >= limit_)
        atEnd_ = true;
    else if (index + 1 < limit_)
        atEnd_ = false;
}

inline TokenKind TScanner::ScanName(std::int32_t first, std::int32_t& rawEnd) {
    // The final separator of the text is no letter, so the name ends before it at the latest.
    const std::int32_t i = WordEnd(first + 1);
    LookAheadAndGiveBack(i, rawEnd);
    return KeywordKind(std::string_view(source_.data() + first, i - first));
}

TokenKind TScanner::ScanStar(std::int32_t first, std::int32_t& rawEnd) {
    const std::int32_t i = WordEnd(first + 1);
    LookAheadAndGiveBack(i, rawEnd);
    const TokenKind kind = KeywordKind(std::string_view(source_).substr(first, i - first));
    if (IsEndKeyword(kind)) return kind;
    pos_ = first + 2; // a plain "*": the word after it is read again as a token of its own
    return TokenKind::OMal;
}

TokenKind TScanner::ScanNumber(std::int32_t first, std::int32_t& rawEnd) {
    std::int64_t value = 0;
    std::int32_t i = DigitsEnd(first, value);
    bool real = false;
    if (At(i) == '.') {
        if (At(i + 1) == '.') {
            // "1..5": the integer ends before the "..", which is read again as PunktPunkt.
            Consume(i + 1);
            rawEnd = i + 2;
            UnreadChar();
            UnreadChar();
            return IntegerLiteral(value);
        }
        real = true;
        for (++i; IsDigit(At(i)); ++i) {
        }
    }
    if (UpperCaseGerman(At(i)) == 'E') {
        real = true;
        ++i;
        if (At(i) == '-' || At(i) == '+') ++i;
        while (IsDigit(At(i)))
            ++i;
    }
    LookAheadAndGiveBack(i, rawEnd);
    if (!real) return IntegerLiteral(value);
    return ConvertReal(first, i) ? TokenKind::ORealConst : TokenKind::OZahlenfehler;
}

TokenKind TScanner::IntegerLiteral(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return TokenKind::OZahlenfehler;
    intValue_ = static_cast<std::int32_t>(value);
    return TokenKind::OIntegerconst;
}

bool TScanner::ConvertReal(std::int32_t first, std::int32_t end) {
    UseDotAsDecimalSeparator();
    const std::string_view literal = std::string_view(source_).substr(first, end - first);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (stop != literal.data() + literal.size()) return false; // "1e", "1e+": an exponent without digits
    if (error == std::errc::result_out_of_range) {
        if (DecimalMagnitude(literal) > 0) return false; // not finite
        value = 0.0;
    } else if (error != std::errc() || !std::isfinite(value)) {
        return false;
    }
    realValue_ = value;
    return true;
}

TokenKind TScanner::ScanString(std::int32_t first, std::int32_t& rawEnd) {
    std::int32_t i = first + 1;
    for (char c = At(i); c != '\'' && c != '\0'; c = At(++i)) {
    }
    Consume(i); // the closing quote, or the NUL at the end of the text
    rawEnd = i + 1;
    return TokenKind::OStringConst;
}

TokenKind TScanner::ScanSlash(std::int32_t first, std::int32_t& rawEnd) {
    if (At(first + 1) != '/') {
        LookAheadAndGiveBack(first + 1, rawEnd);
        return TokenKind::OGeteilt;
    }
    // A line comment ends with its line: after the CR, or in front of a breakpoint mark, which must
    // still be read as OStop.
    std::int32_t i = first + 2;
    for (char c = At(i); c != '\r' && c != '\0' && c != BreakpointMark; c = At(++i)) {
    }
    Consume(i);
    if (At(i) == BreakpointMark) UnreadChar();
    return TokenKind::OSpace;
}

TokenKind TScanner::ScanBraceComment(std::int32_t first) {
    std::int32_t i = first + 1;
    while (i < limit_ && source_[i] != '}')
        ++i;
    Consume(i);
    return TokenKind::OSpace;
}

TokenKind TScanner::ScanPair(char symbol, std::int32_t first, std::int32_t& rawEnd) {
    const TPairRule rule = PairRule(ActionOf(symbol));
    const char next = At(first + 1);
    Consume(first + 1);
    rawEnd = first + 2;
    if (next == rule.Second1) return rule.With1;
    if (next != '\0' && next == rule.Second2) return rule.With2;
    UnreadChar();
    return rule.Alone;
}

// Reads that do not continue the noted span go into the raw text at once, as ReadChar does.
void TScanner::AppendRead(std::int32_t from, std::int32_t to) {
    if (!rawTextReady_) MakeRawText();
    for (std::int32_t i = from; i < to; ++i)
        if (const char c = At(i); c != '\0' && c != '\r') rawText_ += c;
}

void TScanner::SkipBlanks() {
    // Blanks and line ends alone are skipped in one pass; comments take the character by character
    // way below.
    const std::int32_t start = pos_ - 1;
    const std::int32_t i = SkipFrom(start, [](char c) { return Blanks[static_cast<unsigned char>(c)]; });
    const char c = At(i);
    if (c == '/' || c == '{') return SkipBlanksAndComments();
    givenBack_.Valid = givenBack_.Valid && givenBack_.Fresh && pos_ == tokenStart_ && i == givenBack_.First;
    givenBack_.AfterBlanks = true;
    tokenIntact_ = false;
    current_ = c;
    pos_ = i + 1;
    if (i >= limit_)
        atEnd_ = true;
    else if (i + 1 < limit_)
        atEnd_ = false;
    // Every character up to c was read, and c given back. Last, so that a call of AppendRead is a jump.
    NoteRead(start, i + 1);
}

void TScanner::SkipBlanksAndComments() {
    for (;;) {
        const char c = ReadChar();
        if (c == ' ' || c == '\n' || c == '\f' || c == '\r') continue;
        if (c == '/') {
            if (ReadChar() == '/') {
                SkipLineCommentChars();
                continue;
            }
            UnreadChar();
        } else if (c == '{') {
            char d = '\0';
            do
                d = ReadChar();
            while (d != '}' && !(d == '\0' && pos_ - 2 >= limit_)); // up to "}" or the end of the text
            continue;
        }
        UnreadChar();
        return;
    }
}

void TScanner::SkipLineCommentChars() {
    for (;;) {
        const char c = ReadChar();
        if (c == '\r' || c == '\0') return;
        if (c == BreakpointMark) {
            UnreadChar();
            return;
        }
    }
}

std::pair<int, int> TScanner::GetLineCol() const {
    if (lineStarts_.empty()) return {0, 0};
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos_);
    const int line = std::max(0, static_cast<int>(after - lineStarts_.begin()) - 1);
    return {line, pos_ - lineStarts_[line]};
}

void TScanner::MarkBreakpoints() {
    if (editor_ == nullptr) return;
    givenBack_.Valid = false;
    tokenIntact_ = false;
    // The last token's texts may span a separator that is about to change.
    RawText();
    TokenText();
    TLock lock(LinesLock());
    const std::size_t count = std::min(lineStarts_.size(), static_cast<std::size_t>(editor_->Count()));
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
        const TZeilenInformation* info = editor_->ExistingLineInfo(static_cast<int>(i));
        char& separator = source_[lineStarts_[i] - 1];
        const char mark = info != nullptr && info->Breakpoint ? BreakpointMark : LineSeparator;
        changed = changed || separator != mark;
        separator = mark;
    }
    // A remembered token may have been read across a separator that changed.
    if (changed) ForgetTokens();
}

} // namespace qor

namespace qor {

namespace {

// The state of one FormatProgramLine call while it walks the line segment by segment.
class TLineFormatter {
public:
    TLineFormatter(const std::string& line, bool inComment, std::int32_t nextIndent, std::string& styles)
        : line_(line), styles_(styles), inComment_(inComment), indent_(nextIndent), nextIndent_(nextIndent) {}

    void Walk() {
        styles_.clear();
        styles_.reserve(line_.size() + 1);
        std::size_t i = 0;
        while (i < line_.size())
            i = Segment(i);
        styles_.push_back(StylePlain); // the place after the last character
        indent_ = std::max(indent_, 0);
        nextIndent_ = std::max(nextIndent_, 0);
    }

    std::int32_t Indent() const { return indent_; }
    std::int32_t NextIndent() const { return nextIndent_; }
    bool InComment() const { return inComment_; }

private:
    // Openers counted on this line, so that an end keyword closing them stays on the line's indent.
    enum TOpener { Fuer, Wiederhole, Solange, Wenn, OpenerCount };

    // Styles the segment that starts at i and returns the index after it.
    std::size_t Segment(std::size_t i) {
        const char c = line_[i];
        std::size_t end = i + 1;
        TStyle style = StylePlain;
        if (c == '*') {
            end = WordEnd(i + 1);
            const TokenKind kind = KeywordKind(std::string_view(line_).substr(i, end - i));
            if (EndKeyword(kind))
                style = StyleKeyword;
            else
                end = i + 1;
        } else if (IsLetter(c)) {
            end = WordEnd(i + 1);
            const TokenKind kind = KeywordKind(std::string_view(line_).substr(i, end - i));
            if (IsKeyword(kind)) {
                style = StyleKeyword;
                OpeningKeyword(kind);
            }
        } else if (IsDigit(c)) {
            end = NumberEnd(i);
            style = StyleNumber;
            if (i > 0 && line_[i - 1] == '-' && !inComment_) styles_[i - 1] = StyleNumber;
        } else if (c == '/' && i + 1 < line_.size() && line_[i + 1] == '/') {
            end = line_.size();
            style = StyleComment;
        } else if (c == '{') {
            inComment_ = true;
        } else if (c == '}') {
            inComment_ = false;
            style = StyleComment;
        } else if (c == '\'') {
            const std::size_t close = line_.find('\'', i + 1);
            end = close == std::string::npos ? line_.size() : close + 1;
            style = StyleString;
        }
        styles_.append(end - i, inComment_ ? StyleComment : style);
        return end;
    }

    std::size_t WordEnd(std::size_t i) const {
        while (i < line_.size() && IsLetterOrDigit(line_[i]))
            ++i;
        return i;
    }

    std::size_t DigitsEnd(std::size_t i) const {
        while (i < line_.size() && IsDigit(line_[i]))
            ++i;
        return i;
    }

    std::size_t NumberEnd(std::size_t i) const {
        i = DigitsEnd(i);
        if (i < line_.size() && (line_[i] == 'e' || line_[i] == 'E')) i = DigitsEnd(i + 1);
        return i;
    }

    void Open(TOpener opener) {
        nextIndent_ += IndentStep;
        ++openers_[opener];
    }

    void OpeningKeyword(TokenKind kind) {
        switch (kind) {
        case TokenKind::KFuer: Open(Fuer); break;
        case TokenKind::KWiederhole: Open(Wiederhole); break;
        case TokenKind::KWenn: Open(Wenn); break;
        case TokenKind::KMethode: nextIndent_ += IndentStep; break;
        case TokenKind::KSolange:
            // The foot test of "wiederhole … solange" or "*wiederhole solange" opens no second block.
            if (openers_[Wiederhole] == 0 && endWiederhole_ == 0) Open(Solange);
            break;
        case TokenKind::KEnde:
            indent_ -= IndentStep;
            nextIndent_ -= IndentStep;
            break;
        default: break;
        }
    }

    // True for an end keyword; closes its block.
    bool EndKeyword(TokenKind kind) {
        TOpener opener = OpenerCount;
        switch (kind) {
        case TokenKind::KSternFuer: opener = Fuer; break;
        case TokenKind::KSternWiederhole:
            opener = Wiederhole;
            ++endWiederhole_;
            break;
        case TokenKind::KSternSolange: opener = Solange; break;
        case TokenKind::KSternWenn: opener = Wenn; break;
        default: return false;
        }
        if (openers_[opener] > 0)
            --openers_[opener]; // opened on this line: the line keeps its indent
        else
            indent_ -= IndentStep;
        nextIndent_ -= IndentStep;
        return true;
    }

    const std::string& line_;
    std::string& styles_;
    bool inComment_;
    std::int32_t indent_;
    std::int32_t nextIndent_;
    std::array<int, OpenerCount> openers_{};
    int endWiederhole_ = 0;
};

} // namespace

int FormatProgramLine(std::string& line, bool previousInComment, TZeilenInformation& info,
                      std::int32_t previousNextIndent) {
    TLineFormatter formatter(line, previousInComment, previousNextIndent, info.Styles);
    formatter.Walk();
    const std::int32_t indent = formatter.Indent();
    const std::int32_t blanks = static_cast<std::int32_t>(std::min(line.find_first_not_of(' '), line.size()));
    if (blanks != indent) {
        line.replace(0, blanks, indent, ' ');
        info.Styles.replace(0, blanks, indent, StylePlain);
    }
    info.Indent = indent;
    info.InComment = formatter.InComment();
    info.NextIndent = formatter.NextIndent();
    return indent - blanks;
}

} // namespace qor
