/*
 * Drives the scanner from loaded text to tokens and checks what each read leaves behind: kind,
 * value, texts and position. Loading joins the lines into one text in which each line follows a
 * separator and gets a blank at its end; positions count from 1 in that text. NextToken reads one
 * character too far where it must and gives it back, PutBack returns to the start of the last
 * token, and SetPosition jumps. Later tests mix these moves, because tokens may be kept and texts
 * are spans that a wrong order would leave pointing at the wrong place. Breakpoints come from a
 * text model and are written over the separators.
 */
#include "base/UDecimalSeparator.h"
#include "frontend/UScanner.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace qor;
using K = TokenKind;

namespace {

// Every kind up to (not including) the end of the text.
std::vector<TokenKind> Kinds(const std::vector<std::string>& lines) {
    // The limit of 100 ends the loop if the scanner fails to reach the end, so that a mistake
    // shows as a wrong list and not as a test that hangs.
    TScanner scanner;
    scanner.LoadLines(lines);
    std::vector<TokenKind> kinds;
    for (TokenKind kind = scanner.NextToken(); kind != K::OEOF && kinds.size() < 100;
         kind = scanner.NextToken())
        kinds.push_back(kind);
    return kinds;
}

struct TKindsCase {
    std::vector<std::string> Lines;
    std::vector<TokenKind> Expected;
};

TEST(Scanner, TokenKinds) {
    // Some rows turn on a single character. "1..5" is an integer and a range, but "3." is a real
    // number; "*wenn" is one token, but "* wenn" is two. An open comment goes on over line ends
    // and may swallow the rest. A number too large for 32 bits is an error as an integer, yet
    // "99999999999.5" is a fine real number.
    const std::vector<TKindsCase> cases = {
        {{"x:=3.5e2"}, {K::OIdentifier, K::Doppelpunktgleich, K::ORealConst}},
        {{"1..5"}, {K::OIntegerconst, K::PunktPunkt, K::OIntegerconst}},
        {{"3. "}, {K::ORealConst}},
        {{"3.x"}, {K::ORealConst, K::OIdentifier}},
        {{"* wenn"}, {K::OMal, K::KWenn}},
        {{"a*b"}, {K::OIdentifier, K::OMal, K::OIdentifier}},
        {{Cp<"*wiederhole *WENN *Solange *für">()},
         {K::KSternWiederhole, K::KSternWenn, K::KSternSolange, K::KSternFuer}},
        {{"*wiederholen"}, {K::OMal, K::OIdentifier}},
        {{"* wiederhole"}, {K::OMal, K::KWiederhole}},
        {{"^@()[];,.+-"},
         {K::Zeiger, K::Adresse, K::KlammerAuf, K::KlammerZu, K::EckigeKlammerAuf, K::EckigeKlammerZu,
          K::Strichpunkt, K::Komma, K::Punkt, K::OPlus, K::OMinus}},
        {{"= == < <= <> > >= : := / .. ."},
         {K::OGleich, K::OGleichGleich, K::OKleiner, K::OKleinergleich, K::OUngleich, K::OGroesser,
          K::OGroessergleich, K::ODoppelpunkt, K::Doppelpunktgleich, K::OGeteilt, K::PunktPunkt, K::Punkt}},
        {{"a ? } b \x02 ! ~ \\"}, {K::OIdentifier, K::OIdentifier}},
        {{"a // b c", "d"}, {K::OIdentifier, K::OIdentifier}},
        {{"a { b } c"}, {K::OIdentifier, K::OIdentifier}},
        {{"a {", "wenn", "} c"}, {K::OIdentifier, K::OIdentifier}},
        {{"a { b"}, {K::OIdentifier}},
        {{"a/b"}, {K::OIdentifier, K::OGeteilt, K::OIdentifier}},
        {{"x<>y"}, {K::OIdentifier, K::OUngleich, K::OIdentifier}},
        {{Cp<"WiederHole wiederholen Falsch wahr fÜr fuer über">()},
         {K::KWiederhole, K::OIdentifier, K::KFalsch, K::KWahr, K::KFuer, K::OIdentifier, K::OIdentifier}},
        {{"r.drehe(10);"},
         {K::OIdentifier, K::Punkt, K::OIdentifier, K::KlammerAuf, K::OIntegerconst, K::KlammerZu,
          K::Strichpunkt}},
        {{"'a{b}c' 'x'"}, {K::OStringConst, K::OStringConst}},
        {{"12345678901"}, {K::OZahlenfehler}},
        {{"1e "}, {K::OZahlenfehler}},
        {{"1e+;"}, {K::OZahlenfehler, K::Strichpunkt}},
        {{"1e999"}, {K::OZahlenfehler}},
        {{"2147483648"}, {K::OZahlenfehler}},
        {{"99999999999.5"}, {K::ORealConst}},
        {{""}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& line : c.Lines)
            shown += line + "|";
        EXPECT_EQ(Kinds(c.Lines), c.Expected) << shown;
    }
}

struct TNumberCase {
    std::string Text;
    TokenKind Kind;
    double Value;
    std::string Raw;
};

TEST(Scanner, NumberLiteralsValuesAndRawText) {
    // Raw includes what was read to find the end of the number: "007;" has its semicolon, and a
    // number at the end of a line has the blank that loading adds. "1..5" needs two characters, so
    // its raw text is "1..". Too large an exponent is an error, while too small a one gives 0.
    const std::vector<TNumberCase> cases = {
        {"2147483647", K::OIntegerconst, 2147483647.0, "2147483647 "},
        {"007;", K::OIntegerconst, 7, "007;"},
        {"12345678901", K::OZahlenfehler, 0, "12345678901 "},
        {"3.5e2", K::ORealConst, 350.0, "3.5e2 "},
        {"2E-3)", K::ORealConst, 0.002, "2E-3)"},
        {"2e+3", K::ORealConst, 2000.0, "2e+3 "},
        {"3. ", K::ORealConst, 3.0, "3. "},
        {"3.x", K::ORealConst, 3.0, "3.x"},
        {"0.25", K::ORealConst, 0.25, "0.25 "},
        {"1e-999", K::ORealConst, 0.0, "1e-999 "},
        {"1e999", K::OZahlenfehler, 0, "1e999 "},
        {"1e ", K::OZahlenfehler, 0, "1e "},
        {"1..5", K::OIntegerconst, 1, "1.."},
    };
    for (const auto& c : cases) {
        TScanner scanner;
        scanner.LoadLines({c.Text});
        ASSERT_EQ(scanner.NextToken(), c.Kind) << c.Text;
        // The value is compared for valid numbers alone; the 0 in the error rows is not checked.
        if (c.Kind == K::OIntegerconst) {
            EXPECT_EQ(scanner.IntValue(), static_cast<std::int32_t>(c.Value)) << c.Text;
        }
        if (c.Kind == K::ORealConst) {
            EXPECT_DOUBLE_EQ(scanner.RealValue(), c.Value) << c.Text;
        }
        EXPECT_EQ(scanner.RawText(), c.Raw) << c.Text;
        // Numbers have no token text. Their digits can be had from the raw text, and the value
        // from IntValue or RealValue.
        EXPECT_EQ(scanner.TokenText(), "") << c.Text;
    }
}

TEST(Scanner, IntegerDotDotLeavesTheDotsForTheNextToken) {
    TScanner scanner;
    scanner.LoadLines({"1..5"});
    EXPECT_EQ(scanner.NextToken(), K::OIntegerconst);
    // The text is the separator, "1", "." and so on, so position 3 is the first dot. Both dots
    // were read to tell "1..5" from "1.5", and both have to be given back.
    EXPECT_EQ(scanner.GetPosition(), 3); // on the first "."
    EXPECT_EQ(scanner.NextToken(), K::PunktPunkt);
    EXPECT_EQ(scanner.NextToken(), K::OIntegerconst);
    EXPECT_EQ(scanner.IntValue(), 5);
}

// Every real literal, however it is read and even when it is no valid number, makes "." the separator.
TEST(Scanner, RealLiteralSwitchesTheDecimalSeparator) {
    for (const std::string text : {"1.5", "0.25)", "1.5e3", "2E-3", "3.", "1234567890123456.5", "1e999"}) {
        // The separator is shared by the whole program, and each round leaves it at ".", so it is
        // set to "," again before the next literal.
        SetDecimalSeparator(',');
        TScanner scanner;
        scanner.LoadLines({"1 x"});
        scanner.NextToken();
        EXPECT_EQ(DecimalSeparator(), ','); // integers leave it alone
        scanner.LoadLines({text});
        scanner.NextToken();
        EXPECT_EQ(DecimalSeparator(), '.') << text;
    }
}

struct TTextCase {
    std::vector<std::string> Lines;
    int Skip; // tokens to read before the one checked
    TokenKind Kind;
    std::string Text;
    std::string Raw;
};

TEST(Scanner, TokenTextAndRawText) {
    // Some tokens keep their look-ahead in the text: a dot before "x" gives ".x" and a slash
    // before "b" gives "/b", while "(" does not. In strings a tab is dropped from the text but
    // stays in the raw text. A line break inside a string shows as the blank added at the line's
    // end, and an unclosed string runs to the end of the program. A doubled quote is no escape:
    // "'it''s'" is two strings.
    const std::vector<TTextCase> cases = {
        {{"Abc;"}, 0, K::OIdentifier, "Abc", "Abc;"},
        {{"WENN x"}, 0, K::KWenn, "WENN", "WENN "},
        {{"*Wenn;"}, 0, K::KSternWenn, "*Wenn", "*Wenn;"},
        {{"x:=1"}, 1, K::Doppelpunktgleich, ":=", ":="},
        {{"a.x"}, 1, K::Punkt, ".x", ".x"},
        {{"(a"}, 0, K::KlammerAuf, "(", "("},
        {{"a /b"}, 1, K::OGeteilt, "/b", "/b"},
        {{"* b"}, 0, K::OMal, "* ", "* "},
        {{"'a{b}c'"}, 0, K::OStringConst, "a{b}c", "'a{b}c'"},
        {{"'a\tb'"}, 0, K::OStringConst, "ab", "'a\tb'"},
        {{"s := 'ab", "cd'"}, 2, K::OStringConst, "ab cd", "'ab cd'"},
        {{"'abc", "d"}, 0, K::OStringConst, "abc d ", "'abc d "},
        {{"'it''s'"}, 1, K::OStringConst, "s", "'s'"},
    };
    for (const auto& c : cases) {
        TScanner scanner;
        scanner.LoadLines(c.Lines);
        // Skipped tokens are not checked here; they just bring the scanner to the one under test.
        for (int i = 0; i < c.Skip; ++i)
            scanner.NextToken();
        EXPECT_EQ(scanner.NextToken(), c.Kind) << c.Lines[0];
        EXPECT_EQ(scanner.TokenText(), c.Text) << c.Lines[0];
        EXPECT_EQ(scanner.RawText(), c.Raw) << c.Lines[0];
    }
}

// A reload forgets the last token: its texts were spans of the old text, and the new one may be shorter.
TEST(Scanner, ReloadLeavesNoTokenOfTheOldText) {
    const std::vector<std::vector<std::string>> olds = {
        {"Langername"}, {"'eine Zeichenkette'"}, {"a := 12345"}, {"x;", "weiter"}};
    for (const auto& old : olds) {
        // Both ways of loading have to forget the old token, from a list of lines and from a text
        // model.
        for (const bool fromEditor : {false, true}) {
            TScanner scanner;
            scanner.LoadLines(old);
            scanner.NextToken();
            scanner.ReadChar(); // a span of characters read behind the token
            scanner.ReadChar();
            TTextModel editor;
            editor.Add("b");
            if (fromEditor)
                scanner.LoadProgram(editor);
            else
                scanner.LoadLines({"b"});
            // The texts are read before the next NextToken on purpose. The new program "b" is
            // shorter than the old token in some cases, so an old span kept by mistake would reach
            // beyond it.
            EXPECT_EQ(scanner.TokenView(), "") << old[0];
            EXPECT_EQ(scanner.TokenText(), "") << old[0];
            EXPECT_EQ(scanner.RawText(), "") << old[0];
            EXPECT_EQ(scanner.NextToken(), K::OIdentifier) << old[0];
            EXPECT_EQ(scanner.RawText(), "b ") << old[0];
        }
    }
}

TEST(Scanner, SourceAndLineStarts) {
    TScanner scanner;
    scanner.LoadLines({"a", "", "bc"});
    // Each line is a separator, its text and a blank, and one more separator closes the whole. The
    // line starts are the positions of the separators, counted from 1: the first line takes 1 to
    // 3, the empty one 4 and 5, so the third starts at 6.
    EXPECT_EQ(scanner.Source(), "\ra \r \rbc \r");
    EXPECT_EQ(scanner.LineStarts(), (std::vector<std::int32_t>{1, 4, 6}));
    EXPECT_EQ(scanner.GetPosition(), 1);
    EXPECT_FALSE(scanner.AtEnd());
    EXPECT_EQ(scanner.Editor(), nullptr);
}

TEST(Scanner, EmptyProgramIsOnlyTheEnd) {
    TScanner scanner;
    scanner.LoadLines({});
    // Without lines there is just the closing separator, which is not delivered. The first read is
    // therefore already the end, and further reads stay there.
    EXPECT_EQ(scanner.Source(), "\r");
    EXPECT_TRUE(scanner.LineStarts().empty());
    EXPECT_EQ(scanner.NextToken(), K::OEOF);
    EXPECT_TRUE(scanner.AtEnd());
    EXPECT_EQ(scanner.NextToken(), K::OEOF);
    EXPECT_EQ(scanner.CurrentChar(), '\0');
}

// Where a token leaves the scanner: Pos after it (a look-ahead given back), the character read last and
// the text without a copy. A plain "*" before a word gives the word back but has read past it.
struct TStateCase {
    std::string Line;
    int Skip; // tokens to read before the one checked
    TokenKind Kind;
    std::int32_t Pos;
    char Current;
    // The expected texts are literals and outlive the table, so a view is enough. The scanner's
    // own view is different: it is compared before the scanner moves on.
    std::string_view View;
};

TEST(Scanner, StateAfterEachShapeOfToken) {
    // In "Wert1+" the plus is at position 7. It was read to end the name and given back, so Pos is
    // 7 again although CurrentChar still shows the plus. In "*x;" the scanner has read on to the
    // semicolon to rule out a keyword, and goes back to position 3, just behind the star.
    const std::vector<TStateCase> cases = {
        {"Wert1+", 0, K::OIdentifier, 7, '+', "Wert1"},
        {"a  mal", 1, K::KMal, 8, ' ', "mal"},
        {"a:=b", 1, K::Doppelpunktgleich, 5, '=', ":="},
        {"(a", 0, K::KlammerAuf, 3, '(', "("},
        {"* 7", 0, K::OMal, 3, ' ', "* "},
        {"*x;", 0, K::OMal, 3, ';', "*x;"},
        {"*wenn;", 0, K::KSternWenn, 7, ';', "*wenn"},
        {"12;", 0, K::OIntegerconst, 4, ';', ""},
        {"1.5;", 0, K::ORealConst, 5, ';', ""},
        {"'ab' x", 0, K::OStringConst, 6, '\'', "ab"},
        {"{c} ab", 0, K::OIdentifier, 8, ' ', "ab"},
    };
    for (const auto& c : cases) {
        TScanner scanner;
        scanner.LoadLines({c.Line});
        for (int i = 0; i < c.Skip; ++i)
            scanner.NextToken();
        EXPECT_EQ(scanner.NextToken(), c.Kind) << c.Line;
        EXPECT_EQ(scanner.Pos(), c.Pos) << c.Line;
        EXPECT_EQ(scanner.CurrentChar(), c.Current) << c.Line;
        EXPECT_EQ(scanner.TokenView(), c.View) << c.Line;
        EXPECT_FALSE(scanner.AtEnd()) << c.Line;
    }
}

TEST(Scanner, PositionsOfTokens) {
    TScanner scanner;
    scanner.LoadLines({"ab cd"}); // \r a b ' ' c d ' ' \r
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    EXPECT_EQ(scanner.TokenStart(), 1);
    EXPECT_EQ(scanner.GetPosition(), 4); // the blank that ended the name was given back
    EXPECT_EQ(scanner.CurrentChar(), ' ');
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    // The start is where the read began, not where the first letter stands: position 4 is the
    // blank in front of "cd". Putting the token back returns to this place.
    EXPECT_EQ(scanner.TokenStart(), 4);
    EXPECT_EQ(scanner.GetPosition(), 7);
    EXPECT_FALSE(scanner.AtEnd());
    EXPECT_EQ(scanner.NextToken(), K::OEOF);
    EXPECT_TRUE(scanner.AtEnd());
    EXPECT_EQ(scanner.NextToken(), K::OEOF); // reading past the end stays at the end
}

// Each read past the end moves Pos on, so the last token's span lies further beyond the text each time.
TEST(Scanner, TextsOfTokensPastTheEndAreEmpty) {
    TScanner scanner;
    scanner.LoadLines({"ab"});
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    // Several rounds are needed, since a span just behind the end might still happen to come out
    // empty the first time.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(scanner.NextToken(), K::OEOF);
        EXPECT_EQ(scanner.RawText(), "");
        EXPECT_EQ(scanner.TokenText(), "");
    }
}

