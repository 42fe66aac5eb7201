/*
 * Holds lines and a caret in memory and drives a real TCodeComplete with them, without a window.
 * Typing and erasing change the line and the caret first and notify the completion object
 * afterwards, so that it reads the new state back through the const getters. Accepted proposals
 * and pop-up places collect in public fields for a test to check. The completion object is held by
 * reference and must outlive the editor.
 */
#pragma once
// An editor of one text whose caret the test moves, typing calling completion as the editor does, and
// a pop-up that records where it was shown.

#include "editor/UCodeComplete.h"

#include <string>
#include <utility>
#include <vector>

namespace qor::testing {

// An editor of one text whose caret the test moves; typing calls completion as the editor does.
class TFakeEditor : public TCompletionEditor {
public:
    explicit TFakeEditor(TCodeComplete& completion) : completion_(completion) {}

    // Adds empty lines until caretLine exists, then puts the caret at the end of the text.
    // Completion is not notified.
    void SetLine(std::string text, std::int32_t caretLine = 0) {
        while (lines_.Count() <= caretLine) lines_.Add("");
        lines_.SetText(caretLine, std::move(text));
        caretLine_ = caretLine;
        caretCol_ = static_cast<std::int32_t>(lines_.Text(caretLine).size());
    }
    void Type(std::string_view text) {
        for (char c : text) {
            std::string line = lines_.Text(caretLine_);
            line.insert(static_cast<std::size_t>(caretCol_), 1, c);
            lines_.SetText(caretLine_, line);
            ++caretCol_;
            completion_.CompletionAfterEdit();
        }
    }
    // Needs a caret column of at least 1: from column 3 it erases index 2 and leaves the caret
    // there.
    void Backspace() {
        std::string line = lines_.Text(caretLine_);
        line.erase(static_cast<std::size_t>(--caretCol_), 1);
        lines_.SetText(caretLine_, line);
        completion_.CompletionAfterEdit();
    }
    void MoveCaret(std::int32_t col) {
        caretCol_ = col;
        completion_.RefilterCompletion();
    }

    const TTextModel& Lines() const override { return lines_; }
    std::int32_t CaretLine() const override { return caretLine_; }
    std::int32_t CaretCol() const override { return caretCol_; }
    // Only records the call; the line keeps its text. The view is copied because its characters
    // may not outlive the call.
    void AcceptProposal(std::string_view text, std::int32_t completionStart) override {
        accepted.emplace_back(std::string(text), completionStart);
    }
    std::int32_t LeftMargin() const override { return 34; }
    std::int32_t TopMargin() const override { return 3; }
    std::int32_t LeftCol() const override { return leftCol; }
    std::int32_t CharWidth() const override { return 8; }
    std::int32_t LineHeight() const override { return 16; }
    std::int32_t LineSpacing() const override { return 1; }
    std::int32_t CaretRow() const override { return caretLine_ - topLine; }

    std::vector<std::pair<std::string, std::int32_t>> accepted;
    std::int32_t leftCol = 0;
    std::int32_t topLine = 0;

private:
    TCodeComplete& completion_;
    TTextModel lines_;
    std::int32_t caretLine_ = 0;
    std::int32_t caretCol_ = 0;
};

class TFakeView : public TCompletionView {
public:
    void ShowAt(std::int32_t x, std::int32_t y) override {
        shown = true;
        // Each call appends a place, even while shown; HideView keeps them all.
        places.emplace_back(x, y);
    }
    void HideView() override { shown = false; }
    void ItemsChanged() override { ++changes; }

    bool shown = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    int changes = 0;
};

} // namespace qor::testing
