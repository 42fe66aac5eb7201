/*
 * Feeds single program lines to FormatProgramLine and checks the three things it produces: the
 * re-indented text, the state handed on to the next line and one style code per character. The
 * function changes the line in place, fills the line's record and returns how many characters the
 * indentation grew or shrank. The first two tests give each line an invented state of the line
 * above, and the last one passes the real state from line to line as an editor does.
 */
#include "frontend/UScanner.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qor;

namespace {

// The two Previous fields are the state left by the line above and go in; the fields from Result
// on are what must come out. Inserted is negative when blanks were removed.
struct TIndentCase {
    bool PreviousInComment;
    std::int32_t PreviousNextIndent;
    std::string Line;
    std::string Result;
    std::int32_t Indent;
    std::int32_t NextIndent;
    bool InComment;
    int Inserted;
};

TEST(FormatProgramLine, Indentation) {
    // A block word indents the following lines by three, and its closing word already moves its
    // own line back. So "   *wiederhole" after an indent of 3 loses its blanks and returns -3.
    // Blocks opened and closed in one line cancel out, and words in strings or comments do not
    // count. A leading tab is not an indent: it stays, and the blanks go in front of it.
    const std::vector<TIndentCase> cases = {
        {false, 0, "wiederhole 3 mal", "wiederhole 3 mal", 0, 3, false, 0},
        {false, 3, "x:=1", "   x:=1", 3, 3, false, 3},
        {false, 3, "*wiederhole", "*wiederhole", 0, 0, false, 0},
        {false, 3, "   *wiederhole", "*wiederhole", 0, 0, false, -3},
        {false, 0, "wiederhole solange x<3", "wiederhole solange x<3", 0, 3, false, 0},
        {false, 3, "*wiederhole solange x<3", "*wiederhole solange x<3", 0, 0, false, 0},
        {false, 0, "solange x<3 tue", "solange x<3 tue", 0, 3, false, 0},
        {false, 3, "*solange", "*solange", 0, 0, false, 0},
        {false, 0, "wenn a dann b:=1; *wenn", "wenn a dann b:=1; *wenn", 0, 0, false, 0},
        {false, 3, "wenn a dann *wenn *wenn", "wenn a dann *wenn *wenn", 0, 0, false, 0},
        {false, 3, "sonst", "   sonst", 3, 3, false, 3},
        {false, 0, Cp<"für i:=1 bis 3 tue">(), Cp<"für i:=1 bis 3 tue">(), 0, 3, false, 0},
        {false, 3, Cp<"*FÜR">(), Cp<"*FÜR">(), 0, 0, false, 0},
        {false, 0, "methode m", "methode m", 0, 3, false, 0},
        {false, 3, "ende", "ende", 0, 0, false, 0},
        {false, 0, "*wenn", "*wenn", 0, 0, false, 0},
        {false, 0, "ende", "ende", 0, 0, false, 0},
        {false, 3, "      x", "   x", 3, 3, false, -3},
        {false, 3, "\tx", "   \tx", 3, 3, false, 3},
        {false, 6, "", "      ", 6, 6, false, 6},
        {false, 0, "WIEDERHOLE 2 MAL wenn", "WIEDERHOLE 2 MAL wenn", 0, 6, false, 0},
        {false, 0, "x := 'wenn' // wiederhole", "x := 'wenn' // wiederhole", 0, 0, false, 0},
        {false, 0, "{ wenn", "{ wenn", 0, 3, true, 0},
        {true, 0, "x }", "x }", 0, 0, false, 0},
        {false, 0, "a*wenn", "a*wenn", 0, 0, false, 0},
        {false, 0, "* wenn", "* wenn", 0, 3, false, 0},
    };
    for (const auto& c : cases) {
        // The function rewrites its argument, so it gets a copy and the case's own line remains
        // for the failure messages.
        std::string line = c.Line;
        TZeilenInformation info;
        const int inserted = FormatProgramLine(line, c.PreviousInComment, info, c.PreviousNextIndent);
        EXPECT_EQ(line, c.Result) << c.Line;
        EXPECT_EQ(info.Indent, c.Indent) << c.Line;
        EXPECT_EQ(info.NextIndent, c.NextIndent) << c.Line;
        EXPECT_EQ(info.InComment, c.InComment) << c.Line;
        EXPECT_EQ(inserted, c.Inserted) << c.Line;
        // Styles has one entry more than the line has characters, for the place behind the last
        // one. The length is that of the line after indenting.
        EXPECT_EQ(info.Styles.size(), line.size() + 1) << c.Line;
    }
}

// Style codes written as digits, for readable expectations.
std::string StyleDigits(const std::string& styles) {
    std::string digits;
    for (char s : styles)
        digits.push_back(static_cast<char>('0' + s));
    return digits;
}

struct TStyleCase {
    bool PreviousInComment;
    std::int32_t PreviousNextIndent;
    std::string Line;
    // In these digits 0 marks keywords, 1 strings, 2 everything plain, 3 comments and 4 numbers.
    // The last digit belongs to the place behind the text and is 2 in each case, even if a string
    // or comment is still open there.
    std::string Styles;
};

TEST(FormatProgramLine, Styles) {
    // In "x:=-12e3;" the sign belongs to the number: three plain characters, five of style 4 for
    // "-12e3", then the semicolon and the place behind it, which gives "2224444422". "Integer" is
    // styled like a keyword, and "*wenn*x" ends the keyword at the second star.
    const std::vector<TStyleCase> cases = {
        {false, 0, "wenn x", "0000222"},
        {false, 0, "x:=-12e3;", "2224444422"},
        {false, 0, "a1 2.5", "2224242"},
        {false, 0, "s:='a b' // c", "22211111233332"},
        {false, 0, "x:='ab", "2221112"},
        {false, 0, "{a} b", "333222"},
        {false, 3, "*wenn*x", "00000222"},
        {false, 0, "Integer", "00000002"},
        {false, 0, "x{'a}b", "2333332"}, // a quote inside a comment runs to the end of the line
        {true, 0, "a -1 } 2", "333333242"},
        {true, 3, "x", "22232"}, // re-indented blanks are plain even inside a comment
        {false, 0, "?!", "222"},
    };
    for (const auto& c : cases) {
        std::string line = c.Line;
        TZeilenInformation info;
        FormatProgramLine(line, c.PreviousInComment, info, c.PreviousNextIndent);
        EXPECT_EQ(StyleDigits(info.Styles), c.Styles) << c.Line;
    }
}

TEST(FormatProgramLine, FollowingLinesCarryTheState) {
    // The indents to expect are 0, 3, 3, 6, 3, 0: "wiederhole" and "wenn" each add three for the
    // lines below them, and "*wenn" and "*wiederhole" each take three away, already for
    // themselves.
    std::vector<std::string> lines = {"wiederhole 3 mal", "x:=1",  "wenn x dann",
                                      "y := 2",           "*wenn", "*wiederhole"};
    const std::vector<std::string> expected = {"wiederhole 3 mal", "   x:=1",  "   wenn x dann",
                                               "      y := 2",     "   *wenn", "*wiederhole"};
    bool inComment = false;
    std::int32_t nextIndent = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TZeilenInformation info;
        info.LineColor = 0x0000FF;
        info.Breakpoint = true;
        FormatProgramLine(lines[i], inComment, info, nextIndent);
        EXPECT_EQ(lines[i], expected[i]);
        EXPECT_EQ(info.LineColor, 0x0000FFu); // colour and breakpoint are not the formatter's
        EXPECT_TRUE(info.Breakpoint);
        // The state left by this line is the input for the next one. A mistake in one line would
        // therefore show in all the lines after it.
        inComment = info.InComment;
        nextIndent = info.NextIndent;
    }
    EXPECT_EQ(nextIndent, 0);
}

} // namespace