TEST(Scanner, PutBackGoesBackOnlyOnce) {
    TScanner scanner;
    scanner.LoadLines({"ab cd ef"});
    scanner.NextToken();
    scanner.NextToken();
    EXPECT_TRUE(scanner.CanPutBack());
    // "cd" was read from position 4, so that is where PutBack returns.
    scanner.PutBack();
    EXPECT_EQ(scanner.GetPosition(), 4);
    EXPECT_FALSE(scanner.CanPutBack());
    // Just one token can be given back. A second call without a read in between changes nothing,
    // and CanPutBack tells a caller this beforehand.
    scanner.PutBack();
    EXPECT_EQ(scanner.GetPosition(), 4);
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    EXPECT_EQ(scanner.TokenText(), "cd");
}

TEST(Scanner, PutBackOfTheEndClearsAtEndBeforeTheLastLine) {
    TScanner scanner;
    scanner.LoadLines({"a", "b"}); // \r a ' ' \r b ' ' \r
    // Position 2 is the "a", behind the first separator. The two names and then the end are read
    // from there.
    scanner.SetPosition(2);
    scanner.NextToken();
    scanner.NextToken();
    EXPECT_EQ(scanner.NextToken(), K::OEOF);
    EXPECT_TRUE(scanner.AtEnd());
    scanner.SetPosition(2);
    EXPECT_TRUE(scanner.AtEnd()); // a jump does not touch it
    scanner.NextToken();          // the name gives back its blank and so leaves the end
    EXPECT_FALSE(scanner.AtEnd());
}

