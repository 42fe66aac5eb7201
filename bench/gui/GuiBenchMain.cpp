// The main of the desktop benchmarks: a real QApplication with the desktop platform and painting on
// demand, as the desktop program starts.
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "qt/UQtDesktopPlatform.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qor::InstallPlatform(std::make_unique<qor::TQtDesktopPlatform>());
    qor::InstallPaintOnDemand(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qor::InstallPlatform(nullptr);
    return 0;
}
