// The editor as a Qt widget: keys and mouse through Qt's events, the picture on the screen, the
// scroll bars, and the clipboard with both formats.
#include "../support/CommandOutput.h"
#include "editor/USHControlWidget.h"
#include "frontend/UScanner.h"
#include "qt/UQtCanvas.h"
#include "qt/UQtText.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace qor::test {
namespace {

// An editor in a window next to a line edit, shown and focused, with the program highlighter.
struct TWidgetFixture {
    QWidget window;
    // The layout gives both widgets the window as parent, so Qt deletes them together with it.
    // These plain pointers own nothing, must not be deleted here and are valid just as long as the
    // fixture.
    TSHControlWidget* widget;
    QLineEdit* other;

    explicit TWidgetFixture(const std::vector<std::string>& lines = {}) {
        auto* layout = new QVBoxLayout(&window);
        widget = new TSHControlWidget(&window);
        other = new QLineEdit(&window);
        layout->addWidget(widget);
        layout->addWidget(other);
        // The highlighter is installed before the lines go in, and the window is shown and exposed
        // before the focus is set. Key tests depend on that order: hasFocus() is true just for a
        // widget in an active window that is on the screen.
        widget->Editor().SetHighlightHook(FormatProgramLine);
        for (const std::string& line : lines)
            widget->Editor().Lines().Add(line);
        window.resize(640, 480);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        widget->setFocus();
        QApplication::processEvents();
        widget->Editor().SetCaret(0, 0);
    }
    // The lines come back as the editor holds them, one byte per character in code page 1252. An
    // expectation with umlauts therefore has to be built with _cp and not from a plain UTF-8
    // literal.
    std::vector<std::string> Text() const {
        std::vector<std::string> lines;
        for (int i = 0; i < widget->Editor().Lines().Count(); ++i)
            lines.push_back(widget->Editor().Lines().Text(i));
        return lines;
    }
};

// Each pair is a Qt key and the editor's code for it. The letter A stands for keys without a code
// of their own and must give 0.
TEST(WidgetTest, QtKeysMapToTheEditorsKeyCodes) {
    const std::pair<int, std::int32_t> cases[] = {
        {Qt::Key_Tab, KeyTab},
        {Qt::Key_Escape, KeyEscape},
        {Qt::Key_PageUp, KeyPageUp},
        {Qt::Key_PageDown, KeyPageDown},
        {Qt::Key_End, KeyEnd},
        {Qt::Key_Home, KeyHome},
        {Qt::Key_Left, KeyArrowLeft},
        {Qt::Key_Up, KeyArrowUp},
        {Qt::Key_Right, KeyArrowRight},
        {Qt::Key_Down, KeyArrowDown},
        {Qt::Key_Insert, KeyInsert},
        {Qt::Key_Delete, KeyDelete},
        {Qt::Key_A, 0},
    };
    for (const auto& [qt, code] : cases)
        EXPECT_EQ(TSHControlWidget::KeyCodeOf(qt), code) << qt;
}

// The line opened by "wiederhole" indents the next one by three blanks. The expected text shows
// that Tab adds no character: one Shift+Left selects the "1", Backspace removes it and "ü" takes
// its place, which gives "   x := ü". The line edit beside the editor is there so that Tab would
// have somewhere to take the focus.
TEST(WidgetTest, TypedKeysEditTheTextAndTabStaysInTheEditor) {
    TWidgetFixture f({""});
    QTest::keyClicks(f.widget, "wiederhole 2 mal");
    QTest::keyClick(f.widget, Qt::Key_Return);
    QTest::keyClicks(f.widget, "x := 1");
    QTest::keyClick(f.widget, Qt::Key_Tab);
    EXPECT_TRUE(f.widget->hasFocus());
    QTest::keyClick(f.widget, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(f.widget, Qt::Key_Backspace);
    // "ü" arrives as one 1252 character.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QString::fromUtf8("ü"));
    // sendEvent handles the event before it returns, so an event on the stack is fine here; a
    // posted one would have to live on the heap.
    QApplication::sendEvent(f.widget, &umlaut);
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"wiederhole 2 mal", "   x := " + std::string("ü"_cp)}));
    EXPECT_TRUE(f.widget->Editor().Modified());
}

