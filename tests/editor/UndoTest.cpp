// The history ring on its own: capacity, the link that travels between a pair of steps, and the
// split step that turns into its inverse.
#include "editor/UUndo.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

std::vector<std::string> TextOf(const TTextModel& model) {
    std::vector<std::string> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

// Records a one-line replace of line 0 and makes the change.
void ChangeLine0(TUndo& undo, TTextModel& model, const std::string& text) {
    undo.Record(model, 0, 1, 1, UndoReplace, 0, 0);
    model.SetText(0, text);
}

TEST(UndoTest, TheRingKeepsTheNewestHundredChanges) {
    TTextModel model;
    model.Add("0");
    TUndo undo(100);
    for (int i = 1; i <= 101; ++i)
        ChangeLine0(undo, model, std::to_string(i));
    EXPECT_EQ(undo.UndoCount(), 100);
    int undone = 0;
    while (undo.Undo(model, 0, 0))
        ++undone;
    EXPECT_EQ(undone, 100);
    // The first change was overwritten, so its text stays.
    EXPECT_EQ(TextOf(model), std::vector<std::string>{"1"});
    EXPECT_EQ(undo.RedoCount(), 100);
    EXPECT_FALSE(undo.Undo(model, 0, 0));
}

TEST(UndoTest, ANewChangeDiscardsTheRedo) {
    TTextModel model;
    model.Add("a");
    TUndo undo(100);
    ChangeLine0(undo, model, "b");
    ASSERT_TRUE(undo.Undo(model, 0, 0));
    EXPECT_EQ(undo.RedoCount(), 1);
    ChangeLine0(undo, model, "c");
    EXPECT_EQ(undo.RedoCount(), 0);
    EXPECT_FALSE(undo.Redo(model, 0, 0));
    EXPECT_EQ(TextOf(model), std::vector<std::string>{"c"});
}

TEST(UndoTest, ALinkedPairTravelsThroughUndoAndRedo) {
    TTextModel model;
    model.Add("abc");
    model.Add("def");
    TUndo undo(100);
    // A deletion of two lines into one, then a change linked to it.
    undo.Record(model, 0, 1, 2, UndoReplace, 1, 1);
    undo.SetLinkNext();
    model.SetText(0, "af");
    model.Delete(1);
    undo.Record(model, 0, 1, 1, UndoReplace, 0, 1);
    model.SetText(0, "aXf");
    EXPECT_TRUE(undo.Step(undo.Index()).Linked);

    ASSERT_TRUE(undo.Undo(model, 0, 2));
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(undo.RedoCount(), 2);
    // The caret of the first step undone: before the typing.
    EXPECT_EQ(undo.CaretLine(), 0);
    EXPECT_EQ(undo.CaretCol(), 1);

    ASSERT_TRUE(undo.Redo(model, 1, 1));
    EXPECT_EQ(TextOf(model), std::vector<std::string>{"aXf"});
    EXPECT_EQ(undo.UndoCount(), 2);
    // The caret from before the undo that this redo repeats.
    EXPECT_EQ(undo.CaretLine(), 0);
    EXPECT_EQ(undo.CaretCol(), 2);

    ASSERT_TRUE(undo.Undo(model, 0, 2));
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"abc", "def"}));
}

TEST(UndoTest, ASplitIsJoinedByUndoAndSplitAgainByRedo) {
    TTextModel model;
    model.Add("abcd");
    TUndo undo(100);
    undo.Record(model, 0, 0, 0, UndoSplit, 0, 2);
    model.SetText(0, "ab");
    model.Insert(1, "cd");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(undo.Undo(model, 1, 0));
        EXPECT_EQ(TextOf(model), std::vector<std::string>{"abcd"});
        ASSERT_TRUE(undo.Redo(model, 0, 2));
        EXPECT_EQ(TextOf(model), (std::vector<std::string>{"ab", "cd"}));
    }
}

TEST(UndoTest, ClearEmptiesTheHistoryButKeepsTheLinkMark) {
    TTextModel model;
    model.Add("a");
    TUndo undo(100);
    ChangeLine0(undo, model, "b");
    undo.SetLinkNext();
    undo.Clear();
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(undo.RedoCount(), 0);
    EXPECT_EQ(undo.Index(), 0);
    EXPECT_TRUE(undo.LinkNext());
    EXPECT_FALSE(undo.Undo(model, 0, 0));
}

TEST(UndoTest, ApplyingSkipsLinesThatNoLongerExist) {
    TTextModel model;
    model.Add("a");
    model.Add("b");
    TUndo undo(100);
    // A step that would remove three lines from line 1 finds only one.
    undo.Record(model, 1, 3, 1, UndoReplace, 0, 0);
    model.SetText(1, "x");
    ASSERT_TRUE(undo.Undo(model, 0, 0));
    EXPECT_EQ(TextOf(model), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace qor::test