TEST(Scanner, SetPositionJumpsAndResetsCurrentChar) {
    TScanner scanner;
    scanner.LoadLines({"wiederhole 3 mal", "x"});
    scanner.NextToken();
    // This is position 12, the blank behind "wiederhole". Returning to it must bring the "3"
    // again, which is how a loop repeats its body.
    const std::int32_t saved = scanner.GetPosition();
    scanner.NextToken();
    scanner.NextToken();
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    scanner.SetPosition(saved);
    // After a jump the current character is a blank and not the last one read before it, so
    // nothing from the old place can take part in the next token.
    EXPECT_EQ(scanner.CurrentChar(), ' ');
    EXPECT_EQ(scanner.NextToken(), K::OIntegerconst);
    EXPECT_EQ(scanner.IntValue(), 3);
}

TEST(Scanner, GetLineColMapsPositionsToLinesAndColumns) {
    TScanner scanner;
    scanner.LoadLines({"a", "b", "cd"}); // line starts 1, 4, 7
    const std::vector<std::pair<std::int32_t, std::pair<int, int>>> cases = {
        {8, {2, 1}}, {7, {2, 0}}, {9, {2, 2}}, {1, {0, 0}},
        {2, {0, 1}}, {3, {0, 2}}, {4, {1, 0}}, {30, {2, 23}},
    };
    for (const auto& [pos, lineCol] : cases) {
        scanner.SetPosition(pos);
        EXPECT_EQ(scanner.GetLineCol(), lineCol) << pos;
    }
    scanner.SetPosition(8);
    // GetLineCol just returns the pair, while this call stores it so that LineNo and ColumnNo can
    // be asked later.
    scanner.UpdateLineCol();
    EXPECT_EQ(scanner.LineNo(), 2);
    EXPECT_EQ(scanner.ColumnNo(), 1);
}

