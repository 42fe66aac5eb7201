// The RTF of a copy and the print layout, on a recording printer.
#include "RecordingPrinter.h"
#include "base/UCp1252.h"
#include "base/UCriticalSections.h"
#include "editor/UPrint.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace qor {
namespace {

using testing::TRecordingPrinter;
using TPages = std::vector<std::vector<std::string>>;

// The colour table starts with an empty entry for the default colour, so \cf1 is blue and \cf2 is
// green. Font sizes count in half points: \fs20 is 10 point.
constexpr std::string_view Header =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}"
    "{\\f1\\fnil\\fcharset0 Times New Roman;}}{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green196\\blue0;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

struct TRtfCase {
    const char* name;
    std::string text;
    // One digit for each byte of text, a line break taking two. In the cases 0 gives bold, 1 and 4
    // give blue, 2 gives no formatting, 3 gives green italics, and 7 is a code without a style.
    std::string styles;
    std::string body; // what follows the header
};

// Style codes written as digits: "02" is keyword, plain.
std::string Codes(std::string_view digits) {
    std::string codes(digits);
    for (char& c : codes)
        c = static_cast<char>(c - '0');
    return codes;
}

class BuildRtfTest : public ::testing::TestWithParam<TRtfCase> {};

// Header and body are compared as one string, so a change to the header fails every case.
TEST_P(BuildRtfTest, GivesHeaderThenStyledText) {
    const TRtfCase& c = GetParam();
    EXPECT_EQ(BuildRtf(c.text, Codes(c.styles)), std::string(Header) + c.body);
}

// In the first case the space after \b0 ends the control word and the second one belongs to the
// text. String and number share a colour, yet it is closed and opened again between them. In
// HexEscapes eight bytes become escapes while the last, E9, is written as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRtfTest,
    ::testing::Values(TRtfCase{"KeywordThenPlain", "wenn a", "000022", "\\b wenn\\b0  a}"},
                      TRtfCase{"UmlautInComment", std::string("für"_cp), "333", "\\i\\cf2 f\\'fcr}"},
                      TRtfCase{"Empty", "", "", "}"},
                      TRtfCase{"LineBreakIsParThenLfCr", "a\r\nb", "2222", "a\\par\n\rb}"},
                      TRtfCase{"StringThenNumberReopensColour", "'x'5", "1114", "\\cf1 'x'\\cf0\\cf1 5}"},
                      TRtfCase{"CommentAcrossLinesKeepsStyleOverBreak", "{a\r\nb}", "333333",
                               "\\i\\cf2 \\{a\\par\n\rb\\}}"},
                      TRtfCase{"HexEscapes", "\x80\xC4\xD6\xDC\xDF\xE4\xF6\xFC\xE9", "222222222",
                               "\\'80\\'c4\\'d6\\'dc\\'df\\'e4\\'f6\\'fc\xE9}"},
                      TRtfCase{"BackslashEscaped", "a\\b", "222", "a\\\\b}"},
                      TRtfCase{"UnknownCodeClosesNothingOpensNothing", "ab", "07", "\\b a\\b0 b}"}),
    [](const ::testing::TestParamInfo<TRtfCase>& info) { return std::string(info.param.name); });

// ---- print layout -----------------------------------------------------------------------------------

void AddLines(TTextModel& lines, std::initializer_list<std::string> texts) {
    for (const std::string& t : texts)
        lines.Add(t);
}

// The default range has no selection and prints the whole text.
TPages Print(TTextModel& lines, TRecordingPrinter& printer, bool lineNumbers, TPrintRange range = {}) {
    PrintLines(printer, lines, range, lineNumbers);
    return printer.RenderedPages();
}

TEST(PrintLinesTest, WholeTextWithoutNumbersOnOnePage) {
    TTextModel lines;
    AddLines(lines, {"x := 1", "", "y := 2"});
    // Rows per page come first, then characters per row.
    TRecordingPrinter printer(10, 20);
    EXPECT_EQ(Print(lines, printer, false), (TPages{{"x := 1", "", "y := 2"}}));
    EXPECT_EQ(printer.Jobs, 1);
    EXPECT_FALSE(printer.InJob);
    EXPECT_EQ(printer.TextsOutsideJob, 0);
}

