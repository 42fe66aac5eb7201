#pragma once
// The vocabulary of the language: numbered token kinds, their display names, the keyword spellings,
// the class of every 1252 character and the upper-casing used to compare keywords and names.
// Token kinds are compared by number all over the program, so the numbering here never changes.

#include "base/UCp1252.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qor {

enum class TokenKind : std::uint8_t {
    // 0..4 are character classes of CharClass, never tokens.
    OTC = 0, // letter
    OTZ = 1, // digit
    OTS = 2, // blank
    OTA = 3, // other printable character
    OTN = 4, // control or unused character
    OEOF = 5,
    Zeiger = 6,  // ^
    Adresse = 7, // @
    OAnfZeich = 8,
    OGeschweiftAuf = 9,
    OGeschweiftZu = 10,
    ODoppelpunkt = 11,
    KlammerAuf = 12,
    KlammerZu = 13,
    EckigeKlammerAuf = 14,
    EckigeKlammerZu = 15,
    Strichpunkt = 16,
    Komma = 17,
    Punkt = 18,
    OMal = 19,
    OGeteilt = 20,
    OPlus = 21,
    OMinus = 22,
    OGleich = 23,
    OGroesser = 24,
    OKleiner = 25,
    OGroessergleich = 26,
    OKleinergleich = 27,
    OUngleich = 28,
    PunktPunkt = 29,
    Doppelpunktgleich = 30,
    // 31..57: the keywords, in the order of Keywords.
    KFuer = 31,
    KWiederhole = 32,
    KSternWiederhole = 33,
    KImmer = 34,
    KMal = 35,
    KSolange = 36,
    KSternSolange = 37,
    KTue = 38,
    KBis = 39,
    KMethode = 40,
    KEnde = 41,
    KVar = 42,
    KWenn = 43,
    KSternWenn = 44,
    KDann = 45,
    KSonst = 46,
    KSternFuer = 47,
    KBoolean = 48,
    KInteger = 49,
    KReal = 50,
    KChar = 51,
    KString = 52,
    KNicht = 53,
    KUnd = 54,
    KOder = 55,
    KWahr = 56,
    KFalsch = 57,
    OIdentifier = 58,
    OIntegerconst = 59,
    ORealConst = 60,
    OStringConst = 61,
    OSpace = 62, // scanner-internal, never returned
    OGleichGleich = 63,
    OStop = 64, // breakpoint mark in front of a line
    OZahlenfehler = 65,
};

inline constexpr int TokenKindCount = 66;
inline constexpr int FirstKeywordKind = 31;
inline constexpr int KeywordCount = 27;

constexpr int KindNumber(TokenKind kind) {
    return static_cast<int>(kind);
}
constexpr bool IsKeyword(TokenKind kind) {
    return KindNumber(kind) >= FirstKeywordKind && KindNumber(kind) < FirstKeywordKind + KeywordCount;
}

// Display names, indexed by kind; shown verbatim (the small "tue" and "falsch" included).
inline constexpr std::array<std::string_view, TokenKindCount> TokenNames = {
    "OTC",
    "OTZ",
    "OTS",
    "OTA",
    "OTN",
    "OEOF",
    "Zeiger(^)",
    "Adresse(@)",
    "OAnfZeich",
    "OGeschweiftAuf",
    "OGeschweiftZu",
    "ODoppelpunkt",
    "Klammer auf",
    "Klammer zu",
    "Eckige Klammer auf",
    "Eckige Klammer zu",
    "Strichpunkt",
    "Komma",
    "Punkt",
    "OMal",
    "OGeteilt",
    "OPlus",
    "OMinus",
    "OGleich",
    "OGroesser",
    "OKleiner",
    "OGroessergleich",
    "OKleinergleich",
    "OUngleich",
    "PunktPunkt",
    "Doppelpunktgleich",
    "Für"_cp,
    "Wiederhole",
    "*Wiederhole",
    "Immer",
    "Mal",
    "Solange",
    "*Solange",
    "tue",
    "Bis",
    "Methode",
    "Ende",
    "Var",
    "Wenn",
    "*Wenn",
    "Dann",
    "Sonst",
    "*Für"_cp,
    "Boolean",
    "Integer",
    "Real",
    "Char",
    "String",
    "Nicht",
    "Und",
    "Oder",
    "Wahr",
    "falsch",
    "OIdentifier",
    "OIntegerconst",
    "ORealConst",
    "OStringConst",
    "OSpace",
    "OGleichGleich",
    "OStop",
    "OZahlenfehler",
};