TEST(Scanner, SkipBlanksStopsAtTheNextToken) {
    struct TCase {
        std::vector<std::string> Lines;
        std::int32_t Pos;
        bool AtEnd;
    };
    // For the first case, the separator, three blanks, "// c" and the added blank take positions 1
    // to 9. The second line starts at 10, and its blanks and comment end at 16, so "y" is at 17.
    // Characters that NextToken would pass over, such as a tab or "?", do stop SkipBlanks, so it
    // can end at a place where no token starts.
    const std::vector<TCase> cases = {
        {{"   // c", "  {x} y"}, 17, false}, // on the y
        {{"\tx"}, 2, false},                 // TAB stops it
        {{" ? x"}, 3, false},                // so does "?"
        {{" / x"}, 3, false},                // a lone "/" too
        {{"  ", " { open"}, 15, true},       // the end of the text
    };
    for (const auto& c : cases) {
        TScanner scanner;
        scanner.LoadLines(c.Lines);
        scanner.SkipBlanks();
        EXPECT_EQ(scanner.GetPosition(), c.Pos) << c.Lines[0];
        EXPECT_EQ(scanner.AtEnd(), c.AtEnd) << c.Lines[0];
    }
}

TEST(Scanner, ReadCharAndUnreadChar) {
    TScanner scanner;
    scanner.LoadLines({"a"}); // \r a ' ' \r
    EXPECT_EQ(scanner.ReadChar(), '\r');
    EXPECT_EQ(scanner.ReadChar(), 'a');
    EXPECT_EQ(scanner.ReadChar(), ' ');
    EXPECT_FALSE(scanner.AtEnd());
    EXPECT_EQ(scanner.ReadChar(), '\0'); // the final separator is never delivered
    EXPECT_TRUE(scanner.AtEnd());
    // Four characters were consumed, so the position is 5 although the last one came back as zero.
    // Both unread calls below count from there.
    EXPECT_EQ(scanner.GetPosition(), 5);
    scanner.UnreadChar();
    scanner.UnreadChar();
    EXPECT_EQ(scanner.GetPosition(), 3);
    EXPECT_TRUE(scanner.AtEnd()); // still on the last blank of the text
    scanner.UnreadChar();
    EXPECT_FALSE(scanner.AtEnd());
    EXPECT_EQ(scanner.ReadChar(), 'a');
}

