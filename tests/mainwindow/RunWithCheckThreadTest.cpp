// The background check thread working while the run control runs: edits request passes, the run
// writes line colours and steps the interpreter, the check thread copies the lines and publishes its
// hints through the main thread. Built with ThreadSanitizer by scripts/tsan.sh.
#include "drawing/UPlatform.h"
#include "mainwindow/UMain.h"
#include "qt/UQtPlatform.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qor::test {
namespace {

TEST(RunWithCheckThread, EditsAndRunsAlternateWithoutRaces) {
    static int argc = 1;
    static char name[] = "test_run_with_check_thread";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-check-thread.qor";
    std::ofstream(file, std::ios::binary)
        << "// QOR 1.5 - Programm\r\nr: Rechteck\r\nx: Integer\r\nwiederhole immer\r\n  x := x + 1\r\n"
           "  r.verschieben(1, 0)\r\n*wiederhole\r\n";
    {
        TFMain window(file.string());
        window.show();
        for (int cycle = 0; cycle < 15; ++cycle) {
            // An edit at the end: a pass starts on the check thread and is still running below.
            QTest::keyClicks(window.Editor().Widget(), cycle % 2 ? "y: Integer\r" : "z := \r");
            window.BStartenClick();
            ASSERT_TRUE(window.InRunMode());
            window.Action("Start")->trigger();
            for (int tick = 0; tick < 30; ++tick)
                window.RunControl().TimerTimer();
            EXPECT_GT(window.RunControl().ExecutedSteps(), 0) << cycle;
            window.Action("Pause")->trigger();
            window.BBearbeitenClick();
            ASSERT_FALSE(window.InRunMode());
            QCoreApplication::processEvents();
        }
        window.Editor().Lines().SetModified(false);
        EXPECT_TRUE(window.close());
    }
    InstallPlatform(nullptr);
    std::filesystem::remove(file);
}

} // namespace
} // namespace qor::test
