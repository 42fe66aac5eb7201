// Keyword recognition and the token loop run millions of times per run; they must not allocate.
// This program counts every allocation through a replaced global operator new.
#include "../support/ReplacedOperatorNew.h"
#include "frontend/UScanner.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {
// The counter starts as a constant, before any code with dynamic initialisation runs, so
// allocations made during start-up can already be counted.
std::atomic<long> allocations{0};
}

// Called for allocations by the replaced operator new, so it must not allocate itself or it would
// call itself without end. The count orders nothing between threads, so relaxed order is enough.
void OnAllocation(std::size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

using namespace qor;

namespace {

// Allocations made while f runs.
template <typename F> long CountAllocations(F f) {
    const long before = allocations.load();
    f();
    return allocations.load() - before;
}

TEST(NoAllocation, CountingWorks) {
    // A hundred characters do not fit into the buffer inside a string, so this must allocate. If
    // the replaced operator were not in use, the zero counts below would prove nothing.
    EXPECT_GE(CountAllocations([] { std::string s(100, 'x'); }), 1);
}

TEST(NoAllocation, KeywordRecognition) {
    std::vector<std::string> names;
    for (std::string_view keyword : Keywords) {
        names.emplace_back(keyword);
        std::string lower(keyword);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // In the default C locale tolower leaves the umlaut byte alone, so the lower-case names
        // include a mixed "fÜr".
        names.push_back(lower);
    }
    for (const char* name :
         {"x", "rechteck", "wiederholen", "eineSehrLangeVariableMitVielenBuchstaben", "i2"})
        names.emplace_back(name);
    int keywords = 0;
    // The names are built beforehand and the checks come afterwards, since both may allocate;
    // inside there is just the lookup.
    const long count = CountAllocations([&] {
        for (const std::string& name : names)
            keywords += IsKeyword(KeywordKind(name)) ? 1 : 0;
    });
    EXPECT_EQ(count, 0);
    // Each keyword is in the list twice, in capitals and in small letters, and the five added
    // names must not count.
    EXPECT_EQ(keywords, 2 * KeywordCount);
}

TEST(NoAllocation, NextTokenOnceItsBuffersHaveGrown) {
    const std::vector<std::string> lines = {
        "// QOR 1.5 - Programm",
        "var r: RECHTECK; var eineSehrLangeVariableMitVielenBuchstaben: Integer;",
        "wiederhole 10 mal r.drehe(10.5e1); *wiederhole",
        "wenn i <= 3 dann t := 'ein langer Text, der nicht in den kleinen Puffer passt'; *wenn",
        "{ Kommentar } x := 12345678901; y := 1..5 // Rest",
    };
    TScanner scanner;
    scanner.LoadLines(lines);
    int tokens = 0;
    auto scan = [&] {
        scanner.SetPosition(1);
        while (scanner.NextToken() != TokenKind::OEOF)
            ++tokens;
    };
    // The first pass lets the scanner's buffers grow to the longest token, and just the second one
    // has to be free of allocations. The counter goes on through both passes.
    scan();
    EXPECT_EQ(CountAllocations(scan), 0);
    EXPECT_GT(tokens, 60);
}

TEST(NoAllocation, FormatProgramLineReusesTheStyles) {
    // The line already has the indent it will get, so its text keeps its length and the first call
    // has made Styles large enough for the second.
    std::string line = "   wenn x < 3 dann y := 'text' // Kommentar";
    TZeilenInformation info;
    FormatProgramLine(line, false, info, 3);
    const long count = CountAllocations([&] { FormatProgramLine(line, false, info, 3); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(info.NextIndent, 6);
}

} // namespace
