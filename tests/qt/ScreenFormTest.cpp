// The drawing windows on the desktop: placement, the caption from real mouse events, the pop-up
// menu, pixels that only the surface paints, closing by hand and the last picture, the clipboard.
#include "base/UNumericFault.h"
#include "drawing/UZeichenfenster.h"
#include "qt/UQtDesktopPlatform.h"
#include "qt/UQtLastPicture.h"
#include "qt/UQtSavePicture.h"
#include "qt/UQtScreenForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qor {
namespace {

// A figure beyond the drawable range: its paint fails like a real one whose coordinates overflow.
class TFailingFigure : public TSurfaceFigure {
public:
    // Marked drawable at once, so that adding the figure to a surface is enough to make its next
    // paint fail.
    TFailingFigure() : TSurfaceFigure("f", nullptr) { SetDrawable(true); }
    void AttributeChanged(TAttribut*) override {}
    void CallMethod(std::int32_t, TStack&) override {}
    // Throws in the middle of the surface's paint, with part of the picture possibly drawn
    // already.
    void Draw(TDrawCanvas&) override { throw TNumericFault(TFaultKind::RangeError); }
    std::unique_ptr<TObjekt> Clone(std::string_view, TObjekt*) const override { return nullptr; }
};

// Sets up a drawing window and the window for the last picture on one desktop platform, the only
// object handed to both. The helpers reach through the general form to its Qt widgets, so tests
// can send events and look at pixels as a user would cause and see them.
class ScreenFormTest : public ::testing::Test {
protected:
    // Declared first because both windows take it in their constructors; it is also destroyed
    // last, after the windows using it.
    TQtDesktopPlatform platform;
    TFLetztesZeichenfenster lastWindow{platform};
    std::unique_ptr<TFZeichnen> window = std::make_unique<TFZeichnen>(platform);

    // Valid because the desktop platform creates the form; the general interface has no access to
    // the Qt window.
    TQtScreenZeichenfensterForm& Form() { return static_cast<TQtScreenZeichenfensterForm&>(window->Form()); }
    QWidget* Pb() { return Form().Window().PaintBoxWidget(); }
    QString Caption() { return Form().Window().windowTitle(); }

    // Delivers the event directly and at once, so no real pointer is moved and no event loop has
    // to run. The position is given both relative to the paint box and on the screen.
    void MoveMouse(int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Pb()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Pb(), &move);
    }
    // grab() renders the widget into a pixmap, so this also works for a window that is not shown.
    QColor PbPixel(int x, int y) { return Pb()->grab().toImage().pixelColor(x, y); }
};

TEST_F(ScreenFormTest, OpensAtTheTopRightOfTheWorkAreaAndStaysOnTop) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(Form().Width(), TZeichenfensterForm::kInitialWidth);
    // QRect::right() is the last column inside the rectangle, hence the + 1 to get the excluded
    // border.
    EXPECT_EQ(Form().Left() + Form().Width(), work.right() + 1);
    EXPECT_EQ(Form().Top(), work.top());
    EXPECT_TRUE(Form().Window().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form().ScreenMetrics().WorkArea.Right, work.right() + 1);
    // The paint box fills the client area and the surface's origin is its middle.
    EXPECT_EQ(Pb()->size(), Form().Window().size());
    EXPECT_EQ(window->Surface().OriginX(), 224);
}

TEST_F(ScreenFormTest, TheCaptionShowsTheMouseInTheLanguagesCoordinates) {
    // Puts the origin, the middle of the paint box, at pixel (100, 50).
    Form().SetBounds(0, 0, 200, 100);
    window->SetWindowName("Bild");
    MoveMouse(100, 50);
    EXPECT_EQ(Caption(), QStringLiteral("Bild x:0 y:0"));
    MoveMouse(110, 20);
    // x is 110 - 100 = 10 and y is 50 - 20 = 30: in the language's coordinates y grows upwards,
    // against the direction of the pixels.
    EXPECT_EQ(Caption(), QStringLiteral("Bild x:10 y:30"));

    QAction* display = Form().Window().CoordinateAction();
    ASSERT_TRUE(display->isChecked());
    // Triggering switches the check mark over and has to update the caption without another mouse
    // event.
    display->trigger();
    EXPECT_FALSE(display->isChecked());
    EXPECT_EQ(Caption(), QStringLiteral("Bild"));
    display->trigger();
    // No event came in between, so the last mouse position must have been kept while the display
    // was off.
    EXPECT_EQ(Caption(), QStringLiteral("Bild x:10 y:30"));
    EXPECT_EQ(Form().Window().PopupMenu()->actions().size(), 3);
    EXPECT_EQ(Form().Window().CopyAction()->text(), QStringLiteral("Kopieren"));
}

