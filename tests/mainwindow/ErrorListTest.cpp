// The error list box: the manager's lines as it shows them, and the click that leads the editor to
// a record's place.
#include "base/UCp1252.h"
#include "base/UFehler.h"
#include "mainwindow/UErrorList.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace qor {
namespace {

class ErrorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(400, 60);
        box.Attach(errors);
        box.GoToPlace = [this](const TFehler& record) { place = std::make_pair(record.Line, record.Column); };
        box.show();
    }
    void Click(int row) {
        QCoreApplication::processEvents(); // the list lays its items out lazily
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(row)).center());
    }

    TFehlerVerwaltung errors;
    TErrorListBox box;
    std::optional<std::pair<int, int>> place;
};

TEST_F(ErrorListTest, ShowsEveryRecordAsTheManagerWordsIt) {
    errors.Add(std::make_unique<TFehler>(4, ":= erwartet.", KindLaufzeitfehler, 7));
    errors.Add(std::make_unique<TFehler>(0, "Programmende erwartet", KindTipp, 1));
    errors.Redraw();
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.item(0)->text(), QStringLiteral("Laufzeitfehler: (Z.4 Sp.7)    := erwartet."));
    EXPECT_EQ(box.item(1)->text(), QStringLiteral("Tipp: (Z.0 Sp.1)    Programmende erwartet"));
    EXPECT_EQ(box.visualItemRect(box.item(0)).height(), TErrorListBox::ItemHeight);

    errors.RemoveKind(KindLaufzeitfehler);
    errors.Redraw();
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.item(0)->text().startsWith(QStringLiteral("Tipp")));
}

// A message longer than the box is cut at its edge; the line's tip under the mouse shows all of it.
TEST_F(ErrorListTest, ALongMessageCanBeReadWholeInTheLinesTip) {
    const std::string message = "Variablendeklaration ist nur außerhalb von Wiederholung (wiederhole) und "
                                "Verzweigung (wenn) erlaubt.";
    errors.Add(std::make_unique<TFehler>(2, Utf8ToCp1252(message), KindLaufzeitfehler, 5));
    errors.Redraw();
    ASSERT_EQ(box.count(), 1);
    const QString line = box.item(0)->text();
    ASSERT_GT(box.fontMetrics().horizontalAdvance(line), box.viewport()->width());
    EXPECT_EQ(box.item(0)->toolTip(), line);
    EXPECT_TRUE(line.endsWith(QString::fromStdString(message)));
}

TEST_F(ErrorListTest, AClickOnALineLeadsToItsPlace) {
    errors.Add(std::make_unique<TFehler>(2, "a", KindTipp, 5));
    errors.Add(std::make_unique<TFehler>(9, "b", KindLaufzeitfehler, 3));
    errors.Redraw();
    Click(1);
    EXPECT_EQ(place, std::make_pair(9, 3));
    place.reset();
    // A double click selects its line first, then reports it (simulated clicks this close together
    // would merge with the one before).
    box.setCurrentRow(0);
    emit box.itemDoubleClicked(box.item(0));
    EXPECT_EQ(place, std::make_pair(2, 5));
}

TEST_F(ErrorListTest, TheClickedRecordStaysWhenTheManagerDropsIt) {
    errors.Add(std::make_unique<TFehler>(3, "a", KindTipp, 2));
    errors.Redraw();
    // Dropped but not yet redrawn: the list still shows the line and its record.
    errors.RemoveKind(KindTipp);
    Click(0);
    EXPECT_EQ(place, std::make_pair(3, 2));
}

TEST_F(ErrorListTest, WithoutASelectedLineAClickDoesNothing) {
    errors.Redraw();
    box.LBErrorClick();
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(place);

    errors.Add(std::make_unique<TFehler>(1, "a", KindTipp, 1));
    errors.Redraw();
    box.setCurrentRow(0, QItemSelectionModel::Clear);
    box.LBErrorClick();
    EXPECT_FALSE(place);
}

} // namespace
} // namespace qor