TEST(WidgetTest, TheScreenShowsThePaintedPicture) {
    TWidgetFixture f({"abc", "def"});
    f.widget->Editor().SetLineColor(1, CurrentLineColor);
    QApplication::processEvents();
    const QImage screen = f.widget->grab().toImage();
    const QImage picture = f.widget->Picture();
    // This has to be an ASSERT, because the pixel reads below use the same coordinates in both
    // images and would leave the smaller one if the sizes differed.
    ASSERT_EQ(screen.size(), picture.size());
    // The point lies five pixels into the second row, and x = 300 is far to the right of the three
    // letters, so the pixel shows the line's background and no part of a glyph.
    const int y = f.widget->Editor().TopMargin() + f.widget->Editor().RowPitch() + 5;
    EXPECT_EQ(FromQRgb(screen.pixel(300, y)), CurrentLineColor);
    EXPECT_EQ(screen.pixel(300, 5), picture.pixel(300, 5));
    EXPECT_EQ(FromQRgb(screen.pixel(10, 10)), FromQRgb(picture.pixel(10, 10)));
}

TEST(WidgetTest, ScrollBarsSitWhereTheEditorPlacesThemAndScrollTheText) {
    // Two hundred lines cannot fit into a window 480 pixels high, so the vertical bar has to
    // appear.
    std::vector<std::string> lines(200, "x");
    TWidgetFixture f(lines);
    auto bars = f.widget->findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    // The order in which findChildren returns the two bars is not relied on; the orientation
    // decides which one is tested.
    QScrollBar* vertical = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    EXPECT_TRUE(vertical->isVisible());
    const TRect place = f.widget->Editor().VerticalBarRect();
    EXPECT_EQ(vertical->geometry(), QRect(place.Left, place.Top, place.Width(), place.Height()));
    vertical->setValue(50);
    EXPECT_EQ(f.widget->Editor().TopLine(), 50);
    // Qt reports 120 units for a notch of a usual wheel, so 240 is two notches away from the user.
    // The view moves up one line per notch, from 50 to 48, and the bar must follow the text just
    // as the text followed the bar.
    QWheelEvent wheel(QPointF(200, 100), f.widget->mapToGlobal(QPointF(200, 100)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.widget, &wheel);
    EXPECT_EQ(f.widget->Editor().TopLine(), 48);
    EXPECT_EQ(vertical->value(), 48);
}

TEST(WidgetTest, AClickAndADragSelectAndTheGutterTogglesABreakpoint) {
    TWidgetFixture f({"abcdef", "ghijkl"});
    TSHControl& e = f.widget->Editor();
    const int y0 = e.TopMargin() + 5;
    // One pixel is added to the column's left edge to land inside the intended character cell. The
    // press falls on column 1 and the release on column 4, so the selection is columns 1 to 3 of
    // "abcdef", which is "bcd".
    const int x1 = e.LeftMargin() + e.CharWidth() + 1;
    QTest::mousePress(f.widget, Qt::LeftButton, {}, QPoint(x1, y0));
    // During a drag Qt reports no changed button but the left one as held, and the event repeats
    // that. Its global position is merely the widget's origin, so the selection has to come from
    // the local position.
    QMouseEvent move(QEvent::MouseMove, QPointF(e.LeftMargin() + 4 * e.CharWidth() + 1, y0),
                     f.widget->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.widget, &move);
    QTest::mouseRelease(f.widget, Qt::LeftButton, {}, QPoint(e.LeftMargin() + 4 * e.CharWidth() + 1, y0));
    EXPECT_EQ(e.SelectedText(), "bcd");
    int hook = 0;
    // The hook is installed after the drag, so the count covers just the click in the gutter. It
    // refers to a local variable and must not be called once the test body has ended.
    e.SetBreakpointHook([&] { ++hook; });
    QTest::mouseClick(f.widget, Qt::LeftButton, {}, QPoint(10, e.TopMargin() + e.RowPitch() + 5));
    EXPECT_TRUE(e.Lines().LineInfo(1).Breakpoint);
    EXPECT_EQ(hook, 1);
}

TEST(WidgetTest, ADoubleClickSelectsTheWordAndOtherwiseActsAsAClick) {
    TWidgetFixture f({"abc def", "ghi"});
    TSHControl& e = f.widget->Editor();
    const int y0 = e.TopMargin() + 5;
    // The first press of a double click, then Qt's double-click event for the second.
    const auto doubleClick = [&](QPoint at) {
        QTest::mouseClick(f.widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.widget, Qt::LeftButton, {}, at);
    };
    // Column 5 is the "e" of "def", so the word from column 4 to 6 is selected, without the blank
    // in front of it.
    doubleClick(QPoint(e.LeftMargin() + 5 * e.CharWidth() + 1, y0));
    EXPECT_EQ(e.SelectedText(), "def");
    // Right of the last word there is no word: the second press places the caret like a click.
    doubleClick(QPoint(e.LeftMargin() + 3 * e.CharWidth() + 6, y0 + e.RowPitch()));
    EXPECT_FALSE(e.HasSelection());
    EXPECT_EQ(e.CaretLine(), 1);
    EXPECT_EQ(e.CaretCol(), 3);
    EXPECT_FALSE(e.Lines().LineInfo(0).Breakpoint);
}

TEST(WidgetTest, CopyPutsPlainTextAndRtfOnTheClipboard) {
    TWidgetFixture f({"x: Integer", "wenn x = 1 dann { " + std::string("süß"_cp) + " }", "*wenn"});
    TSHControl& e = f.widget->Editor();
    e.SetSelection(1, 0, 2, 5);
    e.CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromUtf8("wenn x = 1 dann { süß }\r\n*wenn"));
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QTemporaryDir dir;
    const std::string file = dir.filePath("kopie.rtf").toStdString();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the converter started next reads it complete. Binary mode keeps the bytes as they were
    // on the clipboard.
    std::ofstream(file, std::ios::binary).write(rtf.constData(), rtf.size());
    const std::string html = CommandOutput("unrtf --html '" + file + "' 2>/dev/null");
    // The converted text shows the formatting by its effect: keywords are bold, comments italic
    // and green, and the umlauts have survived as single characters.
    EXPECT_NE(html.find("<b>wenn</b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<i><font color=\"#00c400\">{ s&uuml;&szlig; }"), std::string::npos) << html;
}

