/*
 * Computes where the boxes of a structogram go, paints them and finds the box under a point.
 * TLayouter works in two passes: Sequence and Measure go down the tree and bring minimum sizes
 * back up, then PlaceSequence and Place hand the real widths and heights down and append each box
 * to a flat list, parents before their children. PaintDiagram and BoxAt need only that list and
 * depend on its order. Widths come from TTextMeasure, which caches per font, so the canvas font
 * has to fit the measure in use.
 */
#include "structogram/UStructogramLayout.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

constexpr std::string_view TrueLabel = "wahr";
constexpr std::string_view FalseLabel = "falsch";

// The measured tree: sizes before the boxes get their places.
struct TNode {
    // Points into the diagram being laid out, which must therefore outlive its use. Null marks the
    // box made up for an empty body or branch.
    const TStructBox* Box = nullptr;
    TStructKind Kind = TStructKind::Statement;
    std::vector<std::string> Lines;
    std::int32_t TextWidth = 0;
    std::int32_t MinWidth = 0;
    std::int32_t Height = 0;
    // Height of the part holding the text, at the top of a block or at the foot of a FootLoop; 0
    // for plain boxes.
    std::int32_t Band = 0;
    std::int32_t FirstWidth = 0; // the choice's branches at their least
    std::int32_t SecondWidth = 0;
    std::vector<TNode> First;
    std::vector<TNode> Second;
};

// Text widths as the sum of the characters' advances, each measured once per layout: a layout
// measures thousands of texts, and a measurement of the platform costs microseconds. Kerning, which
// only narrows a text, is left out, so a box is never too narrow for its text.
class TTextMeasure {
public:
    // -1 means not measured yet, as 0 could be a real width. The cached values belong to the font
    // the canvas had at the time, so one measure must not be used across a font change.
    explicit TTextMeasure(TCanvas& canvas) : canvas_(canvas) { advances_.fill(-1); }
    std::int32_t Width(std::string_view text) {
        std::int32_t width = 0;
        for (const char c : text) {
            // The cast matters where char is signed: a code page 1252 letter such as ä would give
            // a negative index.
            std::int32_t& advance = advances_[static_cast<unsigned char>(c)];
            if (advance < 0) advance = canvas_.TextWidth(std::string_view(&c, 1));
            width += advance;
        }
        return width;
    }

private:
    TCanvas& canvas_;
    std::array<std::int32_t, 256> advances_{};
};

// Fills lines greedily, word by word. With characters 10 wide and a width of 50, "ab cdefghi"
// gives "ab", "cdefg" and "hi": the long word does not fit behind "ab", is cut after five
// characters, and its rest opens the next line.
std::vector<std::string> Wrap(std::string_view text, std::int32_t width, TTextMeasure& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        std::string_view word = text.substr(i, end - i);
        i = end + 1;
        // Several blanks in a row yield empty words, which are dropped.
        if (word.empty()) continue;
        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure.Width(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // A word too wide on its own is split between characters.
        while (measure.Width(word) > width && word.size() > 1) {
            // At least one character goes on each line, so the loop advances even when the width
            // is smaller than a single character.
            std::size_t take = 1;
            while (take < word.size() && measure.Width(word.substr(0, take + 1)) <= width)
                ++take;
            lines.emplace_back(word.substr(0, take));
            word.remove_prefix(take);
        }
        line = std::string(word);
    }
    // An empty text still gives one empty line, so callers can count on at least one.
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
}

// Rounds up, for a not negative and b positive: 7 / 2 gives 4. The 64-bit parameters leave room
// for products of two pixel sizes.
std::int32_t CeilDiv(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>((a + b - 1) / b);
}

class TLayouter {
public:
    TLayouter(TCanvas& canvas, const TStructStyle& style)
        : canvas_(canvas), style_(style), plain_(canvas), bold_(canvas) {
        // The font must be set before the first measurement below. All spacing follows from the
        // line height: 16 gives padX_ 8, padY_ 4, inset_ 24, callBar_ 5 and footBar_ 12. The lower
        // bounds keep the boxes usable with tiny fonts.
        canvas_.Font = style.Font;
        lh_ = std::max(1, canvas_.TextHeight("Ag"));
        padX_ = std::max(4, lh_ / 2);
        padY_ = std::max(3, lh_ / 4);
        inset_ = std::max(16, lh_ + padX_);
        callBar_ = std::max(5, lh_ / 3);
        footBar_ = lh_ / 2 + padY_;
        trueWidth_ = plain_.Width(TrueLabel);
        falseWidth_ = plain_.Width(FalseLabel);
    }

