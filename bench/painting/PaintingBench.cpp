// One paint of a full drawing window on the headless Qt platform, as a running program pays it
// after every statement: background, grid and axes, every figure, the copy onto the paint box.
// The window has its initial 447 x 384 pixels. Two scenes: 1,000 figures of every drawable kind
// (about half of them turned, so that rectangles, squares and triangles are polygons and ellipses
// come from their cached outline), among them one group; and one turtle with a trail of 100,000
// segments.
//
// Painting on demand, as qor run and a window on screen paint: Update after one figure of twenty
// moved (every figure drawn again over the kept background layer), against the full paint of the
// same window; and Update after one more step of a turtle whose trail holds 100,000 segments (only
// the new segment and the head are drawn).
#include "classes/UFenster.h"
#include "classes/UFigur.h"
#include "classes/UGruppe.h"
#include "classes/UKlassen.h"
#include "classes/UTextfeld.h"
#include "classes/UTurtle.h"
#include "drawing/UZeichenfenster.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"
#include "qt/UQtPlatform.h"
#include "runtime/UStack.h"
#include "syntaxcheck/UCheckProgram.h"

#include <QGuiApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace qor;

namespace {

// Text boxes measure their text with the platform's fonts, which need an application object.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_painting";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

constexpr std::array<std::string_view, 7> kKinds = {"RECHTECK", "QUADRAT", "ELLIPSE", "KREIS",
                                                    "LINIE",    "DREIECK", "TEXTFELD"};

// The i-th figure of the scene: spread over the window, every second one of its kind turned.
std::unique_ptr<TObjekt> MakeFigure(const TKlassenFabrik& factory, int i) {
    auto objekt = factory.CreateObject(kKinds[i % kKinds.size()], "f" + std::to_string(i), nullptr);
    auto& figure = static_cast<TFigur&>(*objekt);
    if (auto* text = dynamic_cast<TTextfeld*>(&figure)) text->AddLine("Figur " + std::to_string(i));
    figure.MoveBy(i * 7 % 400 - 200, i * 13 % 340 - 170);
    if (i / static_cast<int>(kKinds.size()) % 2) figure.RotateAbout(0, 0, 30);
    return objekt;
}

struct TScene {
    TKlassenFabrik Factory;
    std::vector<std::unique_ptr<TObjekt>> Figures;
};

// 999 figures and a group holding a copy of one figure of each kind: 1,000 on the surface.
void FillScene(TScene& scene, TFenster& window) {
    constexpr int kSingles = 999;
    for (int i = 0; i < kSingles; ++i)
        window.AddToWindow(scene.Figures.emplace_back(MakeFigure(scene.Factory, i)).get());
    auto group = scene.Factory.CreateObject("GRUPPE", "g", nullptr);
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind)
        static_cast<TGruppe&>(*group).AddMember(static_cast<TFigur&>(*scene.Figures[kind]), false);
    window.AddToWindow(scene.Figures.emplace_back(std::move(group)).get());
}

void BM_PaintThousandFigures(benchmark::State& state) {
    EnsureApplication();
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    {
        TFenster window("", false, nullptr);
        TScene scene;
        FillScene(scene, window);
        for (auto _ : state)
            window.Repaint();
        state.counters["figures"] = static_cast<double>(window.Form()->Surface().Figures().size());
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.Figures.size()));
    }
    InstallPlatform(std::move(previous));
}
BENCHMARK(BM_PaintThousandFigures)->Unit(benchmark::kMillisecond);

void Call(TTurtle& turtle, TStack& stack, std::int32_t method, double argument) {
    stack.PushReal(argument);
    turtle.CallMethod(method, stack);
}

void BM_PaintTurtleTrail(benchmark::State& state) {
    EnsureApplication();
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    {
        TFenster window("", false, nullptr);
        TTurtle turtle("t", false, nullptr);
        TStack stack;
        // A spiral of short segments that stays inside the window.
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            Call(turtle, stack, TTurtle::kVor, 3 + static_cast<double>(i % 50));
            Call(turtle, stack, TTurtle::kLinksdrehen, 97);
        }
        window.AddToWindow(&turtle);
        for (auto _ : state)
            window.Repaint();
        state.counters["segments"] = static_cast<double>(turtle.Trail().size());
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    InstallPlatform(std::move(previous));
}
BENCHMARK(BM_PaintTurtleTrail)->Arg(100000)->Unit(benchmark::kMillisecond);