// Keyword spellings in capitals; entry i belongs to kind 31 + i. The "*" entries are the end keywords.
inline constexpr std::array<std::string_view, KeywordCount> Keywords = {
    "FÜR"_cp,  "WIEDERHOLE", "*WIEDERHOLE", "IMMER",  "MAL",   "SOLANGE", "*SOLANGE", "TUE",     "BIS",
    "METHODE", "ENDE",       "VAR",         "WENN",   "*WENN", "DANN",    "SONST",    "*FÜR"_cp, "BOOLEAN",
    "INTEGER", "REAL",       "CHAR",        "STRING", "NICHT", "UND",     "ODER",     "WAHR",    "FALSCH",
};

inline constexpr std::string_view TokenName(TokenKind kind) {
    return TokenNames[KindNumber(kind)];
}

namespace detail {
consteval std::array<TokenKind, 256> MakeCharClass() {
    std::array<TokenKind, 256> table{};
    auto fill = [&](int from, int to, TokenKind kind) {
        for (int c = from; c <= to; ++c)
            table[c] = kind;
    };
    fill(0, 255, TokenKind::OTN); // control or unused unless listed below
    fill('A', 'Z', TokenKind::OTC);
    fill('a', 'z', TokenKind::OTC);
    fill('_', '_', TokenKind::OTC);
    fill(192, 255, TokenKind::OTC);
    fill('0', '9', TokenKind::OTZ);
    for (int c : {9, 13, 32, 63})
        table[c] = TokenKind::OTS;
    for (int c : {1, 92, 96, 124, 126, 128, 145, 146})
        table[c] = TokenKind::OTA;
    fill(33, 38, TokenKind::OTA);
    fill(160, 191, TokenKind::OTA);
    constexpr std::pair<char, TokenKind> symbols[] = {
        {'\'', TokenKind::OAnfZeich},      {'(', TokenKind::KlammerAuf},
        {')', TokenKind::KlammerZu},       {'*', TokenKind::OMal},
        {'+', TokenKind::OPlus},           {',', TokenKind::Komma},
        {'-', TokenKind::OMinus},          {'.', TokenKind::Punkt},
        {'/', TokenKind::OGeteilt},        {':', TokenKind::ODoppelpunkt},
        {';', TokenKind::Strichpunkt},     {'<', TokenKind::OKleiner},
        {'=', TokenKind::OGleich},         {'>', TokenKind::OGroesser},
        {'@', TokenKind::Adresse},         {'[', TokenKind::EckigeKlammerAuf},
        {']', TokenKind::EckigeKlammerZu}, {'^', TokenKind::Zeiger},
        {'{', TokenKind::OGeschweiftAuf},  {'}', TokenKind::OGeschweiftZu},
    };
    for (auto [c, kind] : symbols)
        table[static_cast<unsigned char>(c)] = kind;
    return table;
}

consteval std::array<unsigned char, 256> MakeUpperCaseGerman() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 'a' + 'A');
    constexpr std::string_view lower = "äöü"_cp;
    constexpr std::string_view upper = "ÄÖÜ"_cp;
    for (std::size_t i = 0; i < lower.size(); ++i)
        table[static_cast<unsigned char>(lower[i])] = static_cast<unsigned char>(upper[i]);
    return table;
}
} // namespace detail

// Class (0..4) or single-character token kind of every 1252 character.
inline constexpr std::array<TokenKind, 256> CharClass = detail::MakeCharClass();