    TDiagramLayout Layout(const TStructDiagram& diagram) {
        TDiagramLayout layout;
        layout.LineHeight = lh_;
        layout.PadX = padX_;
        layout.PadY = padY_;
        layout.CallBar = callBar_;
        // Measured before the switch to bold, because plain_ asks the canvas for a character's
        // width when it first meets it.
        std::vector<TNode> body = Sequence(diagram.Body);
        const TSeqSize size = SizeOf(body);
        canvas_.Font.Style = FontBold;
        // The title may use the full width of the body when that exceeds the wrap width, which
        // saves lines above a wide diagram.
        layout.TitleLines = Wrap(diagram.Title, std::max(style_.WrapWidth, size.Width), bold_);
        std::int32_t titleWidth = 0;
        for (const std::string& line : layout.TitleLines)
            titleWidth = std::max(titleWidth, bold_.Width(line));
        canvas_.Font.Style = style_.Font.Style;
        const std::int32_t m = style_.Margin;
        const std::int32_t width = std::max({size.Width, titleWidth, 8 * lh_});
        const std::int32_t top = m + static_cast<std::int32_t>(layout.TitleLines.size()) * lh_ + padY_;
        layout.Frame = {m, top, m + width, top + size.Height};
        // The right and bottom edges are drawn on Frame.Right and Frame.Bottom themselves, hence
        // the extra pixel: a margin of 10 and a width of 200 put the edge at 210 and make the
        // layout 221 wide.
        layout.Width = layout.Frame.Right + 1 + m;
        layout.Height = layout.Frame.Bottom + 1 + m;
        // Place appends through this pointer. It refers to the local layout, so it is set for each
        // call and has no use after it.
        boxes_ = &layout.Boxes;
        PlaceSequence(body, m, top, width, size.Height);
        return layout;
    }

private:
    struct TSeqSize {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };

    // A sequence is never empty: an empty body or branch is one empty box.
    std::vector<TNode> Sequence(const std::vector<TStructBox>& boxes) {
        std::vector<TNode> nodes;
        nodes.reserve(std::max<std::size_t>(1, boxes.size()));
        for (const TStructBox& box : boxes)
            nodes.push_back(Measure(box));
        if (nodes.empty()) {
            TNode empty;
            // The positive width also keeps the divisions by branch widths in MeasureChoice and
            // Place away from zero.
            empty.MinWidth = 2 * inset_;
            empty.Height = lh_ + 2 * padY_;
            nodes.push_back(std::move(empty));
        }
        return nodes;
    }
    // Boxes are stacked, so the widest one sets the width and the heights add up.
    static TSeqSize SizeOf(const std::vector<TNode>& nodes) {
        TSeqSize size;
        for (const TNode& node : nodes) {
            size.Width = std::max(size.Width, node.MinWidth);
            size.Height += node.Height;
        }
        return size;
    }

    void SetText(TNode& node, std::string_view text) {
        node.Lines = Wrap(text, style_.WrapWidth, plain_);
        for (const std::string& line : node.Lines)
            node.TextWidth = std::max(node.TextWidth, plain_.Width(line));
    }
    std::int32_t TextHeight(const TNode& node) const {
        return std::max<std::int32_t>(1, static_cast<std::int32_t>(node.Lines.size())) * lh_ + 2 * padY_;
    }

    TNode Measure(const TStructBox& box) {
        TNode node;
        node.Box = &box;
        node.Kind = box.Kind;
        SetText(node, box.Text);
        switch (box.Kind) {
        case TStructKind::Statement:
        case TStructKind::Call:
            node.MinWidth = node.TextWidth + 2 * padX_ + (box.Kind == TStructKind::Call ? 2 * callBar_ : 0);
            node.Height = TextHeight(node);
            break;
        case TStructKind::HeadLoop:
        case TStructKind::FootLoop:
        case TStructKind::ForBlock: {
            node.First = Sequence(box.First);
            const TSeqSize body = SizeOf(node.First);
            node.Band = TextHeight(node);
            // The band spans the whole box, while the body starts behind the inset. A text of 100
            // with padX_ 8 needs 116, a body of 200 with inset_ 24 needs 224, so the box gets 224.
            node.MinWidth = std::max(node.TextWidth + 2 * padX_, inset_ + body.Width);
            node.Height = node.Band + body.Height + (box.Kind == TStructKind::ForBlock ? footBar_ : 0);
            break;
        }
        case TStructKind::Choice: MeasureChoice(node); break;
        }
        return node;
    }

