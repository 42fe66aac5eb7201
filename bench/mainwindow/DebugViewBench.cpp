// One refresh of the variables view as the run control does it between steps: the entries made from
// the variable space, laid out into cells and painted into the view's buffer, with the view full.
#include "classes/UFarbe.h"
#include "mainwindow/UDebugView.h"
#include "qt/UQtBitmap.h"
#include "runtime/UVariablen.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace qor;

namespace {

// Fonts need the application object.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

void BM_VariablesViewRefresh(benchmark::State& state) {
    EnsureApplication();
    const int variables = static_cast<int>(state.range(0));
    TVarSpace space(&MakeColourConstant);
    for (int i = 0; i < variables; ++i) {
        auto value = space.NewValue();
        value->SetInteger(i);
        space.Declare("variable" + std::to_string(i), std::move(value), false, false);
    }
    TDebugView view;
    TQtBitmap buffer(800, 88);
    int round = 0;
    for (auto _ : state) {
        // Every value changed since the last refresh: all of them are drawn red once.
        for (int i = 0; i < variables; ++i)
            space.Variable(i + space.VariableCount() - variables).Value().SetInteger(++round);
        view.Fill(space);
        view.Layout(800, 88, buffer.Canvas());
        buffer.SetSize(view.AreaWidth(), view.AreaHeight());
        view.Paint(buffer.Canvas());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VariablesViewRefresh)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
