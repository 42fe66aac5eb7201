// The refresh a running program pays after every statement: a window object of the initial size on
// the headless Qt platform repaints its surface (background, grid and axes, the figures) and copies
// it onto the paint box. Half of the rectangles are turned and drawn as polygons.
#include "classes/UFenster.h"
#include "classes/URechteck.h"
#include "qt/UQtPlatform.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace qor;

namespace {

void BM_WindowRepaint(benchmark::State& state) {
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    {
        TFenster window("", false, nullptr);
        std::vector<std::unique_ptr<TRechteck>> figures;
        for (int i = 0; i < state.range(0); ++i) {
            auto& r = *figures.emplace_back(std::make_unique<TRechteck>("r", false, nullptr));
            r.MoveBy(i * 7 % 400 - 200, i * 13 % 340 - 170);
            if (i % 2) r.RotateAbout(0, 0, 30);
            window.AddToWindow(&r);
        }
        for (auto _ : state)
            window.Repaint();
        state.SetItemsProcessed(state.iterations());
    }
    InstallPlatform(std::move(previous));
}
BENCHMARK(BM_WindowRepaint)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
