/*
 * Checks that folding a name changes only A to Z, byte by byte in Windows-1252 text, and that both
 * comparison helpers give the same verdict for each pair.
 */
#include "base/UCp1252.h"
#include "runtime/UNameFolding.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(NameFolding, OnlyAToZAreFolded) {
    EXPECT_EQ(FoldName("ABCxyzZ09_"), "abcxyzz09_");
    EXPECT_EQ(FoldName("GRÜN"_cp), "grÜn"_cp);
    EXPECT_EQ(FoldName("STRAßE"_cp), "straße"_cp);
    // Bytes next to the letter ranges stay as they are.
    EXPECT_EQ(FoldName("@[`{"), "@[`{");
}

TEST(NameFolding, Comparisons) {
    struct Row {
        std::string_view a, b;
        bool same;
    };
    const Row rows[] = {{"Rot", "rOT", true},          {"rot", "rote", false}, {"grün"_cp, "GRüN"_cp, true},
                        {"grün"_cp, "GRÜN"_cp, false}, {"", "", true},         {"a", "b", false},
                        {"Ä"_cp, "ä"_cp, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(SameNameFolded(r.a, r.b), r.same) << r.a << " " << r.b;
        // MatchesFolded expects its first argument already folded, so only r.a goes through
        // FoldName here.
        EXPECT_EQ(MatchesFolded(FoldName(r.a), r.b), r.same) << r.a << " " << r.b;
    }
}