    // The head's triangle leaves the condition a window that narrows towards the split point: the
    // head gets high and wide enough that the text's last line and both labels stay clear of the
    // diagonals.
    void MeasureChoice(TNode& node) {
        node.First = Sequence(node.Box->First);
        node.Second = Sequence(node.Box->Second);
        const TSeqSize first = SizeOf(node.First);
        const TSeqSize second = SizeOf(node.Second);
        const std::int32_t textBottom = padY_ + static_cast<std::int32_t>(node.Lines.size()) * lh_;
        const std::int32_t need = node.TextWidth + 2 * padX_;
        std::int32_t w1 = first.Width;
        std::int32_t w2 = second.Width;
        // Room for the text with a label line below it. It also keeps labelTop positive, which the
        // divisions further down rely on.
        std::int32_t band = textBottom + lh_ + 2 * padY_;
        // Widths and band only grow. The first round meets all the conditions, and a second one,
        // if needed, finds band and minimums unchanged and leaves.
        for (int round = 0; round < 4; ++round) {
            // The text's window at the depth of its last line: width * (1 - textBottom / band).
            const std::int32_t width = std::max(w1 + w2, need + need / 2);
            if (width > w1 + w2) {
                const std::int32_t extra = width - w1 - w2;
                // Shared in the ratio of the branches: with widths 60 and 40 and a need of 100,
                // the width becomes 150 and the branches 90 and 60. The second one takes the
                // rounding remainder, so the sum is exact.
                const std::int32_t toFirst =
                    static_cast<std::int32_t>(static_cast<std::int64_t>(extra) * w1 / (w1 + w2));
                w1 += toFirst;
                w2 += extra - toFirst;
            }
            // The window formula solved for the band: textBottom 20, width 150 and need 100 give
            // 20 * 150 / 50 = 60. Since width is at least one and a half times need, the divisor
            // is positive.
            band = std::max(band, CeilDiv(static_cast<std::int64_t>(textBottom) * width, width - need));
            // A label from the outline inwards must end before the diagonal at the label's top.
            const std::int32_t labelTop = band - lh_ - padY_;
            // The left diagonal is at w1 * labelTop / band there, and the label ends at padX_ +
            // trueWidth_. With 8 + 32, a band of 60 and labelTop 40, the branch needs 60, plus one
            // pixel of clearance.
            const std::int32_t min1 =
                CeilDiv(static_cast<std::int64_t>(padX_ + trueWidth_) * band, labelTop) + 1;
            const std::int32_t min2 =
                CeilDiv(static_cast<std::int64_t>(padX_ + falseWidth_) * band, labelTop) + 1;
            if (w1 >= min1 && w2 >= min2) break;
            w1 = std::max(w1, min1);
            w2 = std::max(w2, min2);
        }
        node.Band = band;
        node.FirstWidth = w1;
        node.SecondWidth = w2;
        node.MinWidth = w1 + w2;
        // The branches stand side by side, so the higher one counts; the last box of the other is
        // stretched when placed.
        node.Height = band + std::max(first.Height, second.Height);
    }

