// A turtle laying a long trail, and the repaint of a window that redraws all of it, as a running
// program does after every statement.
#include "classes/UFenster.h"
#include "classes/UTurtle.h"
#include "drawing/UPlatform.h"
#include "qt/UQtPlatform.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace qor;

namespace {

void Turn(TTurtle& turtle, TStack& stack, std::int32_t method, double argument) {
    stack.PushReal(argument);
    turtle.CallMethod(method, stack);
}

// A spiral of many short segments, all inside the window.
void Walk(TTurtle& turtle, std::int64_t steps) {
    TStack stack;
    for (std::int64_t i = 0; i < steps; ++i) {
        Turn(turtle, stack, TTurtle::kVor, 3 + static_cast<double>(i % 50));
        Turn(turtle, stack, TTurtle::kLinksdrehen, 97);
    }
}

void BM_TurtleLaysTrail(benchmark::State& state) {
    for (auto _ : state) {
        TTurtle turtle("t", false, nullptr);
        Walk(turtle, state.range(0));
        benchmark::DoNotOptimize(turtle.Trail().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TurtleLaysTrail)->Arg(1000)->Arg(10000);

void BM_RepaintWindowWithTrail(benchmark::State& state) {
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    {
        TFenster window("", false, nullptr);
        TTurtle turtle("t", false, nullptr);
        Walk(turtle, state.range(0));
        window.AddToWindow(&turtle);
        for (auto _ : state)
            window.Repaint();
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    InstallPlatform(std::move(previous));
}
BENCHMARK(BM_RepaintWindowWithTrail)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
