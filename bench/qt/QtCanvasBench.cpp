// One repaint of a drawing window as a running program does it after every statement: background,
// grid and axes, some figures, then the copy onto the paint box.
#include "qt/UQtBitmap.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace qor;

namespace {

// Starts both loops at the remainder of the half size, so that a grid line falls on each centre
// axis: width 447 gives 223 % 10 = 3, and 3, 13, 23 and so on reach 223; height 384 starts at 2
// and reaches 192.
void DrawGrid(TCanvas& canvas, std::int32_t width, std::int32_t height) {
    canvas.Pen = {Rgb(193, 192, 192), 1};
    for (std::int32_t x = width / 2 % 10; x < width; x += 10) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, height);
    }
    for (std::int32_t y = height / 2 % 10; y < height; y += 10) {
        canvas.MoveTo(0, y);
        canvas.LineTo(width, y);
    }
    // Only the width changes, so the axes keep the grid colour; drawn last, they cover the thin
    // centre lines.
    canvas.Pen.Width = 3;
    canvas.MoveTo(width / 2, 0);
    canvas.LineTo(width / 2, height);
    canvas.MoveTo(0, height / 2);
    canvas.LineTo(width, height / 2);
}

// The end angle is left out, so the first corner is not repeated. With 64 points, centre (200,
// 150) and radii 30 and 10, i = 0 gives (230, 150) and i = 16 gives (200, 160). Zero points give
// an empty polygon without a division.
std::vector<TPoint> EllipsePolygon(int points, TPoint centre, double a, double b) {
    std::vector<TPoint> polygon;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * M_PI * i / points;
        polygon.push_back({centre.X + static_cast<std::int32_t>(std::lround(a * std::cos(t))),
                           centre.Y + static_cast<std::int32_t>(std::lround(b * std::sin(t)))});
    }
    return polygon;
}

void BM_RepaintDrawingWindow(benchmark::State& state) {
    const std::int32_t width = 447, height = 384;
    const int figures = static_cast<int>(state.range(0));
    TQtBitmap backBuffer(width, height);
    TQtBitmap paintBox(width, height);
    TCanvas& canvas = backBuffer.Canvas();
    const std::vector<TPoint> turned = EllipsePolygon(64, {200, 150}, 30, 10);
    for (auto _ : state) {
        canvas.Brush = {Rgb(129, 128, 128), TBrushStyle::Solid};
        canvas.Pen = {Rgb(129, 128, 128), 1};
        canvas.FillRect({0, 0, width + 1, height + 1});
        benchmark::DoNotOptimize(canvas.GetPixel(0, 0));
        DrawGrid(canvas, width, height);
        canvas.Pen = {kBlack, 1};
        canvas.Brush = {kWhite, TBrushStyle::Solid};
        for (int i = 0; i < figures; ++i) {
            // The remainders keep x at 409 and y at 349 or less, so even the ellipse, ending at x
            // + 36 and y + 26, stays within 447 x 384.
            const std::int32_t x = 10 + i * 7 % 400, y = 10 + i * 13 % 340;
            canvas.Rectangle({x, y, x + 21, y + 21});
            canvas.Ellipse({x + 5, y + 5, x + 36, y + 26});
        }
        canvas.Polygon(turned);
        paintBox.Canvas().Draw(0, 0, backBuffer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintDrawingWindow)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