    // The sequence's boxes at their heights; the last one takes what is left over.
    void PlaceSequence(const std::vector<TNode>& nodes, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) {
        const std::int32_t bottom = y + height;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Two boxes of 24 in a height of 60 become 24 and 36, so no gap is left at the bottom.
            // The height passed in must be at least the sum of the measured ones.
            const std::int32_t h = i + 1 == nodes.size() ? bottom - y : nodes[i].Height;
            Place(nodes[i], x, y, width, h);
            y += h;
        }
    }

    // Expects a width and height no smaller than the measured ones. The band keeps its measured
    // height; extra height goes to the body or the branches.
    void Place(const TNode& node, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
        TPlacedBox placed;
        placed.Box = node.Box;
        placed.Kind = node.Kind;
        placed.Rect = {x, y, x + width, y + height};
        placed.Band = node.Band;
        placed.Lines = node.Lines;
        // -1 lies outside the 0-based editor lines, so an empty box does not get the mark of a
        // real line.
        placed.Line = node.Box ? node.Box->Line : -1;
        if (node.Kind == TStructKind::Choice) {
            // Extra width goes to the branches in proportion to what they need.
            const std::int32_t extra = width - node.MinWidth;
            // Branches of 90 and 60 in a width of 200 get 120 and 80. The equal ratio keeps the
            // room for the text and labels that MeasureChoice worked out.
            const std::int32_t w1 =
                node.FirstWidth +
                static_cast<std::int32_t>(static_cast<std::int64_t>(extra) * node.FirstWidth / node.MinWidth);
            placed.Split = x + w1;
        }
        // Appended before its children: BoxAt relies on inner boxes coming later in the list.
        boxes_->push_back(std::move(placed));
        switch (node.Kind) {
        case TStructKind::Statement:
        case TStructKind::Call: break;
        case TStructKind::HeadLoop:
            PlaceSequence(node.First, x + inset_, y + node.Band, width - inset_, height - node.Band);
            break;
        case TStructKind::FootLoop:
            // The band is at the foot here, so the body starts at the box's top and ends above the
            // band.
            PlaceSequence(node.First, x + inset_, y, width - inset_, height - node.Band);
            break;
        case TStructKind::ForBlock:
            // The strip of footBar_ below the body stays free and closes the bracket around it.
            PlaceSequence(node.First, x + inset_, y + node.Band, width - inset_,
                          height - node.Band - footBar_);
            break;
        case TStructKind::Choice: {
            // Read before the branches are placed; afterwards back() would be one of their boxes.
            const std::int32_t split = boxes_->back().Split;
            PlaceSequence(node.First, x, y + node.Band, split - x, height - node.Band);
            PlaceSequence(node.Second, split, y + node.Band, x + width - split, height - node.Band);
            break;
        }
        }
    }

    TCanvas& canvas_;
    const TStructStyle& style_;
    TTextMeasure plain_;
    TTextMeasure bold_; // the title's; measured while the canvas has the bold font
    std::vector<TPlacedBox>* boxes_ = nullptr;
    std::int32_t lh_ = 0;
    std::int32_t padX_ = 0;
    std::int32_t padY_ = 0;
    std::int32_t inset_ = 0;
    std::int32_t callBar_ = 0;
    std::int32_t footBar_ = 0;
    std::int32_t trueWidth_ = 0;
    std::int32_t falseWidth_ = 0;
};

// The outline of r with its right and bottom edge drawn on r's Right and Bottom, where the next box's
// outline lies: neighbours share one line.
void Outline(TCanvas& canvas, const TRect& r) {
    // The extra last point repeats the start of the left edge, so the corner is drawn even if the
    // canvas leaves out a polyline's final point.
    canvas.Polyline({{r.Left, r.Top},
                     {r.Right, r.Top},
                     {r.Right, r.Bottom},
                     {r.Left, r.Bottom},
                     {r.Left, r.Top},
                     {r.Left, r.Top + 1}});
}

void Line(TCanvas& canvas, TPoint from, TPoint to) {
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
    // Sets the end point itself, so the line reaches it even if LineTo stops one pixel short.
    canvas.SetPixel(to.X, to.Y, canvas.Pen.Color);
}

void TextLines(TCanvas& canvas, const TDiagramLayout& layout, const std::vector<std::string>& lines,
               std::int32_t x, std::int32_t y) {
    for (const std::string& line : lines) {
        canvas.TextOut(x, y, line);
        y += layout.LineHeight;
    }
}

// The part that the mark fills: a statement whole, a block the band with its text.
TRect MarkArea(const TPlacedBox& box) {
    TRect r = box.Rect;
    if (box.Kind == TStructKind::Statement || box.Kind == TStructKind::Call) return r;
    if (box.Kind == TStructKind::FootLoop)
        r.Top = r.Bottom - box.Band;
    else
        r.Bottom = r.Top + box.Band;
    return r;
}

