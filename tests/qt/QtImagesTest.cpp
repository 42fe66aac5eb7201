#include "qt/UQtImages.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Every entry of the image list is compiled in and renders something visible.
TEST(QtImagesTest, EveryImageListEntryRenders) {
    for (int index = 0; index <= 5; ++index) {
        const QImage image = ImageListPixmap(index, 16).toImage();
        ASSERT_FALSE(image.isNull()) << "entry " << index;
        EXPECT_EQ(image.width(), 16);
        bool opaque = false;
        for (int y = 0; y < 16 && !opaque; ++y)
            for (int x = 0; x < 16 && !opaque; ++x) opaque = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(opaque) << "entry " << index << " is empty";
    }
}

// Every action of the main window has its own picture, and it shows something at button size.
TEST(QtImagesTest, EveryActionHasAVisibleImage) {
    for (const char* name : {"Neu", "Oeffnen", "Speichern", "SpeichernUnter", "Drucken", "Einstellungen",
                             "Information", "Kopieren", "Ausschneiden", "Einfuegen", "Rueckgaengig", "Redo",
                             "Start", "Pause", "Stop", "Schritt"}) {
        const QIcon icon = ActionIcon(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        const QImage image = icon.pixmap(20, 20).toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 20) << name << " is (nearly) empty";
    }
}

TEST(QtImagesTest, MissingEntriesAreNull) {
    EXPECT_TRUE(ImageListPixmap(99).isNull());
    EXPECT_TRUE(ActionIcon(QStringLiteral("GibtEsNicht")).isNull());
}

} // namespace
} // namespace qor
