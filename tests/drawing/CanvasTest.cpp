// The canvas's own rules and the recording fake that core tests draw on.
#include "drawing/testing/URecordingCanvas.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::testing;

// The table is points * 96 / 72 taken to the nearest pixel: 10 points give 13.33 and so 13, 11
// points give 14.67 and so 15. A negative size keeps its sign.
TEST(FontPixelHeight, PointsAt96PixelsPerInchRoundHalvesUp) {
    for (const auto& [points, pixels] :
         {std::pair{8, 11}, {9, 12}, {10, 13}, {12, 16}, {11, 15}, {0, 0}, {-12, -16}, {-9, -12}})
        EXPECT_EQ(FontPixelHeight(points), pixels) << points;
}

// Three neighbouring but different values make a swapped component show: 127, 128 and 129 are 7F,
// 80 and 81, with blue in the high byte.
TEST(Colours, RedIsTheLowByte) {
    constexpr TColor c = Rgb(129, 128, 127);
    static_assert(c == 0x7F8081);
    EXPECT_EQ(RedOf(c), 129);
    EXPECT_EQ(GreenOf(c), 128);
    EXPECT_EQ(BlueOf(c), 127);
    EXPECT_EQ(Rgb(256 + 1, 0, 0), 1u); // components are bytes
}

// Each log entry carries the pen and brush as they were at its own call, so the style cleared
// halfway shows only from TextOut on. Colours print with blue first: red is 0000FF.
TEST(RecordingCanvas, RecordsCallsWithTheStateInForce) {
    TRecordingCanvas canvas;
    canvas.Pen = {Rgb(255, 0, 0), 3, TPenStyle::Dot};
    canvas.Brush = {Rgb(0, 0, 255), TBrushStyle::Cross};
    canvas.Rectangle({0, 0, 21, 21});
    canvas.MoveTo(1, 2);
    canvas.LineTo(3, 4);
    canvas.LineTo(5, 6);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(7, 8, "Hallo");
    canvas.Polygon({{1, 1}, {5, 1}, {3, 4}});
    EXPECT_EQ(canvas.Log(), (std::vector<std::string>{
                                "Rectangle(0,0,21,21) pen=0000FF/3/2/0 brush=FF0000/6",
                                "Line(1,2,3,4) pen=0000FF/3/2/0 brush=FF0000/6",
                                "Line(3,4,5,6) pen=0000FF/3/2/0 brush=FF0000/6",
                                "TextOut(7,8) \"Hallo\" pen=0000FF/3/2/0 brush=FF0000/1",
                                "Polygon(1,1,5,1,3,4) pen=0000FF/3/2/0 brush=FF0000/1",
                            }));
    // Neither the text nor the polygon moves the pen; it stays where the last LineTo ended.
    EXPECT_EQ(canvas.PenPos(), (TPoint{5, 6}));
}

TEST(RecordingCanvas, PixelStoreFollowsRectanglesFillsAndSetPixel) {
    TRecordingCanvas canvas(6, 6);
    EXPECT_EQ(canvas.GetPixel(0, 0), kWhite);
    canvas.Brush.Color = Rgb(1, 2, 3);
    canvas.FillRect({0, 0, 6, 6});
    canvas.Brush.Color = kWhite;
    canvas.Rectangle({1, 1, 5, 5}); // black outline 1..4, white inside 2..3
    canvas.SetPixel(0, 5, Rgb(9, 9, 9));
    EXPECT_EQ(canvas.GetPixel(0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(canvas.GetPixel(1, 1), kBlack);
    EXPECT_EQ(canvas.GetPixel(4, 4), kBlack);
    EXPECT_EQ(canvas.GetPixel(2, 3), kWhite);
    EXPECT_EQ(canvas.GetPixel(5, 5), Rgb(1, 2, 3));
    EXPECT_EQ(canvas.GetPixel(0, 5), Rgb(9, 9, 9));
    // Valid columns are 0..5, so x = 6 already lies outside.
    EXPECT_EQ(canvas.GetPixel(6, 0), kInvalidColor);
    // Without a size there is no pixel store, and even (0, 0) has no colour.
    EXPECT_EQ(TRecordingCanvas().GetPixel(0, 0), kInvalidColor);
}

// The width is the number of characters times half the pixel height, rounded up: 3 * 8 = 24 at 16
// pixels, 2 * 6 = 12 at 11 pixels.
TEST(RecordingCanvas, FixedTextMetrics) {
    TRecordingCanvas canvas;
    canvas.Font = {"Arial", 12};
    EXPECT_EQ(canvas.TextHeight("x"), 16);
    EXPECT_EQ(canvas.TextWidth("abc"), 24);
    canvas.Font.Size = 8; // 11 pixels high, 6 wide
    EXPECT_EQ(canvas.TextWidth("ab"), 12);
}
