/*
 * Holds a fixed table of styled texts, flows them into rows and paints them. The calls build on
 * one another: Fill sets the texts, Layout gives them places and works out bars and area, Scrolled
 * stores the positions and Paint uses all of it. After a Fill the places are stale until the next
 * Layout. Measuring and drawing both split texts with ForEachRun, so their widths agree. The lock
 * is taken again by nested calls, as when Fill calls AddEntry.
 */
#include "mainwindow/UDebugView.h"

#include "interpreter/UVariablenText.h"
#include "runtime/UVariablen.h"

#include <algorithm>

namespace qor {

namespace {

constexpr TColor kRed = Rgb(255, 0, 0);

// Walks a styled text run by run, with the style each run is drawn in.
template <typename RunFn>
void ForEachRun(std::string_view text, RunFn&& run) {
    bool bold = false;
    bool red = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // One step past the end a pretended style byte closes the last run. Bold "x" followed by "
        // = 5" gives the run "x" in bold, then " = 5" in normal style.
        const char c = i < text.size() ? text[i] : StyleBoldOn;
        if (c < StyleBoldOn || c > StyleRedOff) continue;
        // Reported before the switch below, since the byte at i affects only what follows it.
        // Adjacent style bytes give no empty run.
        if (i > start) run(text.substr(start, i - start), bold, red);
        start = i + 1;
        switch (c) {
        case StyleBoldOn: bold = true; break;
        case StyleBoldOff: bold = false; break;
        case StyleRedOn: red = true; break;
        default: red = false; break;
        }
    }
}

void SetStyle(TCanvas& canvas, bool bold, bool red) {
    canvas.Font.Style = bold ? FontBold : 0;
    canvas.Font.Color = red ? kRed : kBlack;
}

} // namespace

void TDebugView::ClearEntries() {
    TLock lock(viewLock_);
    // The old strings stay in their slots until overwritten; count_ alone says which entries are
    // valid.
    count_ = 0;
}

void TDebugView::AddEntry(std::string_view text) {
    TLock lock(viewLock_);
    if (count_ >= MaxEntries) return;
    entries_[static_cast<std::size_t>(count_)].Text = text;
    ++count_;
}

void TDebugView::Fill(const TVarSpace& space) {
    // Held over clearing and adding, so that no paint sees a half-filled table.
    TLock lock(viewLock_);
    ClearEntries();
    for (const std::string& text : VariablesViewTexts(space)) AddEntry(text);
}

std::int32_t TDebugView::Count() const {
    TLock lock(viewLock_);
    return count_;
}

TVarString TDebugView::Entry(std::int32_t index) const {
    TLock lock(viewLock_);
    // A copy, usable after the lock is released. Callers stay below Count(), as at() checks only
    // against the table's size.
    return entries_.at(static_cast<std::size_t>(index));
}

void TDebugView::SetViewFont(TCanvas& canvas) {
    canvas.Font.Name = "Arial";
    canvas.Font.Size = 10;
    canvas.Font.Style = 0;
    canvas.Font.Color = kBlack;
    canvas.Brush.Color = kWhite;
    canvas.Brush.Style = TBrushStyle::Solid;
}

std::int32_t TDebugView::RunWidth(std::string_view run, bool bold, TCanvas& canvas) {
    constexpr std::size_t kMaxRemembered = 4096;
    // Widths hold for one canvas, known by its address. The key has only weight and text because
    // SetViewFont fixes name and size, so that must have run before. An overfull memory is emptied
    // as a whole, which costs just new measuring.
    if (measuredOn_ != &canvas || widths_.size() > kMaxRemembered) {
        widths_.clear();
        measuredOn_ = &canvas;
    }
    std::pair<bool, std::string> key(bold, std::string(run));
    const auto found = widths_.find(key);
    if (found != widths_.end()) return found->second;
    // Paint measures runs of other weights in the middle of a pass, so the font of that pass has
    // to be put back.
    const TFont font = canvas.Font;
    canvas.Font.Style = bold ? FontBold : 0;
    const std::int32_t width = canvas.TextWidth(run);
    canvas.Font = font;
    widths_.emplace(std::move(key), width);
    return width;
}

std::int32_t TDebugView::DrawnWidth(std::string_view text, TCanvas& canvas) {
    std::int32_t width = 0;
    ForEachRun(text, [&](std::string_view run, bool bold, bool) { width += RunWidth(run, bold, canvas); });
    return width;
}

