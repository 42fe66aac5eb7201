// The completion pop-up as a window: its kind and size, where it opens, that the editor keeps the
// keyboard, keys passed on, a click inserting, and the icons of the owner-drawn items.
#include "editor/UFCodeComplete.h"

#include "FakeCompletionEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

using testing::TFakeEditor;

// Stands for the editor widget: takes the focus and counts the keys it gets.
class TKeyCountingWidget : public QWidget {
public:
    // Drives the real completion window through its logic and compares what Qt shows with what the
    // logic holds. A fake editor plays the text side: what it types makes the logic open, fill and
    // close the window, and it records the accepted proposals. This widget plays the keyboard
    // side: it is shown and given the focus before each test, so that the tests can tell whether
    // the pop-up took the focus and whether keys sent to the pop-up come back. Two tests read
    // painted pixels.
    TKeyCountingWidget() { setFocusPolicy(Qt::StrongFocus); }
    int keys = 0;
    QString text;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        text += event->text();
    }
};

class FCodeCompleteTest : public ::testing::Test {
protected:
    FCodeCompleteTest() : editor_(popup_.Logic()) {
        space_ = CreateVarSpace();
        space_->DeclareObject("r", factory_.CreateObject("Rechteck", "r", nullptr));
        popup_.Logic().Attach([this] { return space_.get(); }, &editor_);
        popup_.SetEditorWidget(&editorWidget_);
        editorWidget_.resize(400, 300);
        editorWidget_.move(100, 50);
        editorWidget_.show();
        editorWidget_.activateWindow();
        editorWidget_.setFocus();
        // The focus checks need an active window, since QApplication::focusWidget() is null
        // without one. EXPECT is used because ASSERT does not compile in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editorWidget_));
    }

    TKlassenFabrik factory_;
    std::unique_ptr<TVarSpace> space_;
    TKeyCountingWidget editorWidget_;
    TFCodeComplete popup_;
    // Must come after popup_: the constructor hands it the pop-up's logic, and members are built
    // in the order they are declared.
    TFakeEditor editor_;
};

TEST_F(FCodeCompleteTest, BorderlessOnTopWithoutFocusAt390By220) {
    const Qt::WindowFlags flags = popup_.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(popup_.size(), QSize(390, 220));
}

TEST_F(FCodeCompleteTest, OpensUnderTheWordAndTheEditorKeepsTheFocus) {
    editor_.SetLine("r");
    editor_.Type(".");
    ASSERT_TRUE(popup_.isVisible());
    EXPECT_EQ(popup_.pos(), editorWidget_.mapToGlobal(QPoint(34 + 3 * 8 + 1, 17 + 3 + 1)));
    EXPECT_EQ(popup_.ListBox->count(), static_cast<int>(popup_.Logic().Items().size()));
    EXPECT_EQ(popup_.ListBox->currentRow(), 0);
    EXPECT_EQ(popup_.ListBox->visualItemRect(popup_.ListBox->item(0)).height(), TFCodeComplete::ItemHeight);
    EXPECT_EQ(QApplication::focusWidget(), &editorWidget_);
    // A change of the active window may arrive only as an event, so the focus is checked once
    // before the queue is worked off and once after.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &editorWidget_);
    EXPECT_EQ(QApplication::focusWidget(), &editorWidget_);

    editor_.Type("br");
    EXPECT_EQ(popup_.ListBox->count(), 2);
    popup_.Logic().SelectNext();
    EXPECT_EQ(popup_.ListBox->currentRow(), 1);
    editor_.Type(" ");
    EXPECT_FALSE(popup_.isVisible());
}

TEST_F(FCodeCompleteTest, KeysThatReachThePopupGoToTheEditor) {
    editor_.SetLine("r");
    editor_.Type(".");
    QTest::keyClick(popup_.ListBox, Qt::Key_B, Qt::NoModifier);
    // An arrow key carries no text, so it raises the count to 2 and leaves the text at "b".
    QTest::keyClick(popup_.ListBox, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(editorWidget_.keys, 2);
    EXPECT_EQ(editorWidget_.text, "b");
    EXPECT_TRUE(popup_.Logic().KeyPressed());
}

TEST_F(FCodeCompleteTest, AClickOnAnItemInsertsIt) {
    editor_.SetLine("r");
    editor_.Type(".br");
    // The item's rectangle is in coordinates of the viewport, so the click goes there and not to
    // the list box itself. The 3 expected below is the place of the b in "r.br", counted from 1.
    const QRect second = popup_.ListBox->visualItemRect(popup_.ListBox->item(1));
    QTest::mouseClick(popup_.ListBox->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(editor_.accepted, (std::vector<std::pair<std::string, std::int32_t>>{{"breiteSetzen(", 3}}));
    EXPECT_FALSE(popup_.isVisible());
}

TEST_F(FCodeCompleteTest, ClassesAndMembersHaveIconsBasicTypesNone) {
    editor_.SetLine("x");
    editor_.Type(":");
    ASSERT_TRUE(popup_.isVisible());
    popup_.resize(390, 30 * TFCodeComplete::ItemHeight); // every row in view
    QApplication::processEvents();
    const QImage picture = popup_.ListBox->viewport()->grab().toImage();
    auto iconPixels = [&](int row) {
        const QRect r = popup_.ListBox->visualItemRect(popup_.ListBox->item(row));
        // Sampled 330 pixels into the row, far right of the icon, and for each row anew, so a
        // coloured row does not count as an icon. Compared with it are the 16 pixel columns from 2
        // to 17.
        const QRgb background = picture.pixel(r.left() + 30 + 300, r.center().y());
        int differing = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + 2; x < r.left() + 18; ++x)
                if (picture.pixel(x, y) != background) ++differing;
        return differing;
    };
    const int count = popup_.ListBox->count();
    EXPECT_GT(iconPixels(1), 10) << "a class";
    EXPECT_EQ(iconPixels(count - 1), 0) << "String, a basic type";
}

TEST_F(FCodeCompleteTest, WhiteOfAnIconTakesTheRowsColour) {
    editor_.SetLine("r");
    editor_.Type(".");
    ASSERT_EQ(popup_.Logic().Items().front()->ProposalKind, ProposalAttribute);
    QApplication::processEvents();
    const QImage picture = popup_.ListBox->viewport()->grab().toImage();
    const QRect selected = popup_.ListBox->visualItemRect(popup_.ListBox->item(0));
    const QRgb highlight = popup_.ListBox->palette().color(QPalette::Highlight).rgb();
    int white = 0;
    int rowColour = 0;
    for (int y = selected.top(); y <= selected.bottom(); ++y)
        for (int x = selected.left() + 2; x < selected.left() + 18; ++x) {
            // Alpha is forced to full here and in the highlight colour below, so only the colour
            // decides.
            const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
            white += pixel == 0xFFFFFFFFu;
            rowColour += pixel == (highlight | 0xFF000000u);
        }
    EXPECT_EQ(white, 0);
    // Finding no white would also hold for a row that was not drawn as selected; the highlight
    // colour inside the icon strip rules that out. The test needs a palette whose highlight is not
    // white.
    EXPECT_GT(rowColour, 0);
}

} // namespace
} // namespace qor
