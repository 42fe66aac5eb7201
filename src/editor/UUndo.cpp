/*
 * Records line changes and takes them back or repeats them by moving index_ around the ring.
 * Record steps forward and writes a slot, Undo applies the slot at index_ and steps back, and Redo
 * steps forward before it applies. undoCount_ and redoCount_ limit how far each may go, so stale
 * slots are not reached.
 */
#include "editor/UUndo.h"

#include <algorithm>

namespace qor {

// At least one slot is kept, since Next and Previous divide by the capacity.
TUndo::TUndo(std::int32_t capacity)
    : steps_(static_cast<std::size_t>(std::max(capacity, 1))), capacity_(std::max(capacity, 1)) {}

void TUndo::Record(const TTextModel& lines, std::int32_t first, std::int32_t count, std::int32_t save,
                   std::uint8_t kind, std::int32_t caretLine, std::int32_t caretCol) {
    // A new change ends the redo chain. When the ring is full the oldest step is overwritten: with
    // capacity 3, the fourth Record reuses slot 1 and the count stays 3.
    redoCount_ = 0;
    index_ = Next(index_);
    undoCount_ = std::min(undoCount_ + 1, capacity_);
    TUndoSchritt& step = steps_[static_cast<std::size_t>(index_)];
    step.SavedLines.clear();
    step.Kind = kind;
    step.First = first;
    step.Count = count;
    step.Linked = linkNext_;
    linkNext_ = false;
    step.CaretLine = caretLine;
    step.CaretCol = caretCol;
    if (kind != UndoReplace) return;
    for (std::int32_t i = first; i < first + save && i < lines.Count(); ++i)
        if (i >= 0) step.SavedLines.push_back(lines.Text(i));
}

void TUndo::Apply(TTextModel& lines, TUndoSchritt& step) {
    std::vector<std::string> taken;
    if (step.Kind == UndoSplit) {
        // Join the split line again; the two halves are what a redo puts back.
        if (step.First < 0 || step.First + 1 >= lines.Count()) return;
        taken = {lines.Text(step.First), lines.Text(step.First + 1)};
        lines.SetText(step.First, taken[0] + taken[1]);
        lines.Delete(step.First + 1);
        step.Count = 1;
    } else {
        // Each Delete moves the next line up to First, so the index stays put.
        for (std::int32_t i = 0; i < step.Count && step.First < lines.Count(); ++i) {
            taken.push_back(lines.Text(step.First));
            lines.Delete(step.First);
        }
        const std::int32_t at = std::clamp(step.First, 0, lines.Count());
        for (std::size_t i = 0; i < step.SavedLines.size(); ++i)
            lines.Insert(at + static_cast<std::int32_t>(i), std::move(step.SavedLines[i]));
        // The counts swap roles. A step that replaced 1 line by 3 starts with Count 3 and 1 saved
        // line, and ends with Count 1 and 3 saved.
        step.Count = static_cast<std::int32_t>(step.SavedLines.size());
    }
    step.SavedLines = std::move(taken);
    step.Kind = UndoReplace;
}

bool TUndo::Undo(TTextModel& lines, std::int32_t caretLine, std::int32_t caretCol) {
    if (undoCount_ < 1) return false;
    TUndoSchritt* step = &steps_[static_cast<std::size_t>(index_)];
    Apply(lines, *step);
    caretLine_ = step->CaretLine;
    caretCol_ = step->CaretCol;
    const bool linked = step->Linked;
    --undoCount_;
    ++redoCount_;
    index_ = Previous(index_);
    if (linked && undoCount_ > 0) {
        Apply(lines, steps_[static_cast<std::size_t>(index_)]);
        index_ = Previous(index_);
        --undoCount_;
        ++redoCount_;
    }
    // The flag and the caller's caret go to the step applied last, which Redo meets first. After
    // undoing linked slots 5 and 4, slot 4 carries the link.
    TUndoSchritt& last = steps_[static_cast<std::size_t>(Next(index_))];
    last.CaretLine = caretLine;
    last.CaretCol = caretCol;
    last.Linked = linked;
    ForgetPendingLink();
    return true;
}

bool TUndo::Redo(TTextModel& lines, std::int32_t caretLine, std::int32_t caretCol) {
    if (redoCount_ < 1) return false;
    index_ = Next(index_);
    TUndoSchritt* step = &steps_[static_cast<std::size_t>(index_)];
    Apply(lines, *step);
    caretLine_ = step->CaretLine;
    caretCol_ = step->CaretCol;
    const bool linked = step->Linked;
    ++undoCount_;
    --redoCount_;
    if (linked && redoCount_ > 0) {
        index_ = Next(index_);
        Apply(lines, steps_[static_cast<std::size_t>(index_)]);
        ++undoCount_;
        --redoCount_;
    }
    TUndoSchritt& last = steps_[static_cast<std::size_t>(index_)];
    last.CaretLine = caretLine;
    last.CaretCol = caretCol;
    last.Linked = linked;
    ForgetPendingLink();
    return true;
}

void TUndo::Clear() {
    // Old steps stay in their slots, unreachable with both counts at 0, until Record overwrites
    // them.
    index_ = 0;
    undoCount_ = 0;
    redoCount_ = 0;
}

} // namespace qor