void PaintBox(const TDiagramLayout& layout, const TPlacedBox& box, TCanvas& canvas) {
    const TRect& r = box.Rect;
    Outline(canvas, r);
    const std::int32_t textX = r.Left + layout.PadX;
    switch (box.Kind) {
    case TStructKind::Statement: TextLines(canvas, layout, box.Lines, textX, r.Top + layout.PadY); break;
    case TStructKind::Call:
        Line(canvas, {r.Left + layout.CallBar, r.Top}, {r.Left + layout.CallBar, r.Bottom});
        Line(canvas, {r.Right - layout.CallBar, r.Top}, {r.Right - layout.CallBar, r.Bottom});
        TextLines(canvas, layout, box.Lines, textX + layout.CallBar, r.Top + layout.PadY);
        break;
    case TStructKind::HeadLoop:
    case TStructKind::ForBlock: TextLines(canvas, layout, box.Lines, textX, r.Top + layout.PadY); break;
    case TStructKind::FootLoop:
        TextLines(canvas, layout, box.Lines, textX, r.Bottom - box.Band + layout.PadY);
        break;
    case TStructKind::Choice: {
        const std::int32_t bottom = r.Top + box.Band;
        Line(canvas, {r.Left, r.Top}, {box.Split, bottom});
        Line(canvas, {r.Right, r.Top}, {box.Split, bottom});
        Line(canvas, {r.Left, bottom}, {r.Right, bottom});
        // Each line centred in the triangle's window at the depth of the text's last line.
        const std::int32_t textBottom =
            r.Top + layout.PadY + static_cast<std::int32_t>(box.Lines.size()) * layout.LineHeight;
        // Continuing the numbers from MeasureChoice: a box from 0 to 150 with Split 90, Band 60
        // and textBottom 20 has depth 1/3, so the window runs from 30 to 130, exactly the 100
        // needed. All lines are centred in this narrowest window, so they share one axis.
        const double depth = static_cast<double>(textBottom - r.Top) / box.Band;
        const double left = r.Left + (box.Split - r.Left) * depth;
        const double right = r.Right - (r.Right - box.Split) * depth;
        std::int32_t y = r.Top + layout.PadY;
        for (const std::string& line : box.Lines) {
            canvas.TextOut(static_cast<std::int32_t>((left + right - canvas.TextWidth(line)) / 2), y, line);
            y += layout.LineHeight;
        }
        // Slightly lower than the labelTop used for measuring, where the diagonals leave a little
        // more room.
        const std::int32_t labelY = bottom - layout.LineHeight - layout.PadY / 2;
        canvas.TextOut(r.Left + layout.PadX, labelY, TrueLabel);
        canvas.TextOut(r.Right - layout.PadX - canvas.TextWidth(FalseLabel), labelY, FalseLabel);
        break;
    }
    }
}

} // namespace

// Measures with the font the canvas has at the moment, so the caller sets it first.
std::vector<std::string> WrapText(std::string_view text, std::int32_t width, TCanvas& canvas) {
    TTextMeasure measure(canvas);
    return Wrap(text, width, measure);
}

// Leaves the canvas with the style's font. The result fits a canvas on which that font has the
// same widths.
TDiagramLayout LayoutDiagram(const TStructDiagram& diagram, TCanvas& canvas, const TStructStyle& style) {
    return TLayouter(canvas, style).Layout(diagram);
}

// Needs the style the layout was made with: the frame comes from the layout, but the title's top
// and the fonts come from the style. Background and marks are filled first, as they would cover
// lines and text painted earlier.
void PaintDiagram(const TDiagramLayout& layout, TCanvas& canvas, const TStructStyle& style,
                  std::optional<std::int32_t> markedLine, TColor markColor) {
    canvas.Font = style.Font;
    canvas.Pen = TPen{};
    canvas.Brush = TBrush{kWhite, TBrushStyle::Solid};
    canvas.FillRect({0, 0, layout.Width, layout.Height});
    if (markedLine) {
        canvas.Brush.Color = markColor;
        // Several statements may start on one editor line; all their boxes are marked.
        for (const TPlacedBox& box : layout.Boxes)
            if (box.Line == *markedLine) canvas.FillRect(MarkArea(box));
    }
    // Without a clear brush, the text could paint its own background over the mark.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Style = FontBold;
    TextLines(canvas, layout, layout.TitleLines, layout.Frame.Left, style.Margin);
    canvas.Font.Style = style.Font.Style;
    for (const TPlacedBox& box : layout.Boxes)
        PaintBox(layout, box, canvas);
}

// Returns the innermost box with a statement, or null outside all of them. A point in an empty
// body gives the enclosing block, because the made-up box is skipped. Right and bottom edges are
// excluded, as they belong to the neighbour. The pointer refers into layout.Boxes and is valid
// while that list stays unchanged.
const TPlacedBox* BoxAt(const TDiagramLayout& layout, TPoint point) {
    const TPlacedBox* found = nullptr;
    // Pre-order: a later hit lies inside an earlier one.
    for (const TPlacedBox& box : layout.Boxes)
        if (box.Box && point.X >= box.Rect.Left && point.X < box.Rect.Right && point.Y >= box.Rect.Top &&
            point.Y < box.Rect.Bottom)
            found = &box;
    return found;
}

} // namespace qor