class ScannerBreakpoints : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* line : {"x // c", "b", "c"})
            model.Add(line);
    }
    // The scanner keeps the address of the model it loaded. The model is declared first and is
    // therefore destroyed last.
    TTextModel model;
    TScanner scanner;
};

TEST_F(ScannerBreakpoints, MarksAreWrittenOnlyByMarkBreakpoints) {
    model.LineInfo(0).Breakpoint = true;
    scanner.LoadProgram(model);
    EXPECT_EQ(scanner.Editor(), &model);
    // Loading alone leaves the breakpoint out of the text; the first line still has its plain
    // separator until MarkBreakpoints is called.
    EXPECT_EQ(scanner.Source()[0], '\r');
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    scanner.MarkBreakpoints();
    // The mark replaces the separator in its place, so the text keeps its length and positions and
    // line starts remain valid.
    EXPECT_EQ(scanner.Source()[0], BreakpointMark);
    // The name has been read already, so the scanner has to go back in front of the mark to
    // deliver it. The stop comes as a token of its own, before the first token of the line.
    scanner.SetPosition(1);
    EXPECT_EQ(scanner.NextToken(), K::OStop);
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
}

TEST_F(ScannerBreakpoints, LineCommentEndsInFrontOfAMark) {
    model.LineInfo(1).Breakpoint = true;
    model.LineInfo(2); // a record without a breakpoint
    scanner.LoadProgram(model);
    scanner.MarkBreakpoints();
    const std::vector<TokenKind> expected = {K::OIdentifier, K::OStop, K::OIdentifier, K::OIdentifier,
                                             K::OEOF};
    for (TokenKind kind : expected)
        EXPECT_EQ(scanner.NextToken(), kind);
}

