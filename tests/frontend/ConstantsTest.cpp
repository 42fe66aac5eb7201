/*
 * Checks the tables on which the scanner rests: keywords, token names, character classes and a few
 * message texts. Keywords and names are parallel tables tied together by the number of the token
 * kind, so the tests walk them by index and a changed order in one of them shows up. The other
 * concern is the encoding: texts with umlauts must hold single bytes of code page 1252, since
 * upper-casing and keyword lookup work on single characters. Everything here is constant data, so
 * the tests can run in any order.
 */
#include "frontend/UConstants.h"
#include "frontend/UTextModel.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qor;

namespace {

struct TKeywordCase {
    std::string Name;
    TokenKind Kind;
};

TEST(Keywords, AreRecognisedInAnyLetterCaseAndOnlyWhole) {
    // The umlaut may be in either case independently of the other letters, as in "fÜr", while the
    // spelling "fuer" is an ordinary name. Longer words that begin with a keyword, and the empty
    // string, are names as well.
    const std::vector<TKeywordCase> cases = {
        {"WiederHole", TokenKind::KWiederhole},
        {"wiederholen", TokenKind::OIdentifier},
        {"FALSCH", TokenKind::KFalsch},
        {"falsch", TokenKind::KFalsch},
        {"Falsch", TokenKind::KFalsch},
        {"wahr", TokenKind::KWahr},
        {Cp<"für">(), TokenKind::KFuer},
        {Cp<"Für">(), TokenKind::KFuer},
        {Cp<"FÜR">(), TokenKind::KFuer},
        {Cp<"fÜr">(), TokenKind::KFuer},
        {"fuer", TokenKind::OIdentifier},
        {"string", TokenKind::KString},
        {"tue", TokenKind::KTue},
        {"*wenn", TokenKind::KSternWenn},
        {Cp<"*für">(), TokenKind::KSternFuer},
        {"wenn2", TokenKind::OIdentifier},
        {"", TokenKind::OIdentifier},
        {"integerzahl", TokenKind::OIdentifier},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeywordKind(c.Name), c.Kind) << c.Name;
}

TEST(Keywords, EachEntryBelongsToItsKind) {
    // A keyword's kind is its index in Keywords plus FirstKeywordKind. Inserting or moving an
    // entry in the table without doing the same to the enumerators breaks this for every entry
    // behind it.
    for (int i = 0; i < KeywordCount; ++i)
        EXPECT_EQ(KindNumber(KeywordKind(Keywords[i])), FirstKeywordKind + i) << Keywords[i];
}

TEST(UpperCaseGerman, RaisesOnlyAsciiLettersAndUmlauts) {
    EXPECT_EQ(UpperCaseGerman(Cp<"abzäöü">()), Cp<"ABZÄÖÜ">());
    // Only a to z and the three umlauts have an upper case here. "é", "à" and "ñ" stay small, so
    // two names that differ just in the case of such a letter remain different.
    EXPECT_EQ(UpperCaseGerman(Cp<"ßéàñ">()), Cp<"ßéàñ">());
    EXPECT_EQ(UpperCaseGerman("A1_?{"), "A1_?{");
}

// The enumerators and the display names are two tables; they must agree kind by kind.
TEST(TokenNames, MatchTheirEnumerators) {
    const std::vector<std::pair<TokenKind, std::string>> named = {
        {TokenKind::OEOF, "OEOF"},
        {TokenKind::Zeiger, "Zeiger(^)"},
        {TokenKind::Adresse, "Adresse(@)"},
        {TokenKind::KlammerAuf, "Klammer auf"},
        {TokenKind::EckigeKlammerZu, "Eckige Klammer zu"},
        {TokenKind::Doppelpunktgleich, "Doppelpunktgleich"},
        {TokenKind::KFuer, Cp<"Für">()},
        {TokenKind::KSternWiederhole, "*Wiederhole"},
        {TokenKind::KTue, "tue"},
        {TokenKind::KSternFuer, Cp<"*Für">()},
        {TokenKind::KFalsch, "falsch"},
        {TokenKind::OIdentifier, "OIdentifier"},
        {TokenKind::OSpace, "OSpace"},
        {TokenKind::OGleichGleich, "OGleichGleich"},
        {TokenKind::OZahlenfehler, "OZahlenfehler"},
    };
    for (const auto& [kind, name] : named)
        EXPECT_EQ(TokenName(kind), name);
    // OZahlenfehler has to stay the last enumerator, because the number of kinds is tied to it. A
    // kind added behind it would make this fail.
    EXPECT_EQ(KindNumber(TokenKind::OZahlenfehler), TokenKindCount - 1);
    // Keyword kinds carry the keyword's spelling (up to letter case).
    for (int i = 0; i < KeywordCount; ++i)
        EXPECT_EQ(UpperCaseGerman(TokenNames[FirstKeywordKind + i]), Keywords[i]);
}

TEST(CharClass, ClassifiesTheCharactersTheScannerDistinguishes) {
    // The index is the character's value from 0 to 255, so a caller with a signed char has to
    // convert it to unsigned char first. The rows pick the edges of the ranges: 0xBF is still a
    // sign while 0xC0 is already a letter, and 0x7F, 0x81 and 0x9F fall into the same class as the
    // zero character.
    const std::vector<std::pair<int, TokenKind>> cases = {
        {'a', TokenKind::OTC},
        {'Z', TokenKind::OTC},
        {'_', TokenKind::OTC},
        {0xE4, TokenKind::OTC},
        {0xDF, TokenKind::OTC},
        {0xC0, TokenKind::OTC},
        {0xFF, TokenKind::OTC},
        {'7', TokenKind::OTZ},
        {'?', TokenKind::OTS},
        {'\t', TokenKind::OTS},
        {'\r', TokenKind::OTS},
        {' ', TokenKind::OTS},
        {1, TokenKind::OTA},
        {'!', TokenKind::OTA},
        {'&', TokenKind::OTA},
        {'\\', TokenKind::OTA},
        {0x80, TokenKind::OTA},
        {0xBF, TokenKind::OTA},
        {0, TokenKind::OTN},
        {'\n', TokenKind::OTN},
        {0x7F, TokenKind::OTN},
        {0x81, TokenKind::OTN},
        {0x9F, TokenKind::OTN},
        {'\'', TokenKind::OAnfZeich},
        {'{', TokenKind::OGeschweiftAuf},
        {'}', TokenKind::OGeschweiftZu},
        {'*', TokenKind::OMal},
        {'^', TokenKind::Zeiger},
        {'@', TokenKind::Adresse},
        {'/', TokenKind::OGeteilt},
    };
    for (const auto& [c, kind] : cases)
        EXPECT_EQ(CharClass[c], kind) << c;
}

// A UTF-8 lead byte followed by a continuation byte: what an unconverted literal would leave.
bool HasUtf8Sequence(std::string_view text) {
    // Writing i + 1 < size() instead of i < size() - 1 matters for an empty text, where the
    // subtraction would wrap around to a huge number.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // An "ü" left in UTF-8 is 0xC3 0xBC and is found. In code page 1252 it is 0xFC, which is
        // above the range of lead bytes, and an "ä", 0xE4, followed by a plain letter fails the
        // second condition.
        if (lead >= 0xC2 && lead <= 0xF4 && next >= 0x80 && next <= 0xBF) return true;
    }
    return false;
}