TEST(PrintLinesTest, NumbersAreAsWideAsTheLongestNumber) {
    TTextModel lines;
    for (int i = 1; i <= 120; ++i)
        lines.Add("z" + std::to_string(i));
    // 200 rows hold all 120 lines on one page, so the index into the page is the line number minus
    // one.
    TRecordingPrinter printer(200, 20);
    const TPages pages = Print(lines, printer, true);
    ASSERT_EQ(pages.size(), 1u);
    // 120 has three digits, so 7 gets two leading blanks and 42 gets one.
    EXPECT_EQ(pages[0][6], "  7: z7");
    EXPECT_EQ(pages[0][41], " 42: z42");
    EXPECT_EQ(pages[0][119], "120: z120");
}

TEST(PrintLinesTest, DigitsFollowTheWholeTextEvenForASelection) {
    struct TCase {
        int lineCount;
        const char* first; // the printed first row
    } cases[] = {{9, "1: z"}, {10, " 1: z"}, {999, "  1: z"}, {1000, "   1: z"}};
    for (const TCase& c : cases) {
        TTextModel lines;
        for (int i = 0; i < c.lineCount; ++i)
            lines.Add("z");
        TRecordingPrinter printer(5, 20);
        // Selects only the first character of the first line. The number is still padded for the
        // whole text: with 1000 lines, 1 gets three blanks.
        const TPages pages = Print(lines, printer, true, {true, {0, 0}, {0, 1}});
        ASSERT_EQ(pages.size(), 1u) << c.lineCount;
        EXPECT_EQ(pages[0], (std::vector<std::string>{c.first})) << c.lineCount;
    }
}

TEST(PrintLinesTest, LongLinesWrapAndAnExactMultipleIsFollowedByAnEmptyRow) {
    // 20 columns minus the number (1 digit + 2) leaves 17 characters per row.
    TTextModel lines;
    AddLines(lines, {std::string(17, 'a'), std::string(20, 'b')});
    TRecordingPrinter printer(10, 20);
    // The first line fills its row exactly and leaves an empty row without a number. The second
    // splits into 17 and 3 characters, and its remainder is indented by the three columns of the
    // number.
    EXPECT_EQ(Print(lines, printer, true),
              (TPages{{"1: " + std::string(17, 'a'), "", "2: " + std::string(17, 'b'), "   bbb"}}));
}

TEST(PrintLinesTest, PagesBreakAndARowStartingAPageShowsItsNumber) {
    TTextModel lines;
    AddLines(lines, {"eins", std::string(25, 'w'), "drei"});
    TRecordingPrinter printer(2, 20); // 2 rows, 17 characters each
    // The 25 characters split into 17 and 8. The remainder would normally have a blank number
    // column, but it opens page two and so repeats "2: ". "drei" then fills that page, which
    // brings the empty third one.
    EXPECT_EQ(
        Print(lines, printer, true),
        (TPages{{"1: eins", "2: " + std::string(17, 'w')}, {"2: " + std::string(8, 'w'), "3: drei"}, {}}));
    EXPECT_EQ(printer.Pages(), 3) << "an exactly full last page is followed by an empty one";
}

// Places count lines and columns from zero and the end is exclusive: columns 2 to 6 of "hallo
// welt" give "llo ", printed under number 2. A range given backwards prints the same as forwards.
TEST(PrintLinesTest, SelectionPrintsExactlyTheSelectedCharacters) {
    struct TCase {
        const char* name;
        TTextPlace from;
        TTextPlace to;
        TPages pages;
    } cases[] = {
        {"WithinOneLine", {1, 2}, {1, 6}, {{"2: llo "}}},
        {"AcrossLines", {0, 3}, {2, 2}, {{"1: te", "2: hallo welt", "3: dr"}}},
        {"BackwardsIsOrdered", {2, 2}, {0, 3}, {{"1: te", "2: hallo welt", "3: dr"}}},
        {"ToEndOfLastLine", {2, 1}, {2, 4}, {{"3: rei"}}},
        {"Empty", {1, 3}, {1, 3}, {}},
    };
    for (const TCase& c : cases) {
        TTextModel lines;
        AddLines(lines, {"erste", "hallo welt", "drei"});
        TRecordingPrinter printer(10, 20);
        EXPECT_EQ(Print(lines, printer, true, {true, c.from, c.to}), c.pages) << c.name;
        EXPECT_EQ(printer.Jobs, c.pages.empty() ? 0 : 1) << c.name << ": an empty selection starts no job";
    }
}

