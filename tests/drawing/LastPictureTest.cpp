/*
 * Checks the store that holds the picture of a closed drawing window. It begins with a bitmap
 * carrying a notice; Keep replaces that with a copy of a given bitmap and notes its origin.
 * CaptionAt then turns a pixel into coordinates relative to that origin, and FittedSize derives
 * the window size from the picture.
 */
#include "drawing/ULastPicture.h"
#include "drawing/testing/UFakePlatform.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

TEST(LastPicture, StartsWithTheNotice) {
    TFakePlatform platform;
    TLastPicture last(platform);
    EXPECT_EQ(last.Picture().Width(), 300);
    EXPECT_EQ(last.Picture().Height(), 50);
    // The notice is only recorded by the fake canvas; its call log shows it.
    auto& canvas = static_cast<TRecordingCanvas&>(const_cast<TBitmap&>(last.Picture()).Canvas());
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "TextOut");
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<std::int32_t>{10, 10}));
    EXPECT_EQ(canvas.Calls[0].Text, "Es gibt noch kein altes Zeichenfenster.");
    EXPECT_EQ(last.FittedSize(), (TPoint{300, 50}));
    // Before the first Keep the origin counts as (0, 0), and y grows upwards: 0 - 7 = -7.
    EXPECT_EQ(last.CaptionAt(5, 7), "Letztes Zeichenfenster x:5 y:-7");
}

TEST(LastPicture, KeepsACopyAndItsOrigin) {
    TFakePlatform platform;
    TLastPicture last(platform);
    TFakeBitmap closed(20, 10);
    closed.Canvas().SetPixel(3, 4, Rgb(7, 8, 9));
    last.Keep(closed, 10, 5);
    closed.Canvas().SetPixel(3, 4, kBlack); // the kept picture is a copy
    EXPECT_EQ(last.Picture().Width(), 20);
    EXPECT_EQ(last.Picture().Height(), 10);
    EXPECT_EQ(last.Picture().Pixel(3, 4), Rgb(7, 8, 9));
    EXPECT_EQ(last.Picture().Pixel(0, 0), kWhite);
    EXPECT_EQ(last.SavedOriginX(), 10);
    EXPECT_EQ(last.SavedOriginY(), 5);
    EXPECT_EQ(last.CaptionAt(10, 5), "Letztes Zeichenfenster x:0 y:0");
    // x is 0 - 10 = -10 and y is 5 - 10 = -5.
    EXPECT_EQ(last.CaptionAt(0, 10), "Letztes Zeichenfenster x:-10 y:-5");
}

TEST(LastPicture, WindowIsAtLeastThirtyEachWay) {
    TFakePlatform platform;
    TLastPicture last(platform);
    // The minimum applies to each side by itself, and even an empty picture gets a 30 by 30
    // window.
    for (const auto& [size, fitted] : {std::pair{TPoint{20, 10}, TPoint{30, 30}},
                                       {TPoint{30, 31}, TPoint{30, 31}},
                                       {TPoint{0, 0}, TPoint{30, 30}}}) {
        TFakeBitmap picture(size.X, size.Y);
        last.Keep(picture, 0, 0);
        EXPECT_EQ(last.FittedSize(), fitted);
    }
}