std::vector<int> Bytes(std::string_view text) {
    std::vector<int> bytes;
    for (char c : text)
        bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

TEST(Cp1252Texts, KeywordsNamesAndMessagesHoldSingleBytes) {
    std::vector<std::string_view> texts(TokenNames.begin(), TokenNames.end());
    texts.insert(texts.end(), Keywords.begin(), Keywords.end());
    texts.insert(texts.end(),
                 {DiscardQuestion, FileErrorPrefix, OpenErrorSuffix, ReadErrorSuffix, SaveErrorSuffix});
    for (std::string_view text : texts)
        EXPECT_FALSE(HasUtf8Sequence(text)) << text;

    EXPECT_EQ(Bytes(TokenName(TokenKind::KFuer)), (std::vector<int>{'F', 0xFC, 'r'}));
    EXPECT_EQ(Bytes(TokenName(TokenKind::KSternFuer)), (std::vector<int>{'*', 'F', 0xFC, 'r'}));
    // The keywords are stored in capitals, so the umlaut is 0xDC here but 0xFC in the display
    // names above. The indexes 0 and 16 also pin the places of these two entries.
    EXPECT_EQ(Bytes(Keywords[0]), (std::vector<int>{'F', 0xDC, 'R'}));
    EXPECT_EQ(Bytes(Keywords[16]), (std::vector<int>{'*', 'F', 0xDC, 'R'}));
    EXPECT_NE(OpenErrorSuffix.find(static_cast<char>(0xF6)), std::string_view::npos); // "geöffnet"
    EXPECT_EQ(static_cast<unsigned char>(UpperCaseGerman(static_cast<char>(0xFC))), 0xDC);
}

} // namespace
