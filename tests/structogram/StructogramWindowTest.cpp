// The window "Struktogramm" on the offscreen platform: what it shows for a text, the mark of the
// running line, a click on a box, the fault line, saving as PNG and SVG.
#include "mainwindow/UStructogramWindow.h"

#include "drawing/UPlatform.h"
#include "editor/USHControl.h"
#include "qt/UQtPlatform.h"
#include "../support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qor {
namespace {

// The shared application object, and the headless platform the window measures its text with.
class WindowEnvironment : public test::QtApplicationEnvironment<QApplication> {
public:
    void SetUp() override {
        QtApplicationEnvironment::SetUp();
        InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    }
    void TearDown() override {
        InstallPlatform(nullptr);
        QtApplicationEnvironment::TearDown();
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

QColor Qt(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

const std::vector<std::string> Program = {"x := 1", "wiederhole 2 mal", "  x := x + 1", "*wiederhole",
                                          "methode m", "  y := 2", "ende"};

TEST(StructogramWindow, ClickPutsTheCaretOnTheBoxLine) {
    TFStruktogramm window;
    window.SetProgram(Program);
    window.show();
    ASSERT_EQ(window.Structogram().Diagrams.size(), 2U);
    std::vector<int> clicked;
    window.LineClicked = [&clicked](int line) { clicked.push_back(line); };
    // The first box of the main diagram, the loop's inner box, and the method's box below.
    const TDiagramLayout layout = LayoutDiagram(window.Structogram().Diagrams[0], Platform().MeasureCanvas());
    const TRect first = layout.Boxes[0].Rect;
    const TRect inner = layout.Boxes[2].Rect;
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(first.Left + 3, first.Top + 3));
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(inner.Left + 3, inner.Top + 3));
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(layout.Frame.Left + 3, layout.Height + 30));
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(1, 1)); // the title: no box
    EXPECT_EQ(clicked, (std::vector<int>{0, 2, 5}));
}

TEST(StructogramWindow, MarksTheRunningLine) {
    TFStruktogramm window;
    window.SetProgram(Program);
    const TDiagramLayout layout = LayoutDiagram(window.Structogram().Diagrams[0], Platform().MeasureCanvas());
    const TRect inner = layout.Boxes[2].Rect;
    EXPECT_EQ(window.Picture().pixelColor(inner.Right - 3, inner.Top + 3), QColor(::Qt::white));
    window.SetMarkedLine(2);
    EXPECT_EQ(window.Picture().pixelColor(inner.Right - 3, inner.Top + 3), Qt(CurrentLineColor));
    window.SetMarkedLine(std::nullopt);
    EXPECT_EQ(window.Picture().pixelColor(inner.Right - 3, inner.Top + 3), QColor(::Qt::white));
}

TEST(StructogramWindow, TellsWhereABrokenProgramStops) {
    TFStruktogramm window;
    window.SetProgram({"x := 1", "wenn x dann"});
    window.show();
    const QLabel* status = window.findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Das Struktogramm endet in Zeile 2")));
    window.SetProgram({"x := 1"});
    EXPECT_FALSE(status->isVisible());
}

TEST(StructogramWindow, SavesPngAndSvg) {
    TFStruktogramm window;
    window.SetProgram(Program);
    const auto folder = std::filesystem::temp_directory_path() / "qor_structogram_window_test";
    std::filesystem::create_directories(folder);
    const QString png = QString::fromStdString((folder / "s.png").string());
    const QString svg = QString::fromStdString((folder / "s.svg").string());
    ASSERT_TRUE(window.SaveAs(png));
    ASSERT_TRUE(window.SaveAs(svg));
    QImage image(png);
    EXPECT_EQ(image.size(), window.Picture().size());
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.contains("wiederhole 2 mal"));
    EXPECT_TRUE(data.contains("methode m"));
    EXPECT_FALSE(window.SaveAs(QString::fromStdString((folder / "fehlt" / "s.png").string())));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace qor