// A window with twenty figures, painted whole or brought up to date after one of them moved.
void TwentyFigures(benchmark::State& state, bool onDemand) {
    EnsureApplication();
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    InstallPaintOnDemand(onDemand);
    {
        TFenster window("", false, nullptr);
        TScene scene;
        for (int i = 0; i < 20; ++i)
            window.AddToWindow(scene.Figures.emplace_back(MakeFigure(scene.Factory, i)).get());
        auto& moved = static_cast<TFigur&>(*scene.Figures.front());
        int step = 1;
        for (auto _ : state) {
            moved.MoveBy(step, 0);
            step = -step;
            if (onDemand)
                benchmark::DoNotOptimize(window.Form()->UpdatedPicture());
            else
                window.PaintNow();
        }
        state.counters["figures"] = static_cast<double>(window.Form()->Surface().Figures().size());
    }
    InstallPaintOnDemand(false);
    InstallPlatform(std::move(previous));
}

void BM_PaintTwentyFigures(benchmark::State& state) {
    TwentyFigures(state, false);
}
BENCHMARK(BM_PaintTwentyFigures)->Unit(benchmark::kMicrosecond);

void BM_UpdateTwentyFigures(benchmark::State& state) {
    TwentyFigures(state, true);
}
BENCHMARK(BM_UpdateTwentyFigures)->Unit(benchmark::kMicrosecond);

// One more step of a turtle with a long trail, then the picture brought up to date.
void BM_UpdateTurtleStep(benchmark::State& state) {
    EnsureApplication();
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    InstallPaintOnDemand(true);
    {
        TFenster window("", false, nullptr);
        TTurtle turtle("t", false, nullptr);
        TStack stack;
        const auto walk = [&](std::int64_t i) {
            Call(turtle, stack, TTurtle::kVor, 3 + static_cast<double>(i % 50));
            Call(turtle, stack, TTurtle::kLinksdrehen, 97);
        };
        for (std::int64_t i = 0; i < state.range(0); ++i)
            walk(i);
        window.AddToWindow(&turtle);
        window.Form()->UpdatedPicture();
        std::int64_t i = 0;
        for (auto _ : state) {
            walk(i++);
            benchmark::DoNotOptimize(window.Form()->UpdatedPicture());
        }
        state.counters["segments"] = static_cast<double>(turtle.Trail().size());
    }
    InstallPaintOnDemand(false);
    InstallPlatform(std::move(previous));
}
BENCHMARK(BM_UpdateTurtleStep)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The programs of measure_table.sh inside the process, without its start: qor run's loop over the
// statements, painting on demand, each against the same loop of plain Integer assignments.
std::vector<std::string> ProgramLines(const std::string& name) {
    TTextModel model;
    model.LoadFromFile(std::string(QOR_PAINTING_PROGRAMS) + "/" + name + ".qor");
    std::vector<std::string> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

void BM_Program(benchmark::State& state, const std::string& name) {
    EnsureApplication();
    auto previous = InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    InstallPaintOnDemand(true);
    const std::vector<std::string> lines = ProgramLines(name);
    const bool defaultWindow = NeedsDefaultWindow(lines);
    std::int64_t steps = 0;
    for (auto _ : state) {
        TScanner scanner;
        scanner.LoadLines(lines);
        TInterpreter interpreter(scanner, defaultWindow);
        scanner.SkipBlanks();
        while (!scanner.AtEnd() && !interpreter.HasError()) {
            interpreter.ExecuteStatement(TStepMode::Timer);
            ++steps;
        }
        if (interpreter.HasError()) state.SkipWithError("the program failed");
    }
    state.SetItemsProcessed(steps);
    InstallPaintOnDemand(false);
    InstallPlatform(std::move(previous));
}
BENCHMARK_CAPTURE(BM_Program, rechteck_20000, "rechteck_20000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, integer_20000, "integer_20000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, turtle_1000, "turtle_1000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, integer_1000, "integer_1000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, turtle_2000, "turtle_2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, integer_2000, "integer_2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, turtle_4000, "turtle_4000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, integer_4000, "integer_4000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, turtle_20000, "turtle_20000")->Unit(benchmark::kMillisecond);

} // namespace