TEST(WidgetTest, PasteTurnsWhat1252CannotHoldIntoAQuestionMark) {
    TWidgetFixture f({"ab"});
    f.widget->Editor().SetCaret(0, 1);
    // The bytes spell a euro sign, a right arrow and "x". Code page 1252 has the euro sign but no
    // arrow, so three characters arrive, "€?x", and the caret moves from column 1 to 4.
    QApplication::clipboard()->setText(QString::fromUtf8("\xE2\x82\xAC\xE2\x86\x92x"));
    QTest::keyClick(f.widget, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Text(), std::vector<std::string>{"a" + std::string("€"_cp) + "?xb"});
    EXPECT_EQ(f.widget->Editor().CaretCol(), 4);
}

TEST(WidgetTest, TextOfOtherProgramsPastesWithItsLineBreaks) {
    TWidgetFixture f({"xyz"});
    f.widget->Editor().SetCaret(0, 2);
    // The first paste at column 2 turns "xyz" into "xya" and "bz" with the caret behind the "b".
    // The second one, with CR LF, splits there again and gives "xya", "ba", "bz"; a break counted
    // twice would leave an empty line.
    for (const char* text : {"a\nb", "a\r\nb"}) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        QTest::keyClick(f.widget, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"xya", "ba", "bz"}));
}

TEST(WidgetTest, PrintOfTheSelectionGoesToThePrinterAsPdf) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 120; ++i)
        lines.push_back("x := " + std::to_string(i));
    TWidgetFixture f(lines);
    QTemporaryDir dir;
    const QString file = dir.filePath("druck.pdf");
    // The editor prints on the shared printer, so the format and the file name have to be set
    // there before Print is called.
    SharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    SharedPrinter().setOutputFileName(file);
    f.widget->Editor().SetSelection(41, 3, 41, 7);
    f.widget->Print(true, true);
    const std::string text = CommandOutput("pdftotext -layout -fixed 6 '" + file.toStdString() + "' -");
    EXPECT_NE(text.find(" 42:"), std::string::npos) << text;
    EXPECT_NE(text.find("= 42"), std::string::npos) << text;
    EXPECT_EQ(text.find("x :="), std::string::npos) << text;
    // The whole text goes to the same file, which is then converted afresh. The numbers 7, 42 and
    // 120 lie far apart in the text and also show that line numbers are padded to three places.
    f.widget->Print(false, true);
    const std::string all = CommandOutput("pdftotext -layout -fixed 6 '" + file.toStdString() + "' -");
    for (const char* number : {"  7:", " 42:", "120:"})
        EXPECT_NE(all.find(number), std::string::npos) << number;
}

} // namespace
} // namespace qor::test
