// The window "Struktogramm" on the offscreen platform: what it shows for a text, the mark of the
// running line, a click on a box, the fault line, saving as PNG and SVG.
#include "../support/QtApplicationEnvironment.h"
#include "drawing/UPlatform.h"
#include "editor/USHControl.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UStructogramWindow.h"
#include "qt/UQtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace qor {
namespace {

// The shared application object, and the headless platform the window measures its text with.
class WindowEnvironment : public test::QtApplicationEnvironment<QApplication> {
public:
    // The application object has to exist before the platform goes in, because the platform
    // measures text and Qt's fonts need a running application.
    void SetUp() override {
        QtApplicationEnvironment::SetUp();
        InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    }
    // Takes both down in reverse order, so the platform is gone before the application it depends
    // on.
    void TearDown() override {
        InstallPlatform(nullptr);
        QtApplicationEnvironment::TearDown();
    }
};
// The call runs during static initialisation, before the tests start. Googletest owns the object
// from then on and deletes it, so nothing here may do so.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// Makes a platform colour comparable with pixelColor(). The three-argument constructor sets alpha
// to 255, as an opaque pixel has it.
QColor Qt(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

const std::vector<std::string> Program = {"x := 1",    "wiederhole 2 mal", "  x := x + 1", "*wiederhole",
                                          "methode m", "  y := 2",         "ende"};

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
    // A loop's own box comes before its contents: box 0 is "x := 1", box 1 the loop, box 2 "x := x
    // + 1".
    const TRect inner = layout.Boxes[2].Rect;
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(first.Left + 3, first.Top + 3));
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(inner.Left + 3, inner.Top + 3));
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(layout.Frame.Left + 3, layout.Height + 30));
    QTest::mouseClick(window.View(), ::Qt::LeftButton, {}, QPoint(1, 1)); // the title: no box
    // Four clicks leave three entries, since a click outside the boxes reports nothing. The
    // numbers are indices into Program.
    EXPECT_EQ(clicked, (std::vector<int>{0, 2, 5}));
}

TEST(StructogramWindow, MarksTheRunningLine) {
    TFStruktogramm window;
    window.SetProgram(Program);
    const TDiagramLayout layout = LayoutDiagram(window.Structogram().Diagrams[0], Platform().MeasureCanvas());
    const TRect inner = layout.Boxes[2].Rect;
    // The sample lies 3 pixels inside the box's top right corner, clear of the border, so it shows
    // the background.
    EXPECT_EQ(window.Picture().pixelColor(inner.Right - 3, inner.Top + 3), QColor(::Qt::white));
    window.SetMarkedLine(2);
    EXPECT_EQ(window.Picture().pixelColor(inner.Right - 3, inner.Top + 3), Qt(CurrentLineColor));
    // Clearing the mark has to repaint the box, not just forget the line.
    window.SetMarkedLine(std::nullopt);
    EXPECT_EQ(window.Picture().pixelColor(inner.Right - 3, inner.Top + 3), QColor(::Qt::white));
}

TEST(StructogramWindow, TellsWhereABrokenProgramStops) {
    TFStruktogramm window;
    window.SetProgram({"x := 1", "wenn x dann"});
    // Needed for the checks below: isVisible() is false for a child of a window that is not shown.
    window.show();
    const QLabel* status = window.findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    // The message counts lines from 1, so index 1 is "Zeile 2". Just the start is compared; a
    // reason may follow.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Das Struktogramm endet in Zeile 2")));
    window.SetProgram({"x := 1"});
    EXPECT_FALSE(status->isVisible());
}

TEST(StructogramWindow, SavesPngAndSvgAndCopiesBoth) {
    TFStruktogramm window;
    window.SetProgram(Program);
    window.CopyToClipboard();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->data(QStringLiteral("image/svg+xml")).contains("wiederhole 2 mal"));
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).size(), window.Picture().size());

    const auto folder = std::filesystem::temp_directory_path() / "qor_structogram_window_test";
    std::filesystem::create_directories(folder);
    const QString png = QString::fromStdString((folder / "s.png").string());
    const QString svg = QString::fromStdString((folder / "s.svg").string());
    ASSERT_TRUE(window.SaveAs(png));
    // The two calls differ in the suffix alone, so the suffix selects the format.
    ASSERT_TRUE(window.SaveAs(svg));
    QImage image(png);
    EXPECT_EQ(image.size(), window.Picture().size());
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.contains("wiederhole 2 mal"));
    EXPECT_TRUE(data.contains("methode m"));
    // The folder "fehlt" was not created, so the file cannot be written and SaveAs has to report
    // that by returning false.
    EXPECT_FALSE(window.SaveAs(QString::fromStdString((folder / "fehlt" / "s.png").string())));
    std::filesystem::remove_all(folder);
}

// From the main window: the menu entry, following the text after the check, marking the running line.
TEST(StructogramWindow, FollowsTheMainWindow) {
    const auto file = std::filesystem::temp_directory_path() / "qor-structogram-window.qor";
    // Binary mode keeps the "\r\n" line ends as written.
    std::ofstream(file, std::ios::binary) << "// QOR 1.5 - Programm\r\nx: Integer\r\nwiederhole 3 mal\r\n"
                                             "  x := x + 1\r\n*wiederhole\r\n";
    {
        TFMain main(file.string());
        main.show();
        QAction* entry = main.findChild<QAction*>(QStringLiteral("Struktogramm1"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), QStringLiteral("Struktogramm ..."));
        entry->trigger();
        TFStruktogramm* window = main.StructogramWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(window->Structogram().Diagrams.size(), 1U);
        // Two entries at the outermost level: the assignment inside the loop belongs to the loop's
        // entry.
        EXPECT_EQ(window->Structogram().Diagrams[0].Body.size(), 2U);

        // A new statement shows up once the background check has finished.
        main.Editor().SetCaret(4, 12);
        // The "\r" opens a new line first, which makes "y := 2" a statement of its own and raises
        // the count from 2 to 3.
        QTest::keyClicks(main.Editor().Widget(), "\ry := 2");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return window->Structogram().Diagrams[0].Body.size() == 3U; }, 5000));

        // In run mode the line that runs next is marked.
        main.Editor().Lines().SetModified(false);
        main.BStartenClick();
        ASSERT_TRUE(main.InRunMode());
        // Waiting runs the event loop, which lets the window catch up. The current line is asked
        // for again at each poll.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return window->MarkedLine() == main.RunControl().CurrentLine(); }, 2000));
        main.BBearbeitenClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->MarkedLine(); }, 2000));
        main.Editor().Lines().SetModified(false);
        EXPECT_TRUE(main.close());
    }
    // The inner block has ended by now, so the main window is destroyed before its file goes.
    std::filesystem::remove(file);
}

} // namespace
} // namespace qor