TEST_F(ScreenFormTest, OnlyTheSurfacePaintsThePaintBox) {
    // Without the grid the sampled pixel can only show the background.
    window->Surface().GridVisible = false;
    window->Repaint();
    EXPECT_EQ(PbPixel(5, 5), QColor(129, 128, 128));

    // With painting disabled a repaint leaves the picture as it was.
    window->Surface().Background = Rgb(255, 0, 0);
    window->SetPaintingEnabled(false);
    window->Repaint();
    EXPECT_EQ(PbPixel(5, 5), QColor(129, 128, 128));
    window->SetPaintingEnabled(true);
    window->Repaint();
    EXPECT_EQ(PbPixel(5, 5), QColor(255, 0, 0));
}

TEST_F(ScreenFormTest, AResizedWindowRepaintsAtItsNewSize) {
    window->Surface().GridVisible = false;
    // Qt holds back the resize event of a hidden widget until it is shown, so the window has to be
    // visible for the resize to act at once.
    window->Show();
    Form().Window().resize(300, 250);
    // Half of the new width, so the surface has followed the window.
    EXPECT_EQ(window->Surface().OriginX(), 150);
    EXPECT_EQ(window->Surface().BackBuffer().Width(), 300);
    EXPECT_EQ(PbPixel(290, 240), QColor(129, 128, 128));
}

TEST_F(ScreenFormTest, APaintFaultReachesTheRunButNotQtsEventHandlers) {
    TFailingFigure figure;
    window->Surface().AddFigure(figure);
    // A direct repaint passes the fault on to its caller, which can then report it.
    EXPECT_THROW(window->Repaint(), TNumericFault);
    window->Show();
    // Here the paint runs inside a Qt event handler, and Qt does not support exceptions leaving
    // one, so the fault has to be caught on the way.
    EXPECT_NO_THROW(Form().Window().resize(320, 240));
    // The new size was taken over although the painting failed: 320 / 2 = 160.
    EXPECT_EQ(window->Surface().OriginX(), 160);
    EXPECT_NO_THROW(Form().Window().CopyAction()->trigger());
}

