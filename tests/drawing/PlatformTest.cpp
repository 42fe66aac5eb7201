/*
 * Checks the one global platform slot and the fake that fills it in tests. InstallPlatform takes
 * ownership of the new platform and hands back the previous one, and access to an empty slot
 * throws.
 */
#include "drawing/testing/UFakePlatform.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qor;
using namespace qor::testing;

TEST(Platform, IsInstalledOnceAndCanBeReplaced) {
    // Empties the slot and keeps what was in it; the last line of the test puts it back, so other
    // tests find the platform they expect.
    auto before = InstallPlatform(nullptr);
    EXPECT_FALSE(PlatformInstalled());
    EXPECT_THROW(Platform(), std::logic_error);

    auto fake = std::make_unique<TFakePlatform>();
    TFakePlatform* raw = fake.get();
    EXPECT_EQ(InstallPlatform(std::move(fake)), nullptr);
    EXPECT_EQ(&Platform(), raw);
    auto form = Platform().CreateZeichenfensterForm();
    EXPECT_EQ(raw->Forms.size(), 1u);
    form.reset();
    EXPECT_TRUE(raw->Forms.empty()); // a destroyed window leaves the list

    EXPECT_EQ(InstallPlatform(std::move(before)).get(), raw);
}

TEST(FakePlatform, RecordsVectorPicturesAndTheClipboard) {
    TFakePlatform platform;
    auto recorder = platform.CreatePictureRecorder(30, 20);
    recorder->Canvas().FillRect({0, 0, 30, 20});
    // The recorder's canvas logs calls but stores no pixels.
    EXPECT_EQ(recorder->Canvas().GetPixel(0, 0), kInvalidColor);
    const TVectorPicture picture = recorder->Finish();
    EXPECT_EQ(picture.Width, 30);
    EXPECT_EQ(picture.Data, "FillRect(0,0,30,20) pen=000000/1/0/0 brush=FFFFFF/0\n");
    platform.SetClipboardPicture(picture);
    ASSERT_EQ(platform.Clipboard.size(), 1u);
    EXPECT_EQ(platform.Clipboard[0].Data, picture.Data);
}