TEST_F(ScannerBreakpoints, ClearedBreakpointIsASeparatorAgain) {
    model.LineInfo(1).Breakpoint = true;
    scanner.LoadProgram(model);
    scanner.MarkBreakpoints();
    model.LineInfo(1).Breakpoint = false;
    // A second call has to write all separators anew and not just add marks, since breakpoints can
    // be removed after loading without another load.
    scanner.MarkBreakpoints();
    EXPECT_EQ(scanner.Source()[scanner.LineStarts()[1] - 1], '\r');
    scanner.NextToken();
    // A mark left behind would come out as a stop here instead of the name "b".
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
}

TEST_F(ScannerBreakpoints, SkipBlanksStopsAtAMark) {
    model.SetText(0, "  ");
    model.LineInfo(1).Breakpoint = true;
    scanner.LoadProgram(model);
    scanner.MarkBreakpoints();
    scanner.SkipBlanks();
    // The first line has two blanks and the added one at positions 2 to 4, so the mark is at 5.
    // SkipBlanks passes over plain separators but not over a mark, and the stop is still there for
    // the next read.
    EXPECT_EQ(scanner.GetPosition(), scanner.LineStarts()[1]);
    EXPECT_EQ(scanner.NextToken(), K::OStop);
}

TEST_F(ScannerBreakpoints, StringOverLinesSpansTheSeparators) {
    model.SetText(0, "'a");
    model.SetText(1, "b'");
    scanner.LoadProgram(model);
    EXPECT_EQ(scanner.NextToken(), K::OStringConst);
    // The blank between the letters is the one added at the end of the first line; the separator
    // behind it is not part of the string's text.
    EXPECT_EQ(scanner.TokenText(), "a b");
    EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
    // The scanner has gone on over two line starts, so the line number counts from the position
    // and not from the number of tokens.
    EXPECT_EQ(scanner.GetLineCol().first, 2);
}

} // namespace

