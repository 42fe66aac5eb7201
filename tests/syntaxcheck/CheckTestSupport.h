#pragma once
// Runs one check pass over a program written in UTF-8 and gives the hint line in UTF-8, as
// "qor check" prints it ("" when the program passes).

#include "TestClasses.h"
#include "base/UCp1252.h"
#include "base/URunOptions.h"
#include "syntaxcheck/UCheckProgram.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qor::test {

inline std::vector<std::string> ToCp1252(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& line : utf8Lines)
        lines.push_back(Utf8ToCp1252(line));
    return lines;
}

inline const TTestClasses& TestClasses() {
    static const TTestClasses classes;
    return classes;
}

inline std::string HintOf(const std::vector<std::string>& utf8Lines) {
    const TCheckResult result = CheckProgram(ToCp1252(utf8Lines), TestClasses());
    return result.Error ? Cp1252ToUtf8(ErrorLineText(*result.Error)) : std::string();
}

struct TCheckCase {
    std::vector<std::string> Program; // UTF-8, one entry per line
    std::string Expected;             // the hint line in UTF-8, or "" for a clean program
};

inline void ExpectHints(const std::vector<TCheckCase>& cases) {
    for (const auto& c : cases) {
        std::string program;
        for (const auto& line : c.Program)
            program += line + "\n";
        EXPECT_EQ(HintOf(c.Program), c.Expected) << "program:\n" << program;
    }
}

// Switches the rule against attribute assignments on for one scope.
class TNoAttributeAssignment {
public:
    TNoAttributeAssignment() { SetKeineZuweisungZuAttributen(true); }
    ~TNoAttributeAssignment() { SetKeineZuweisungZuAttributen(false); }
    TNoAttributeAssignment(const TNoAttributeAssignment&) = delete;
    TNoAttributeAssignment& operator=(const TNoAttributeAssignment&) = delete;
};

} // namespace qor::test
