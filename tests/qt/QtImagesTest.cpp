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

TEST(QtImagesTest, MissingEntriesAreNull) {
    EXPECT_TRUE(ImageListPixmap(99).isNull());
    EXPECT_TRUE(ActionIcon(QStringLiteral("GibtEsNicht")).isNull());
}

} // namespace
} // namespace qor