namespace {

TEST(Scanner, CharactersReadAfterATokenJoinItsRawText) {
    TScanner scanner;
    scanner.LoadLines({"ab cd"});
    ASSERT_EQ(scanner.NextToken(), K::OIdentifier);
    // The look-ahead blank is in the raw text once as look-ahead and once more as read again.
    EXPECT_EQ(scanner.ReadChar(), ' ');
    EXPECT_EQ(scanner.ReadChar(), 'c');
    EXPECT_EQ(scanner.RawText(), "ab  c");
    EXPECT_EQ(scanner.ReadChar(), 'd');
    EXPECT_EQ(scanner.RawText(), "ab  cd");
    // Characters read singly lengthen the raw text but leave the token's own text as it was.
    EXPECT_EQ(scanner.TokenText(), "ab");
}

TEST(Scanner, ATokenReadAgainAfterPutBackIsTheSame) {
    TScanner scanner;
    scanner.LoadLines({"x := 12 'ab' 2.5", "y"});
    std::vector<std::tuple<TokenKind, std::string, std::string, std::int32_t, int>> first;
    std::vector<std::tuple<TokenKind, std::string, std::string, std::int32_t, int>> again;
    // The line has five tokens, then come "y" and the end, so seven rounds cover the putting back
    // of the end as well.
    for (int i = 0; i < 7; ++i) {
        const TokenKind kind = scanner.NextToken();
        // IntValue is recorded for all kinds, so a second read that disturbed the number left by
        // an earlier token would also be noticed.
        first.emplace_back(kind, scanner.TokenText(), scanner.RawText(), scanner.IntValue(),
                           scanner.GetPosition());
        scanner.PutBack();
        const std::int32_t start = scanner.GetPosition();
        const TokenKind kindAgain = scanner.NextToken();
        again.emplace_back(kindAgain, scanner.TokenText(), scanner.RawText(), scanner.IntValue(),
                           scanner.GetPosition());
        // The second read has to start at the same place and leave the token ready to be given
        // back again, so the two steps can be repeated.
        EXPECT_EQ(scanner.TokenStart(), start);
        EXPECT_TRUE(scanner.CanPutBack());
    }
    EXPECT_EQ(first, again);
    EXPECT_EQ(std::get<0>(again[6]), K::OEOF);
    EXPECT_TRUE(scanner.AtEnd());
}

} // namespace