TEST_F(ScreenFormTest, ClosingByHandHidesTheWindowAndKeepsItsPicture) {
    // Before any close: the notice, in a window fitted to it.
    EXPECT_EQ(lastWindow.LastPicture().Picture().Width(), 300);
    EXPECT_EQ(lastWindow.size(), QSize(300, 50));

    window->Show();
    // A colour of its own, so that the kept picture can be told apart from the notice and from the
    // default background.
    window->Surface().Background = Rgb(0, 0, 255);
    window->Repaint();
    ASSERT_TRUE(Form().Visible());
    // Takes the way of a user's close: the form disappears but stays alive, and its picture goes
    // to the last window.
    Form().Window().close();
    EXPECT_FALSE(Form().Visible());
    // The window still exists and the run can go on painting it.
    window->Repaint();

    const TBitmap& kept = lastWindow.LastPicture().Picture();
    EXPECT_EQ(kept.Width(), Pb()->width());
    EXPECT_EQ(kept.Pixel(1, 1), Rgb(0, 0, 255));
    // The origin is kept together with the picture, since the last window needs it to turn pixels
    // into coordinates.
    EXPECT_EQ(lastWindow.LastPicture().SavedOriginX(), window->Surface().OriginX());
    EXPECT_EQ(lastWindow.size(), QSize(kept.Width(), kept.Height()));

    // Five pixels right of the origin gives x:5; the top row lies OriginY above the origin and
    // gives that value for y.
    QMouseEvent move(QEvent::MouseMove, QPointF(window->Surface().OriginX() + 5, 0), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(lastWindow.PaintBoxWidget(), &move);
    EXPECT_EQ(lastWindow.windowTitle(),
              QStringLiteral("Letztes Zeichenfenster x:5 y:%1").arg(window->Surface().OriginY()));
}

TEST_F(ScreenFormTest, ATinyPictureStillGetsAWindowOfThirtyByThirty) {
    Form().SetBounds(0, 0, 12, 8);
    // Closing by call has to keep the picture just as closing by hand does.
    window->Close();
    EXPECT_EQ(lastWindow.LastPicture().Picture().Width(), 12);
    // The picture keeps its real size; just the window around it is held at a minimum of 30 in
    // each direction.
    EXPECT_EQ(lastWindow.size(), QSize(30, 30));
}

TEST_F(ScreenFormTest, KopierenPutsTheVectorPictureAndABitmapOnTheClipboard) {
    window->Surface().GridVisible = false;
    // The action works on a window that was never shown, so copying cannot depend on what is on
    // the screen.
    Form().Window().CopyAction()->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // Both formats sit in the same clipboard data, so a receiving program can take the one it
    // understands.
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    ASSERT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(image.size(), Pb()->size());
    EXPECT_EQ(image.pixelColor(5, 5), QColor(129, 128, 128));
}

TEST_F(ScreenFormTest, BildSpeichernOffersPngAndSvgInAGermanSaveDialog) {
    EXPECT_EQ(Form().Window().SaveAction()->text(), QStringLiteral("Bild speichern ..."));
    const std::unique_ptr<QFileDialog> dialog = NewSavePictureDialog(&Form().Window());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Bild speichern"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("SVG-Bild (*.svg)")}));
    EXPECT_EQ(dialog->selectedNameFilter(), kPngFilter);
    // An extension already typed wins over the chosen filter, whatever its case. Otherwise the
    // filter's extension is appended, also after a dot that starts no picture extension: "baum.v2"
    // becomes "baum.v2.svg".
    const struct {
        const char* Typed;
        const QString& Filter;
        const char* Written;
    } names[] = {{"baum", kPngFilter, "baum.png"},
                 {"baum", kSvgFilter, "baum.svg"},
                 {"baum.SVG", kPngFilter, "baum.SVG"},
                 {"baum.png", kSvgFilter, "baum.png"},
                 {"baum.v2", kSvgFilter, "baum.v2.svg"}};
    for (const auto& n : names)
        EXPECT_EQ(PictureFileName(QString::fromUtf8(n.Typed), n.Filter), QString::fromUtf8(n.Written))
            << n.Typed;
}

TEST_F(ScreenFormTest, BildSpeichernWritesThePictureAndTheVectorPictureOfKopieren) {
    window->Surface().GridVisible = false;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name is passed without an extension; the file appears as bild.png because the filter
    // completes it.
    ASSERT_TRUE(SaveDrawingPicture(Form(), folder.filePath("bild"), kPngFilter));
    const QImage png(folder.filePath("bild.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), Pb()->size());
    EXPECT_EQ(png.pixelColor(5, 5), QColor(129, 128, 128));

    ASSERT_TRUE(SaveDrawingPicture(Form(), folder.filePath("bild"), kSvgFilter));
    QFile svg(folder.filePath("bild.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    Form().Window().CopyAction()->trigger();
    // Compared byte for byte, so saving and copying must record the same drawing in the same way,
    // without anything that varies between two recordings.
    EXPECT_EQ(svg.readAll(), QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/svg+xml")));

    // A folder that does not exist, and a picture that cannot be painted, save nothing.
    EXPECT_FALSE(SaveDrawingPicture(Form(), folder.filePath("fehlt/bild"), kPngFilter));
    EXPECT_FALSE(SaveDrawingPicture(Form(), folder.filePath("fehlt/bild"), kSvgFilter));
    TFailingFigure failing;
    window->Surface().AddFigure(failing);
    // The failing paint is reported as false in both formats; the fault must not reach the caller
    // as an exception.
    EXPECT_FALSE(SaveDrawingPicture(Form(), folder.filePath("kaputt"), kSvgFilter));
    EXPECT_FALSE(SaveDrawingPicture(Form(), folder.filePath("kaputt"), kPngFilter));
}

} // namespace
} // namespace qor