inline constexpr TokenKind CharClassOf(char c) {
    return CharClass[static_cast<unsigned char>(c)];
}
inline constexpr bool IsLetter(char c) {
    return CharClassOf(c) == TokenKind::OTC;
}
inline constexpr bool IsDigit(char c) {
    return CharClassOf(c) == TokenKind::OTZ;
}
inline constexpr bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}

inline constexpr std::array<unsigned char, 256> UpperCaseGermanTable = detail::MakeUpperCaseGerman();

// a-z and ä, ö, ü become capitals; ß, accented letters and everything else stay as they are.
inline constexpr char UpperCaseGerman(char c) {
    return static_cast<char>(UpperCaseGermanTable[static_cast<unsigned char>(c)]);
}
std::string UpperCaseGerman(std::string_view text);

namespace detail {
inline constexpr int SlotCount = 128;

constexpr int Slot(std::size_t length, unsigned char first, unsigned char last, int a, int b) {
    return static_cast<int>((length * a + first * b + last) % SlotCount);
}

// A perfect hash over the 27 spellings from their length and their first and last character, so a
// name costs one table lookup and at most one comparison.
struct TKeywordTable {
    int A = 0;
    int B = 0;
    std::array<std::int8_t, SlotCount> Index{};
};

consteval bool TryFill(TKeywordTable& table) {
    table.Index.fill(-1);
    for (int i = 0; i < KeywordCount; ++i) {
        const std::string_view keyword = Keywords[i];
        const int slot = Slot(keyword.size(), static_cast<unsigned char>(keyword.front()),
                              static_cast<unsigned char>(keyword.back()), table.A, table.B);
        if (table.Index[slot] >= 0) return false;
        table.Index[slot] = static_cast<std::int8_t>(i);
    }
    return true;
}

consteval TKeywordTable MakeKeywordTable() {
    TKeywordTable table{};
    for (table.A = 1; table.A < SlotCount; ++table.A)
        for (table.B = 1; table.B < SlotCount; ++table.B)
            if (TryFill(table)) return table;
    throw "no perfect hash for the keywords";
}

inline constexpr TKeywordTable KeywordTable = MakeKeywordTable();

} // namespace detail

// The keyword kind of a name (or of an end keyword such as "*wiederhole") in any letter case, or
// OIdentifier. Allocates nothing: it runs for every name the scanner reads, and names too short or
// too long for a keyword never leave the caller.
// Inline, so that the scanner's reading of a name calls nothing and saves no registers.
[[gnu::always_inline]] inline TokenKind KeywordKindOfLength(std::string_view name) {
    const std::size_t length = name.size();
    const auto first = static_cast<unsigned char>(UpperCaseGerman(name.front()));
    const auto last = static_cast<unsigned char>(UpperCaseGerman(name.back()));
    const int index =
        detail::KeywordTable
            .Index[detail::Slot(length, first, last, detail::KeywordTable.A, detail::KeywordTable.B)];
    if (index < 0) return TokenKind::OIdentifier;
    // Character by character: bytes stored one by one and read back as words would stall.
    const std::string_view keyword = Keywords[index];
    if (keyword.size() != length) return TokenKind::OIdentifier;
    for (std::size_t i = 1; i + 1 < length; ++i)
        if (UpperCaseGerman(name[i]) != keyword[i]) return TokenKind::OIdentifier;
    if (static_cast<char>(first) != keyword.front() || static_cast<char>(last) != keyword.back())
        return TokenKind::OIdentifier;
    return static_cast<TokenKind>(FirstKeywordKind + index);
}
inline constexpr std::size_t MinKeywordLength = 3;
inline constexpr std::size_t MaxKeywordLength = 11; // "*WIEDERHOLE"
[[gnu::always_inline]] inline TokenKind KeywordKind(std::string_view name) {
    if (name.size() < MinKeywordLength || name.size() > MaxKeywordLength) return TokenKind::OIdentifier;
    return KeywordKindOfLength(name);
}

} // namespace qor
