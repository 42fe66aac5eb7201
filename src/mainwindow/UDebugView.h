#pragma once
// The variables view's logic: a table of at most 200 short styled texts flowed into rows of
// 100-pixel cells like words in a paragraph, scroll bars where they do not fit, and the painting
// through the project's canvas. The widget TDebugControl only turns Qt events into these calls.
//
// A styled text switches the style of what follows with four bytes: 1 bold on, 2 bold off, 3 red
// on, 4 red off (black).

#include "base/UCriticalSections.h"
#include "drawing/UCanvas.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace qor {

class TVarSpace;

struct TVarString {
    std::string Text;
    std::int32_t Row = 0;   // 0-based row the entry is drawn in
    std::int32_t Left = 0;  // x in the unscrolled area
    std::int32_t Width = 0; // its cell: a multiple of ColumnWidth
};

// A scroll bar as the layout wants it: shown or hidden, where, and its range and page. The range is
// Min … Max with a page of PageSize, so the position runs from Min to Max − PageSize + 1.
struct TViewScrollBar {
    bool Visible = false;
    TRect Bounds;
    std::int32_t Max = 0;
    std::int32_t PageSize = 0;
    // The largest position the bar can take.
    std::int32_t LastPosition() const { return Max - PageSize + 1 > 0 ? Max - PageSize + 1 : 0; }
};

class TDebugView {
public:
    static constexpr std::int32_t MaxEntries = 200;
    static constexpr std::int32_t ColumnWidth = 100;
    static constexpr std::int32_t RowGap = 3;
    static constexpr std::int32_t MarginLeft = 3;
    static constexpr std::int32_t MarginTop = 3;
    static constexpr std::int32_t ScrollBarSize = 16;
    static constexpr std::string_view EmptyText =
        "Seit Beginn des Programmlaufs wurden noch keine Variablen deklariert.";

    // Guards the entry table between filling and painting (taken after StepLock).
    TCriticalSection& ViewLock() const { return viewLock_; }

    void ClearEntries();
    // Beyond MaxEntries the text is dropped.
    void AddEntry(std::string_view text);
    // ClearEntries, then the entries of the variable space in the view's order (the caller holds
    // StepLock so that no statement changes the space meanwhile). Marks the shown values as shown.
    void Fill(const TVarSpace& space);

    std::int32_t Count() const;
    TVarString Entry(std::int32_t index) const;

    // Places the entries and the scroll bars for a control of this size, measuring on the canvas.
    void Layout(std::int32_t width, std::int32_t height, TCanvas& canvas);
    // The area without the visible scroll bars: the size of the buffer Paint draws into.
    std::int32_t AreaWidth() const { return areaWidth_; }
    std::int32_t AreaHeight() const { return areaHeight_; }
    std::int32_t RowHeight() const { return rowHeight_; }
    std::int32_t RowCount() const { return rowCount_; }
    std::int32_t VisibleRows() const { return visibleRows_; }
    const TViewScrollBar& HScroll() const { return hScroll_; }
    const TViewScrollBar& VScroll() const { return vScroll_; }

    // The positions of the scroll bars: pixels across, rows down. A hidden bar's position is 0.
    void Scrolled(std::int32_t x, std::int32_t y);
    std::int32_t ScrollX() const { return scrollX_; }
    std::int32_t ScrollY() const { return scrollY_; }

    // White background, then every entry that overlaps the area, or the empty text.
    void Paint(TCanvas& canvas);

private:
    static void SetViewFont(TCanvas& canvas);
    // The width of a styled text: each run in its font, bold where switched on.
    std::int32_t DrawnWidth(std::string_view text, TCanvas& canvas);
    // A run's width, remembered: names and most values come again at every refresh, and measuring
    // anew would switch the canvas's font between bold and normal for every run.
    std::int32_t RunWidth(std::string_view run, bool bold, TCanvas& canvas);

    mutable TCriticalSection viewLock_;
    std::array<TVarString, MaxEntries> entries_;
    std::int32_t count_ = 0;
    std::int32_t scrollX_ = 0;
    std::int32_t scrollY_ = 0;
    std::int32_t rowHeight_ = 0;
    std::int32_t rowCount_ = 1;
    std::int32_t visibleRows_ = 0;
    std::int32_t areaWidth_ = 0;
    std::int32_t areaHeight_ = 0;
    TViewScrollBar hScroll_;
    TViewScrollBar vScroll_;
    const TCanvas* measuredOn_ = nullptr;
    std::map<std::pair<bool, std::string>, std::int32_t, std::less<>> widths_;
};

} // namespace qor
