// A turned ellipse is redrawn after every statement of a running program: drawn from its cached
// outline while it stands still, its outline computed again while it moves.

#include "classes/UEllipse.h"
#include "drawing/testing/UFakePlatform.h"

#include <benchmark/benchmark.h>

using namespace qor;
using namespace qor::testing;

namespace {

struct TTurnedEllipse {
    explicit TTurnedEllipse(std::int32_t radius) {
        surface.Resize();
        ellipse.StretchAbout(radius / 10.0, 0, 0);
        ellipse.RotateAbout(0, 0, 30);
    }
    TFakePlatform platform;
    std::unique_ptr<TZeichenfensterForm> form = platform.CreateZeichenfensterForm();
    TDrawCanvas surface{form->PaintBox(), platform};
    TRecordingCanvas& canvas = static_cast<TRecordingCanvas&>(surface.BackBuffer().Canvas());
    TEllipse ellipse{"e", false, nullptr};
};

// Radii 10 (32 points), 100 (312 points) and 400 (1000 points).
void BM_DrawTurnedEllipseStandingStill(benchmark::State& state) {
    TTurnedEllipse e(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        e.ellipse.Draw(e.surface);
        e.canvas.Calls.clear();
    }
    state.counters["points"] = static_cast<double>(e.ellipse.Outline().size());
}
BENCHMARK(BM_DrawTurnedEllipseStandingStill)->Arg(10)->Arg(100)->Arg(400);

void BM_DrawTurnedEllipseMoving(benchmark::State& state) {
    TTurnedEllipse e(static_cast<std::int32_t>(state.range(0)));
    std::int32_t step = 1;
    for (auto _ : state) {
        e.ellipse.MoveBy(step, 0);
        step = -step;
        e.ellipse.Draw(e.surface);
        e.canvas.Calls.clear();
    }
    state.counters["points"] = static_cast<double>(e.ellipse.Outline().size());
}
BENCHMARK(BM_DrawTurnedEllipseMoving)->Arg(10)->Arg(100)->Arg(400);

} // namespace