namespace {

// Moves of the scanner between a token and PutBack; the token must then be read afresh from its start.
struct TMoveCase {
    const char* Name;
    // A plain function pointer is enough, because the lambdas below capture nothing and get the
    // scanner as an argument.
    void (*Move)(TScanner&);
};

const TMoveCase MoveCases[] = {
    {"ReadChar", [](TScanner& s) { s.ReadChar(); }},
    {"SkipBlanks", [](TScanner& s) { s.SkipBlanks(); }},
    {"ReadAndUnread",
     [](TScanner& s) {
         s.ReadChar();
         s.UnreadChar();
     }},
    {"SetPosition", [](TScanner& s) { s.SetPosition(9); }},
};

TEST(Scanner, PutBackAfterTheScannerMovedReadsTheTokenAgain) {
    for (const TMoveCase& c : MoveCases) {
        SCOPED_TRACE(c.Name);
        TScanner scanner;
        scanner.LoadLines({"ab  +cd"});
        ASSERT_EQ(scanner.NextToken(), K::OIdentifier);
        c.Move(scanner);
        // PutBack goes to the start of the token and not back by its length, so it does not matter
        // how far the scanner has moved. After SetPosition(9), behind "cd", it still returns to
        // position 1.
        scanner.PutBack();
        EXPECT_EQ(scanner.GetPosition(), 1);
        EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
        EXPECT_EQ(scanner.TokenText(), "ab");
        // The characters read by the move must be gone from the raw text: "ab " holds one blank,
        // the look-ahead of the new read.
        EXPECT_EQ(scanner.RawText(), "ab ");
        EXPECT_EQ(scanner.GetPosition(), 4);
        EXPECT_EQ(scanner.NextToken(), K::OPlus);
        EXPECT_EQ(scanner.NextToken(), K::OIdentifier);
        EXPECT_EQ(scanner.TokenText(), "cd");
    }
}

// What a reader of the scanner can see of the last token and the place after it.
using TTokenState = std::tuple<TokenKind, std::string, std::string, std::int32_t, std::int32_t, std::int32_t,
                               bool, char, bool>;

// All results are copied into strings and numbers, so a state stays valid after the scanner moves
// on and two scanners can be compared as a whole.
TTokenState StateAfter(TScanner& scanner, TokenKind kind) {
    return {kind,
            scanner.TokenText(),
            scanner.RawText(),
            scanner.IntValue(),
            scanner.GetPosition(),
            scanner.TokenStart(),
            scanner.AtEnd(),
            scanner.CurrentChar(),
            scanner.CanPutBack()};
}

// The interpreter's pattern between two statements: the token after a statement is read, given
// back, the blanks are skipped, and the token is read again. That last read keeps the first scan
// instead of scanning again; whatever it gives must be what a new scan from there gives.
TEST(Scanner, ATokenGivenBackAndReadAgainBehindBlanksIsANewScan) {
    const std::vector<std::vector<std::string>> programs = {
        {"x := 1", "  y := 2"},
        {"a", "", "    12"},
        {"b   'text'"},
        {"c", "*wiederhole"},
        {"d", "  wenn"},
        {"e", "x"},
        {"f", " 3.5"},
        {"g", " ("},
        {"h", "   ende  "},
        {"i // c", "  j"},
        {"k {c} l"},
        {"m", "\tn"},
        {"o   ?  p"},
        {"q"},
        {"r", "  s", "  "},
        {"t", "*"},
        {"(", "  )"},
        {"+", " - u"},
    };
    for (const auto& lines : programs) {
        // The four rounds combine two choices. An odd number reads one token more before the
        // pattern, so that it starts at another token, and from 2 on the end has been read and the
        // scanner has jumped back.
        for (int leading = 0; leading < 4; ++leading) {
            TScanner kept;
            TScanner fresh;
            kept.LoadLines(lines);
            fresh.LoadLines(lines);
            if (leading >= 2) {
                // A loop's jump back after the end was read: AtEnd is still set when the scan starts.
                while (kept.NextToken() != K::OEOF)
                    fresh.NextToken();
                // The loop stops when the first scanner meets the end, and until then the second
                // has read one token fewer. This read brings it to the end too, so both jump back
                // from the same state.
                fresh.NextToken();
                kept.SetPosition(1);
                fresh.SetPosition(1);
            }
            for (int i = 0; i < leading % 2; ++i) {
                kept.NextToken();
                fresh.NextToken();
            }
            // The first token, then the one that starts the next statement.
            kept.NextToken();
            fresh.NextToken();
            kept.NextToken();
            fresh.NextToken();
            kept.PutBack();
            fresh.PutBack();
            kept.SkipBlanks();
            fresh.SkipBlanks();
            // The two scanners have done the same so far, so a difference here would make the
            // comparison below meaningless; hence ASSERT.
            ASSERT_EQ(kept.RawText(), fresh.RawText()) << lines[0];
            ASSERT_EQ(kept.GetPosition(), fresh.GetPosition()) << lines[0];
            // A jump to the same place forgets the token given back, so the next read scans.
            fresh.SetPosition(fresh.GetPosition());
            const TokenKind keptKind = kept.NextToken();
            const TokenKind freshKind = fresh.NextToken();
            EXPECT_EQ(StateAfter(kept, keptKind), StateAfter(fresh, freshKind)) << lines[0] << " " << leading;
            // The argument is read before StateAfter looks at the scanner, so the state is that
            // after the new token. This second token shows that a kept token also left the right
            // place to go on from.
            EXPECT_EQ(StateAfter(kept, kept.NextToken()), StateAfter(fresh, fresh.NextToken())) << lines[0];
        }
    }
}

// The short way for literals of up to 15 digits must round exactly as the full conversion.
TEST(Scanner, RealLiteralsConvertExactlyAsTheFullConversion) {
    // The literals lie on both sides of the limit: "3.14159265358979" has exactly 15 digits and
    // "1234567890123456.7" has 17. "9007199254740993.0" is 2^53 + 1, halfway between two doubles,
    // where rounding twice or the wrong way would show.
    for (const std::string text : {"0.1", "0.3", "2.675", "3.14159265358979", "99999999999999.9",
                                   "0.000000000000001", "123456789012345.", "1234567890123456.7",
                                   "9007199254740993.0", "0.1000000000000000055511151231257827"}) {
        TScanner scanner;
        scanner.LoadLines({text});
        ASSERT_EQ(scanner.NextToken(), K::ORealConst) << text;
        double expected = 0.0;
        // from_chars rounds to the nearest double and does not depend on the locale or on the
        // decimal separator, so it can serve as the measure.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        // The bits are compared, not the values within a tolerance, so a difference in the last
        // place already fails.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(scanner.RealValue()), std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

} // namespace