void TDebugView::Layout(std::int32_t width, std::int32_t height, TCanvas& canvas) {
    TLock lock(viewLock_);
    SetViewFont(canvas);
    rowHeight_ = canvas.TextHeight("Wg|") + RowGap;

    // The vertical bar's room is kept free whether or not it shows, so that showing it never
    // reflows the rows.
    const std::int32_t available = width - ScrollBarSize;
    std::int32_t x = MarginLeft;
    std::int32_t row = 0;
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < count_; ++i) {
        TVarString& entry = entries_[static_cast<std::size_t>(i)];
        entry.Left = x;
        const std::int32_t w = DrawnWidth(entry.Text, canvas);
        // Rounds up with at least one pixel to spare: a text of 99 gets a cell of 100, one of 100
        // gets 200.
        entry.Width = ColumnWidth * (w / ColumnWidth + 1);
        // With width 300, available is 284. Cells of 100 start at 3 and 103; a third at 203 would
        // reach 303, so it goes to the next row at 3. A cell too wide for any row starts no new
        // row when it is already at the margin, which avoids an empty row, and the entry after it
        // always wraps.
        if (x + entry.Width >= available) {
            if (x > MarginLeft) ++row;
            entry.Left = MarginLeft;
            x = MarginLeft + entry.Width;
        } else {
            x += entry.Width;
        }
        entry.Row = row;
        widest = std::max(widest, entry.Width);
    }
    rowCount_ = row + 1;

    // Decided before the vertical bar, because this bar takes height and so changes how many rows
    // are visible. The reverse cannot happen, as the vertical bar's room is already subtracted;
    // one round is enough.
    hScroll_.Visible = widest > available;
    if (hScroll_.Visible) {
        hScroll_.Bounds = {0, height - ScrollBarSize, width, height};
        hScroll_.Max = widest;
        hScroll_.PageSize = available;
        if (scrollX_ > widest) scrollX_ = 0;
        areaHeight_ = height - ScrollBarSize;
    } else {
        scrollX_ = 0;
        areaHeight_ = height;
    }

    // Only whole rows count; a row cut off at the bottom still makes the vertical bar necessary.
    visibleRows_ = rowHeight_ > 0 ? areaHeight_ / rowHeight_ : 0;
    vScroll_.Visible = rowCount_ > visibleRows_;
    if (vScroll_.Visible) {
        vScroll_.Bounds = {width - ScrollBarSize, 0, width, areaHeight_};
        // Counted in rows from 0: 10 rows with 4 visible give Max 9 and a last position of 6,
        // which shows rows 6 to 9.
        vScroll_.Max = rowCount_ - 1;
        vScroll_.PageSize = visibleRows_;
        if (scrollY_ > rowCount_ - 1) scrollY_ = 0;
        areaWidth_ = width - ScrollBarSize;
        // Shortened so that the bars do not overlap in the corner.
        hScroll_.Bounds.Right = width - ScrollBarSize;
    } else {
        scrollY_ = 0;
        areaWidth_ = width;
    }
    // A control smaller than a bar would otherwise give a negative buffer size.
    areaWidth_ = std::max(0, areaWidth_);
    areaHeight_ = std::max(0, areaHeight_);
}

void TDebugView::Scrolled(std::int32_t x, std::int32_t y) {
    TLock lock(viewLock_);
    scrollX_ = hScroll_.Visible ? x : 0;
    scrollY_ = vScroll_.Visible ? y : 0;
}

void TDebugView::Paint(TCanvas& canvas) {
    TLock lock(viewLock_);
    SetViewFont(canvas);
    canvas.Pen.Color = kWhite;
    canvas.FillRect({0, 0, areaWidth_, areaHeight_});
    // The text's box is white already; a clear brush keeps a run from painting over its neighbour.
    canvas.Brush.Style = TBrushStyle::Clear;
    if (count_ == 0) {
        canvas.TextOut(3, 3, EmptyText);
        return;
    }
    // One pass per style, so that the canvas changes its font four times per paint, not per run.
    for (int pass = 0; pass < 4; ++pass) {
        // The pass number is two bits: 0 normal black, 1 bold black, 2 bold off and red, 3 bold
        // red.
        const bool passBold = (pass & 1) != 0;
        const bool passRed = (pass & 2) != 0;
        SetStyle(canvas, passBold, passRed);
        for (std::int32_t i = 0; i < count_; ++i) {
            const TVarString& entry = entries_[static_cast<std::size_t>(i)];
            std::int32_t x = entry.Left - scrollX_;
            // Vertical scrolling moves by whole rows: with a row height of 19, row 2 at position 1
            // is drawn at 38 + 3 - 19 = 22.
            const std::int32_t y = entry.Row * rowHeight_ + MarginTop - scrollY_ * rowHeight_;
            if (x >= areaWidth_ || y >= areaHeight_ || x + entry.Width <= 0 || y + rowHeight_ <= 0) continue;
            ForEachRun(entry.Text, [&](std::string_view run, bool bold, bool red) {
                if (bold == passBold && red == passRed) canvas.TextOut(x, y, run);
                // Advances for runs this pass does not draw as well, so each pass finds the same x
                // for a run.
                x += RunWidth(run, bold, canvas);
            });
        }
    }
    SetStyle(canvas, false, false);
}

} // namespace qor
