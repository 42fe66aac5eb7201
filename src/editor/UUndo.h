#pragma once
// The editor's history: a ring of steps, each holding copies of whole lines. Applying a step swaps
// its saved lines with the current ones, so the same step, turned into its own inverse, serves for
// undo and redo. Two neighbouring steps can be linked so that one undo or redo takes both.
//
// No lock of its own: Record, Undo and Redo are called with LinesLock held, on the main thread.

#include "frontend/UTextModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

enum TUndoKind : std::uint8_t { UndoReplace = 0, UndoSplit = 3 };

struct TUndoSchritt {
    std::vector<std::string> SavedLines; // what applying the step puts back
    std::int32_t First = 0;              // first line concerned
    std::int32_t Count = 0;              // replace: current lines that applying removes
    std::int32_t CaretLine = 0;          // caret to restore when the step is applied
    std::int32_t CaretCol = 0;
    bool Linked = false; // undone and redone together with its neighbour
    std::uint8_t Kind = UndoReplace;
};

class TUndo {
public:
    explicit TUndo(std::int32_t capacity);

    // Before a change: first line, lines standing in place afterwards (count), lines to save now,
    // kind, and the caret before the change.
    void Record(const TTextModel& lines, std::int32_t first, std::int32_t count, std::int32_t save,
                std::uint8_t kind, std::int32_t caretLine, std::int32_t caretCol);
    void SetLinkNext() { linkNext_ = true; }
    void ClearLinkOfNewest() { steps_[static_cast<std::size_t>(index_)].Linked = false; }
    // Apply the newest step (and its linked partner); false when there is nothing to undo.
    bool Undo(TTextModel& lines, std::int32_t caretLine, std::int32_t caretCol);
    bool Redo(TTextModel& lines, std::int32_t caretLine, std::int32_t caretCol);
    void Clear();

    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Index() const { return index_; }
    std::int32_t UndoCount() const { return undoCount_; }
    std::int32_t RedoCount() const { return redoCount_; }
    bool LinkNext() const { return linkNext_; }
    // The caret to restore after the last successful undo or redo.
    std::int32_t CaretLine() const { return caretLine_; }
    std::int32_t CaretCol() const { return caretCol_; }
    const TUndoSchritt& Step(std::int32_t slot) const { return steps_.at(static_cast<std::size_t>(slot)); }

private:
    // A deleted selection waits for the change that follows it (typing or pasting over it). After an
    // undo or redo no change is under way: the next step must not be tied to whatever step is then
    // the newest, or one undo would take back two unrelated changes and leave the caret on a line
    // that the second one removed.
    void ForgetPendingLink() { linkNext_ = false; }
    void Apply(TTextModel& lines, TUndoSchritt& step);
    std::int32_t Previous(std::int32_t slot) const { return (slot + capacity_ - 1) % capacity_; }
    std::int32_t Next(std::int32_t slot) const { return (slot + 1) % capacity_; }

    std::vector<TUndoSchritt> steps_;
    std::int32_t capacity_;
    std::int32_t index_ = 0;
    std::int32_t undoCount_ = 0;
    std::int32_t redoCount_ = 0;
    std::int32_t caretLine_ = 0;
    std::int32_t caretCol_ = 0;
    bool linkNext_ = false;
};

} // namespace qor