TEST(PrintLinesTest, FontsFollowTheStyleCodes) {
    // The lines have no records yet, so they are highlighted first; "{" opens a comment that the
    // second line carries on.
    TTextModel lines;
    // Columns used below: "a" is at 5, "1" at 7, "dann" at 9, the brace at 14 and the umlaut at
    // 18.
    AddLines(lines, {"wenn a=1 dann { gr\xFCn", "noch } 'txt'"});
    TRecordingPrinter printer(10, 40);
    PrintLines(printer, lines, {}, false);
    ASSERT_NE(lines.ExistingLineInfo(1), nullptr);
    // Highlighting also rewrites the model's text. The three added blanks move the columns
    // expected in row 1: the closing brace is at 8 and the string's first letter at 11.
    ASSERT_EQ(lines.Text(1), "   noch } 'txt'") << "indented as the formatter does inside the block";
    struct TFont {
        bool bold;
        bool italic;
        TColor color;
    };
    // Finds the text that starts exactly at a cell, with the page origin at 50, 50 and cells 10
    // wide and 20 high: row 1, column 8 is X 130, Y 70. If nothing starts there, the test fails
    // and a default font is returned.
    auto fontOf = [&](int row, int col) -> TFont {
        for (const auto& t : printer.Texts)
            if (t.Y == 50 + row * 20 && t.X == 50 + col * 10) return {t.Bold, t.Italic, t.Color};
        ADD_FAILURE() << "nothing at " << row << "," << col;
        return {};
    };
    // Blue is 0xFF0000 because the lowest byte is red. Comments print in full green, unlike the
    // 196 of the RTF colour table.
    const TFont keyword{true, false, 0x000000}, plain{false, false, 0x000000}, blue{false, false, 0xFF0000},
        comment{false, true, 0x00FF00};
    struct TAt {
        int row, col;
        TFont font;
    } expected[] = {{0, 0, keyword},  {0, 5, plain},   {0, 7, blue},    {0, 9, keyword}, {0, 14, comment},
                    {0, 18, comment}, {1, 3, comment}, {1, 8, comment}, {1, 9, plain},   {1, 11, blue}};
    for (const TAt& e : expected) {
        const TFont f = fontOf(e.row, e.col);
        EXPECT_EQ(f.bold, e.font.bold) << e.row << "," << e.col;
        EXPECT_EQ(f.italic, e.font.italic) << e.row << "," << e.col;
        EXPECT_EQ(f.color, e.font.color) << e.row << "," << e.col;
    }
    for (const auto& t : printer.Texts) {
        EXPECT_EQ(t.FontName, "Courier New");
        EXPECT_EQ(t.FontSize, 10);
    }
}

TEST(PrintLinesTest, AGivenHighlighterIsUsedForLinesWithoutRecord) {
    TTextModel lines;
    AddLines(lines, {"a", "b"});
    lines.LineInfo(0).Styles = Codes("22");
    std::vector<int> asked;
    TRecordingPrinter printer(10, 20);
    PrintLines(printer, lines, {}, false, [&](int line) {
        asked.push_back(line);
        lines.LineInfo(line).Styles = Codes("00");
    });
    EXPECT_EQ(asked, std::vector<int>{1});
    ASSERT_EQ(printer.Texts.size(), 2u);
    EXPECT_FALSE(printer.Texts[0].Bold);
    // Code 0 is bold, so this shows that the styles set by the callback were used.
    EXPECT_TRUE(printer.Texts[1].Bold);
}

TEST(PrintLinesTest, AFailingJobLeavesTheLinesLockFree) {
    struct TFailingPrinter : TRecordingPrinter {
        TFailingPrinter() : TRecordingPrinter(10, 20) {}
        // Fails at the start of the job, so the exception has to leave PrintLines with the lock
        // released.
        void BeginDoc() override { throw TPrintError("kein Drucker"); }
    } printer;
    TTextModel lines;
    AddLines(lines, {"a"});
    EXPECT_THROW(PrintLines(printer, lines, {}, false), TPrintError);
    // Another thread has to try the lock: if it were still held and recursive, the holding thread
    // would get it again and notice nothing.
    std::thread other([] {
        std::unique_lock<TCriticalSection> lock(LinesLock(), std::try_to_lock);
        EXPECT_TRUE(lock.owns_lock());
    });
    other.join();
}

TEST(PrintLinesTest, ATinyPageStillPrintsOneCharacterPerRow) {
    TTextModel lines;
    AddLines(lines, {"ab"});
    TRecordingPrinter printer(0, 0);
    // A size of zero counts as one row of one character. "ab" is an exact multiple of that width,
    // so an empty row follows on page three, and that full page is followed by an empty fourth.
    EXPECT_EQ(Print(lines, printer, false), (TPages{{"a"}, {"b"}, {}, {}}));
}

} // namespace
} // namespace qor
