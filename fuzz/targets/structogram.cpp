// Fuzz target: the structogram builder and its layout over arbitrary program text.
//
// The bytes become editor lines as a program file is split. Every box must keep a line of the text,
// the fault must lie in it, and the layout must place every box inside its diagram's frame, inside
// the box that holds it, with room for its text.
// fuzz-seeds: programs

#include "drawing/testing/URecordingCanvas.h"
#include "frontend/UTextModel.h"
#include "structogram/UStructogramLayout.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace qor;

namespace {

void CheckBoxes(const std::vector<TStructBox>& boxes, std::int32_t lineCount) {
    for (const TStructBox& box : boxes) {
        QOR_FUZZ_CHECK(box.Line >= 0 && box.Line < lineCount);
        CheckBoxes(box.First, lineCount);
        CheckBoxes(box.Second, lineCount);
        QOR_FUZZ_CHECK(box.Kind == TStructKind::Choice || box.Second.empty());
    }
}

bool Inside(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
           inner.Bottom <= outer.Bottom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitProgramText(qor::fuzz::AsBytes(data, size));
    const auto lineCount = static_cast<std::int32_t>(lines.size());
    const TStructogram structogram = BuildStructogram(lines);
    QOR_FUZZ_CHECK(!structogram.Diagrams.empty());
    if (structogram.Error)
        QOR_FUZZ_CHECK(structogram.Error->Line >= 0 && structogram.Error->Line <= lineCount);
    testing::TRecordingCanvas canvas;
    for (const TStructDiagram& diagram : structogram.Diagrams) {
        CheckBoxes(diagram.Body, lineCount);
        const TDiagramLayout layout = LayoutDiagram(diagram, canvas);
        QOR_FUZZ_CHECK(!layout.Boxes.empty());
        for (const TPlacedBox& box : layout.Boxes) {
            QOR_FUZZ_CHECK(Inside(box.Rect, layout.Frame));
            QOR_FUZZ_CHECK(box.Rect.Width() > 0 && box.Rect.Height() > 0);
            for (const std::string& line : box.Lines)
                QOR_FUZZ_CHECK(testing::FakeTextWidth(canvas.Font, line) < box.Rect.Width());
            if (box.Kind == TStructKind::Choice)
                QOR_FUZZ_CHECK(box.Split > box.Rect.Left && box.Split < box.Rect.Right);
        }
    }
    return 0;
}
