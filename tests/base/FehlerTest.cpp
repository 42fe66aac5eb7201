/*
 * Tests the text of an error line and the list that keeps the error records. The fixture connects
 * both hooks of the list: one copies the lines to be shown into a vector, the other counts
 * repaints. Adding and removing records change only the list; the tests call Redraw to bring the
 * change to the hooks, while Clear does so by itself.
 */
#include "base/UCp1252.h"
#include "base/UFehler.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(Fehler, LineTextHasFourBlanksBeforeTheMessage) {
    // The arguments are line, message, kind and column, so 4 and 7 become "Z.4 Sp.7".
    EXPECT_EQ(ErrorLineText(TFehler(4, ":= erwartet.", KindLaufzeitfehler, 7)),
              "Laufzeitfehler: (Z.4 Sp.7)    := erwartet.");
    EXPECT_EQ(ErrorLineText(TFehler(0,
                                    std::string("Ung\xFC"
                                                "ltig"),
                                    KindTipp, 12)),
              "Tipp: (Z.0 Sp.12)    Ung\xFC"
              "ltig");
}

class ErrorManager : public ::testing::Test {
protected:
    TFehlerVerwaltung errors;
    std::vector<std::string> shown;
    int repaints = 0;
    void SetUp() override {
        // The hook gets the whole list each time, so the old lines are dropped first. Both hooks
        // capture the fixture, which owns the list and so lives as long as they do.
        errors.ListBoxHook = [this](const std::vector<TErrorListLine>& lines) {
            shown.clear();
            for (const auto& l : lines)
                shown.push_back(l.Text);
        };
        errors.RepaintHook = [this] { ++repaints; };
    }
    void AddRecord(int line, int kind) {
        // The message carries the line number, so the expected texts show which records are left
        // and in what order.
        errors.Add(std::make_unique<TFehler>(line, "m" + std::to_string(line), kind, 1));
    }
};

TEST_F(ErrorManager, RemoveKindKeepsTheOthersInOrder) {
    AddRecord(1, KindTipp);
    AddRecord(2, KindLaufzeitfehler);
    AddRecord(3, KindTipp);
    errors.RemoveKind(KindLaufzeitfehler);
    errors.Redraw();
    EXPECT_EQ(shown, (std::vector<std::string>{"Tipp: (Z.1 Sp.1)    m1", "Tipp: (Z.3 Sp.1)    m3"}));
    errors.RemoveKind(KindTipp);
    errors.Redraw();
    EXPECT_TRUE(shown.empty());
    // One repaint for each Redraw; Add and RemoveKind cause none.
    EXPECT_EQ(repaints, 2);
}

TEST_F(ErrorManager, ClearEmptiesAndRedraws) {
    AddRecord(5, KindLaufzeitfehler);
    errors.Clear();
    EXPECT_TRUE(errors.Empty());
    EXPECT_TRUE(shown.empty());
    // Clear repaints once without a call of Redraw.
    EXPECT_EQ(repaints, 1);
}

TEST_F(ErrorManager, LinesCarryTheirRecord) {
    errors.Add(std::make_unique<TFehler>(9, "x", KindTipp, 4));
    const auto lines = errors.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Record.Line, 9);
    EXPECT_EQ(lines[0].Record.Column, 4);
}
