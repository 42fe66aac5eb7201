#pragma once
// Lays the structogram of one diagram out in pixels and paints it through a canvas, as DIN 66261
// draws it: statements as boxes of the full width, the choice with its condition in a triangle head
// and the branches side by side, head-controlled loops with the body inset below the head, foot-
// controlled loops with the body inset above the foot bar, a call with double side lines. The same
// painter draws on the screen, into a bitmap and into a vector picture.

#include "drawing/UCanvas.h"
#include "structogram/UStructogram.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor {

struct TStructStyle {
    TFont Font{"Courier New", 10, 0, kBlack}; // the editor's font
    std::int32_t WrapWidth = 360;             // longer texts wrap at blanks (a longer word is split)
    std::int32_t Margin = 8;                  // around the diagram
};

// One box as laid out. Boxes of a diagram follow in pre-order: a block before what it holds.
struct TPlacedBox {
    const TStructBox* Box = nullptr; // none for an empty branch or body
    TStructKind Kind = TStructKind::Statement;
    TRect Rect;                     // the whole box, right and bottom edge on its outline
    std::int32_t Band = 0;          // height of the head (choice, head loop, für) or foot (foot loop)
    std::int32_t Split = 0;         // the choice's x where the branches meet
    std::vector<std::string> Lines; // the wrapped text
    std::int32_t Line = -1;         // the box's program line, -1 for an empty branch
};

struct TDiagramLayout {
    std::int32_t Width = 0; // the picture's size, the frame's outline included
    std::int32_t Height = 0;
    std::vector<std::string> TitleLines;
    TRect Frame;
    std::vector<TPlacedBox> Boxes;
    // Metrics the layout was made with, which the painter needs again.
    std::int32_t LineHeight = 0;
    std::int32_t PadX = 0;
    std::int32_t PadY = 0;
    std::int32_t CallBar = 0;
};

// Measures with canvas (its font is set to the style's).
TDiagramLayout LayoutDiagram(const TStructDiagram& diagram, TCanvas& canvas, const TStructStyle& style = {});

// Paints at (0, 0) on a white background. The boxes of markedLine (the statement that runs next) get
// markColor: a statement whole, a block its head or foot.
void PaintDiagram(const TDiagramLayout& layout, TCanvas& canvas, const TStructStyle& style = {},
                  std::optional<std::int32_t> markedLine = std::nullopt, TColor markColor = kWhite);

// The innermost box with a program line at the point, or none.
const TPlacedBox* BoxAt(const TDiagramLayout& layout, TPoint point);

// Text wrapped to width pixels at blanks; a word wider than that is split between characters.
std::vector<std::string> WrapText(std::string_view text, std::int32_t width, TCanvas& canvas);

} // namespace qor
