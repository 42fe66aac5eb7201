// Pixels of the Qt canvas on a bitmap: exact, because nothing is antialiased.
#include "qt/UQtBitmap.h"
#include "qt/UQtCanvas.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qor;

namespace {

// Draws on small bitmaps and compares the resulting pixels with colours worked out beforehand.
// Most tests start from a GreyBitmap, set pen and brush on its canvas, draw, and read the result
// back through Mismatches, Row or single pixel reads. Pen, brush and pen position are state of the
// canvas, so they carry over from one drawing call to the next within a test. The parameterised
// suites take expected areas, dash rows and hatch properties from tables, and the closing tests
// resize bitmaps, empty them and copy one onto another.
constexpr TColor kGrey = Rgb(128, 128, 129);
constexpr TColor kRed = Rgb(255, 0, 0);
constexpr TColor kBlue = Rgb(0, 0, 255);

// A bitmap filled with grey, so that white fills and untouched pixels differ.
struct GreyBitmap {
    // The blue part of kGrey is one higher than red and green, so exchanged channels show up as a
    // different colour even on untouched pixels.
    explicit GreyBitmap(std::int32_t width, std::int32_t height) : bitmap(width, height) {
        canvas.Brush = {kGrey, TBrushStyle::Solid};
        canvas.FillRect({0, 0, width, height});
        // The fill needed a grey brush; white and a default pen are put back so that a test only
        // sets what it is about.
        canvas.Brush = {kWhite, TBrushStyle::Solid};
        canvas.Pen = {};
    }
    TQtBitmap bitmap;
    // Bound to the canvas of the member above, which therefore has to be declared, and so
    // constructed, first.
    TQtCanvas& canvas = bitmap.Canvas();
};

// Every pixel that differs from what expected(x, y) says, as "(x,y)" strings; empty when all match.
std::vector<std::string> Mismatches(const TBitmap& bitmap, const std::function<TColor(int, int)>& expected) {
    // The size is taken from the bitmap itself, so a bitmap without pixels yields an empty list
    // and counts as a match. Tests that care about the size check it separately.
    std::vector<std::string> wrong;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Pixel(x, y) != expected(x, y))
                wrong.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ")");
    return wrong;
}

// Half-open on both axes: left and top belong to the rectangle, right and bottom do not. {3, 3,
// 22, 22} holds x and y from 3 to 21, and a rectangle whose right equals its left holds nothing.
bool Inside(int x, int y, const TRect& r) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The pixels of row y from x = 0 to width - 1 as '#' (colour) and '.' (anything else).
std::string Row(const TBitmap& bitmap, int y, TColor colour) {
    // The string is as long as the bitmap is wide, so comparing it with a literal also checks the
    // pixels before and after a line.
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x)
        row += bitmap.Pixel(x, y) == colour ? '#' : '.';
    return row;
}

} // namespace

struct RectangleCase {
    const char* name;
    TPen pen;
    TBrushStyle brush;
    TRect rect;
    TRect outline; // pixels of the pen, unless inside interior
    // Looked up before outline, so outline can be given as the full outer box. With {2, 2, 23, 23}
    // outside and {3, 3, 22, 22} inside, a ring one pixel wide is left for the pen.
    TRect interior;
    // kGrey here means that the brush must leave the old pixels alone, as for the clear brush.
    TColor interiorColour;
};

class QtRectangles : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(QtRectangles, CoverExactlyTheirPixels) {
    const RectangleCase& c = GetParam();
    GreyBitmap b(25, 25);
    b.canvas.Pen = c.pen;
    // Only the style is replaced; the brush colour stays the white that GreyBitmap set.
    b.canvas.Brush.Style = c.brush;
    b.canvas.Rectangle(c.rect);
    EXPECT_TRUE(
        Mismatches(b.bitmap, [&](int x, int y) {
            // Pen pixels are compared with black, so each row of the table needs a black pen; the
            // rows with {} rely on the default pen being black and one pixel wide.
            return Inside(x, y, c.interior) ? c.interiorColour : Inside(x, y, c.outline) ? kBlack : kGrey;
        }).empty());
}

// For WideSolid a pen of 3 centred on pixels 3 and 16 covers 2 to 4 and 15 to 17, hence the
// outline {2, 2, 18, 18} and the interior {5, 5, 15, 15}. An even width puts its extra pixel to
// the right and below: width 2 covers 3 to 4 and 16 to 17. InsideFrame moves the whole width
// inwards, 3 to 5 and 14 to 16. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, QtRectangles,
    ::testing::Values(
        // 21 × 21: right and bottom excluded, the outline inside, white fill.
        RectangleCase{
            "OnePixel", {}, TBrushStyle::Solid, {2, 2, 23, 23}, {2, 2, 23, 23}, {3, 3, 22, 22}, kWhite},
        RectangleCase{
            "Reversed", {}, TBrushStyle::Solid, {23, 23, 2, 2}, {2, 2, 23, 23}, {3, 3, 22, 22}, kWhite},
        RectangleCase{"ClearBrush", {}, TBrushStyle::Clear, {1, 1, 9, 9}, {1, 1, 9, 9}, {2, 2, 8, 8}, kGrey},
        // Without an outline the fill covers the whole area.
        RectangleCase{"ClearPen",
                      {kBlack, 1, TPenStyle::Clear},
                      TBrushStyle::Solid,
                      {2, 2, 8, 7},
                      {},
                      {2, 2, 8, 7},
                      kWhite},
        RectangleCase{"InsideFrame",
                      {kBlack, 3, TPenStyle::InsideFrame},
                      TBrushStyle::Solid,
                      {3, 3, 17, 17},
                      {3, 3, 17, 17},
                      {6, 6, 14, 14},
                      kWhite},
        // Wide pens are centred on the one-pixel outline (3 and 16 here).
        RectangleCase{"WideSolid",
                      {kBlack, 3, TPenStyle::Solid},
                      TBrushStyle::Solid,
                      {3, 3, 17, 17},
                      {2, 2, 18, 18},
                      {5, 5, 15, 15},
                      kWhite},
        RectangleCase{"WideDashIsSolid",
                      {kBlack, 2, TPenStyle::Dash},
                      TBrushStyle::Solid,
                      {3, 3, 17, 17},
                      {3, 3, 18, 18},
                      {5, 5, 16, 16},
                      kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtCanvas, EllipseLiesInsideItsRectangleAndTouchesEveryEdge) {
    GreyBitmap b(30, 30);
    b.canvas.Pen.Color = kRed;
    const TRect r{4, 5, 25, 22};
    b.canvas.Ellipse(r);
    // In the order left, right, top, bottom.
    std::vector<bool> touches(4, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Grey pixels are untouched. Both fill and outline must stay inside r, but only
            // outline pixels count as touching an edge.
            if (b.bitmap.Pixel(x, y) == kGrey) continue;
            ASSERT_TRUE(Inside(x, y, r)) << x << "," << y;
            if (b.bitmap.Pixel(x, y) != kRed) continue;
            touches[0] = touches[0] || x == r.Left;
            // Right and bottom are excluded, so the last column is 24 and the last row 21.
            touches[1] = touches[1] || x == r.Right - 1;
            touches[2] = touches[2] || y == r.Top;
            touches[3] = touches[3] || y == r.Bottom - 1;
        }
    EXPECT_EQ(touches, std::vector<bool>(4, true));
    // The curve does not reach the corners of its rectangle, so the corner pixel keeps the
    // background.
    EXPECT_EQ(b.bitmap.Pixel(r.Left, r.Top), kGrey);
    // The middle of columns 4 to 24 and rows 5 to 21, well away from the outline.
    EXPECT_EQ(b.bitmap.Pixel(14, 13), kWhite);
}

TEST(QtCanvas, PolygonFillsItsInteriorAndOutlinesItsCorners) {
    GreyBitmap b(30, 30);
    b.canvas.Pen.Color = kRed;
    b.canvas.Brush.Color = kBlue;
    // Three points are enough: the edge from the last back to the first is added by the call. The
    // slanted edge runs along x + y = 29, so (8, 8) with sum 16 lies inside and (20, 20) with sum
    // 40 outside.
    b.canvas.Polygon({{2, 2}, {27, 2}, {2, 27}});
    EXPECT_EQ(b.bitmap.Pixel(2, 2), kRed);
    EXPECT_EQ(b.bitmap.Pixel(27, 2), kRed);
    EXPECT_EQ(b.bitmap.Pixel(2, 27), kRed);
    EXPECT_EQ(b.bitmap.Pixel(8, 8), kBlue);
    EXPECT_EQ(b.bitmap.Pixel(20, 20), kGrey);
}

TEST(QtCanvas, PolygonFillsAlternately) {
    GreyBitmap b(30, 30);
    // Without an outline the pixels show the fill alone.
    b.canvas.Pen.Style = TPenStyle::Clear;
    b.canvas.Brush.Color = kBlue;
    // A square drawn twice round: its middle is crossed twice and stays empty.
    b.canvas.Polygon(
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    // Going left from (2, 10) crosses one edge, x = 0, and an odd count is filled. From (10, 10)
    // the edges x = 5 and x = 0 are crossed, an even count, so it stays grey. The link from (0, 0)
    // to (5, 5) is walked there and back and cancels out.
    EXPECT_EQ(b.bitmap.Pixel(2, 10), kBlue);
    EXPECT_EQ(b.bitmap.Pixel(10, 10), kGrey);
}

TEST(QtCanvas, LineToLeavesOutTheEndPixel) {
    GreyBitmap b(12, 3);
    b.canvas.MoveTo(1, 1);
    b.canvas.LineTo(10, 1);
    // Nine pixels, x = 1 to 9. The pen position still moves on to 10, so a line continued from
    // there starts with the pixel left out here.
    EXPECT_EQ(Row(b.bitmap, 1, kBlack), ".#########..");
    EXPECT_EQ(b.canvas.PenPos(), (TPoint{10, 1}));
}

TEST(QtCanvas, PolylineJoinsItsPointsWithoutTheLastPixel) {
    GreyBitmap b(8, 8);
    b.canvas.Polyline({{1, 1}, {6, 1}, {6, 6}});
    // The corner (6, 1) is the excluded end of the first segment but the start of the second, so
    // it is drawn.
    EXPECT_EQ(Row(b.bitmap, 1, kBlack), ".######.");
    EXPECT_EQ(b.bitmap.Pixel(6, 5), kBlack);
    EXPECT_EQ(b.bitmap.Pixel(6, 6), kGrey);
}

struct PenStyleCase {
    TPenStyle style;
    // Width 0 is expected to draw like width 1.
    std::int32_t width;
    std::string row; // y = 2 of a line from (0, 2) to (40, 2)
};

class QtPenStyles : public ::testing::TestWithParam<PenStyleCase> {};

TEST_P(QtPenStyles, DrawTheirPattern) {
    GreyBitmap b(40, 5);
    b.canvas.Pen = {kBlack, GetParam().width, GetParam().style};
    b.canvas.MoveTo(0, 2);
    // The end lies one past the last column; since the end pixel is left out, the line covers
    // exactly x = 0 to 39.
    b.canvas.LineTo(40, 2);
    EXPECT_EQ(Row(b.bitmap, 2, kBlack), GetParam().row);
    // Only wide pens reach the neighbouring rows.
    EXPECT_EQ(b.bitmap.Pixel(5, 1) == kBlack, GetParam().width > 1);
}

// The one-pixel patterns as runs of drawn and empty pixels: Dash 18, 6; Dot 3, 3; DashDot 9, 6, 3,
// 6; DashDotDot 9, 3, 3, 3, 3, 3. Apart from Dot each repeats after 24 pixels, and the row of 40
// cuts the second round short. The pattern starts at the beginning of the line.
INSTANTIATE_TEST_SUITE_P(
    Table, QtPenStyles,
    ::testing::Values(PenStyleCase{TPenStyle::Solid, 1, std::string(40, '#')},
                      PenStyleCase{TPenStyle::Solid, 0, std::string(40, '#')},
                      PenStyleCase{TPenStyle::Dash, 1, "##################......################"},
                      PenStyleCase{TPenStyle::Dot, 1, "###...###...###...###...###...###...###."},
                      PenStyleCase{TPenStyle::DashDot, 1, "#########......###......#########......#"},
                      PenStyleCase{TPenStyle::DashDotDot, 1, "#########...###...###...#########...###."},
                      PenStyleCase{TPenStyle::Clear, 1, std::string(40, '.')},
                      PenStyleCase{TPenStyle::InsideFrame, 1, std::string(40, '#')},
                      // Wide pens draw every dash style solid.
                      PenStyleCase{TPenStyle::Dash, 3, std::string(40, '#')},
                      PenStyleCase{TPenStyle::Dot, 2, std::string(40, '#')}));

// Describes a hatch by its symmetry and by its full lines instead of by a pixel picture, so the
// offset at which the pattern starts is left open.
struct BrushCase {
    TBrushStyle style;
    // Whether the pattern is the same after a shift by (dx, dy); hatches repeat every 8 pixels.
    int dx, dy;
    bool fullRow, fullColumn; // some row / column is wholly brush-coloured
};

class QtBrushStyles : public ::testing::TestWithParam<BrushCase> {};

TEST_P(QtBrushStyles, HatchInTheBrushColourOverTheOldPixels) {
    GreyBitmap b(24, 24);
    b.canvas.Brush = {kBlue, GetParam().style};
    b.canvas.FillRect({0, 0, 24, 24});
    int coloured = 0;
    bool fullRow = false, fullColumn = false;
    // One pass covers both directions: i is the row number for row and the column number for
    // column, which is why the two pixel reads swap their arguments.
    for (int i = 0; i < 24; ++i) {
        bool row = true, column = true;
        for (int j = 0; j < 24; ++j) {
            row = row && b.bitmap.Pixel(j, i) == kBlue;
            column = column && b.bitmap.Pixel(i, j) == kBlue;
        }
        fullRow = fullRow || row;
        fullColumn = fullColumn || column;
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const TColor c = b.bitmap.Pixel(x, y);
            // A gap must show the old grey; white here would mean that the hatch had painted a
            // background of its own.
            ASSERT_TRUE(c == kBlue || c == kGrey);
            coloured += c == kBlue;
            // No dx in the table is negative, so only the right border needs a check, while
            // BDiagonal has dy = -1 and needs both the upper and the lower one.
            if (x + GetParam().dx < 24 && y + GetParam().dy >= 0 && y + GetParam().dy < 24) {
                EXPECT_EQ(c, b.bitmap.Pixel(x + GetParam().dx, y + GetParam().dy)) << x << "," << y;
            }
        }
    EXPECT_GT(coloured, 0);
    EXPECT_LT(coloured, 24 * 24); // gaps keep the grey
    EXPECT_EQ(fullRow, GetParam().fullRow);
    EXPECT_EQ(fullColumn, GetParam().fullColumn);
}

// A shift of (1, 1) keeps lines falling to the right and (1, -1) keeps lines rising to the right.
// The crossed styles have lines in two directions, so no shift by a single pixel maps them onto
// themselves and a full period of 8 is used.
INSTANTIATE_TEST_SUITE_P(Table, QtBrushStyles,
                         ::testing::Values(BrushCase{TBrushStyle::Horizontal, 1, 0, true, false},
                                           BrushCase{TBrushStyle::Vertical, 0, 1, false, true},
                                           BrushCase{TBrushStyle::FDiagonal, 1, 1, false, false},
                                           BrushCase{TBrushStyle::BDiagonal, 1, -1, false, false},
                                           BrushCase{TBrushStyle::Cross, 8, 8, true, true},
                                           BrushCase{TBrushStyle::DiagCross, 8, 8, false, false}));

TEST(QtCanvas, SolidClearAndUnknownBrushStyles) {
    GreyBitmap b(6, 2);
    const std::vector<std::pair<TBrushStyle, TColor>> cases = {
        {TBrushStyle::Solid, kBlue}, {TBrushStyle::Clear, kGrey}, {static_cast<TBrushStyle>(42), kBlue}};
    // Each style fills its own strip two pixels wide, starting at x = 0, 2 and 4, and is sampled
    // at x = 1, 3 and 5. The value 42 is cast to the enumeration to stand for an unknown style,
    // which has to fill like Solid.
    for (int i = 0; i < 3; ++i) {
        b.canvas.Brush = {kBlue, cases[i].first};
        b.canvas.FillRect({2 * i, 0, 2 * i + 2, 2});
        EXPECT_EQ(b.bitmap.Pixel(2 * i + 1, 1), cases[i].second) << i;
    }
}

TEST(QtCanvas, PixelGetAndSetKeepRedInTheLowByte) {
    GreyBitmap b(4, 4);
    b.canvas.SetPixel(1, 2, Rgb(10, 20, 30));
    // 30, 20 and 10 are 0x1E, 0x14 and 0x0A: blue is the highest of the three bytes and red the
    // lowest. QRgb has red and blue the other way round, so the two checks on the image below
    // prove that the conversion happens.
    EXPECT_EQ(b.canvas.GetPixel(1, 2), 0x1E140Au);
    EXPECT_EQ(qRed(b.bitmap.Image().pixel(1, 2)), 10);
    EXPECT_EQ(qBlue(b.bitmap.Image().pixel(1, 2)), 30);
    EXPECT_EQ(b.canvas.GetPixel(0, 0), kGrey);
    // The high byte is no part of the colour.
    b.canvas.SetPixel(0, 0, 0xFF000000 | kRed);
    EXPECT_EQ(b.canvas.GetPixel(0, 0), kRed);
}

TEST(QtCanvas, PixelsOutsideThePictureAreInvalidAndIgnored) {
    GreyBitmap b(4, 4);
    // One point just beyond each side; in a picture of 4 by 4 the coordinate 4 is the first one
    // outside.
    for (const TPoint p : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{4, 0}, TPoint{0, 4}}) {
        b.canvas.SetPixel(p.X, p.Y, kRed);
        EXPECT_EQ(b.canvas.GetPixel(p.X, p.Y), kInvalidColor);
    }
    EXPECT_TRUE(Mismatches(b.bitmap, [](int, int) { return kGrey; }).empty());
}

TEST(QtCanvas, InvertingPenModesDrawnTwiceRestoreThePicture) {
    GreyBitmap b(10, 10);
    // A pixel in the pen's own colour on the path of the line: it has to come back as well, not
    // just the plain background.
    b.canvas.SetPixel(4, 4, kRed);
    for (const TPenMode mode : {TPenMode::NotXor, TPenMode::Not, TPenMode::Xor}) {
        b.canvas.Pen = {kRed, 1, TPenStyle::Solid, mode};
        b.canvas.MoveTo(4, 0);
        b.canvas.LineTo(4, 10);
        // Without this check a mode that draws nothing would pass, because the picture would
        // trivially be unchanged afterwards.
        EXPECT_NE(b.bitmap.Pixel(4, 2), kGrey) << static_cast<int>(mode);
        // LineTo left the pen position at (4, 10), so the second pass has to go back to the start
        // to cover the same pixels.
        b.canvas.MoveTo(4, 0);
        b.canvas.LineTo(4, 10);
        EXPECT_EQ(b.bitmap.Pixel(4, 2), kGrey);
        EXPECT_EQ(b.bitmap.Pixel(4, 4), kRed);
    }
}

TEST(QtCanvas, NotXorWithABlackPenInverts) {
    GreyBitmap b(4, 4);
    b.canvas.Pen = {kBlack, 1, TPenStyle::Solid, TPenMode::NotXor};
    b.canvas.MoveTo(0, 1);
    b.canvas.LineTo(4, 1);
    // Combining with black, which is all zero bits, leaves only the inversion: 255 - 128 = 127 for
    // red and green, 255 - 129 = 126 for blue.
    EXPECT_EQ(b.bitmap.Pixel(1, 1), Rgb(127, 127, 126));
}

TEST(QtCanvas, HugePenWidthsCoverThePicture) {
    // The last width is the largest 32-bit value, where adding to it or doubling it in 32 bits
    // would overflow.
    for (const std::int32_t width : {1000, 65535, INT32_MAX}) {
        GreyBitmap b(20, 20);
        b.canvas.Pen = {kBlack, width};
        b.canvas.Rectangle({5, 5, 15, 15});
        // The rectangle begins at (5, 5), so only the width of the pen can blacken the corner.
        EXPECT_EQ(b.bitmap.Pixel(0, 0), kBlack) << width;
        // A second colour is needed because the rectangle has already covered the picture in
        // black.
        b.canvas.Pen.Color = kRed;
        b.canvas.MoveTo(0, 10);
        b.canvas.LineTo(20, 10);
        b.canvas.Ellipse({5, 5, 15, 15});
        b.canvas.Polygon({{2, 2}, {18, 2}, {10, 18}});
        EXPECT_EQ(b.bitmap.Pixel(10, 10), kRed) << width;
    }
}

TEST(QtCanvas, EmptyShapesDrawNothing) {
    GreyBitmap b(10, 10);
    // Each call is empty in its own way: no width, no height, a line ending where it starts, a
    // single point, and no points at all.
    b.canvas.Rectangle({5, 5, 5, 9});
    b.canvas.Ellipse({2, 2, 8, 2});
    b.canvas.MoveTo(3, 3);
    b.canvas.LineTo(3, 3);
    b.canvas.Polyline({{1, 1}});
    b.canvas.Polygon({});
    EXPECT_TRUE(Mismatches(b.bitmap, [](int, int) { return kGrey; }).empty());
}

TEST(QtBitmap, NewBitmapIsWhiteAndSetSizeKeepsTheTopLeft) {
    TQtBitmap bitmap(3, 2);
    EXPECT_TRUE(Mismatches(bitmap, [](int, int) { return kWhite; }).empty());
    bitmap.Canvas().SetPixel(1, 1, kRed);
    bitmap.Canvas().Pen.Width = 4;
    bitmap.SetSize(5, 4);
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 4);
    // The old pixel stays at (1, 1), and the area gained on the right and below is white like a
    // new bitmap.
    EXPECT_TRUE(Mismatches(bitmap, [](int x, int y) { return x == 1 && y == 1 ? kRed : kWhite; }).empty());
    // The pen set before the resize has to survive it.
    EXPECT_EQ(bitmap.Canvas().Pen.Width, 4);
    // The canvas still draws after the resize.
    bitmap.Canvas().SetPixel(4, 3, kBlue);
    EXPECT_EQ(bitmap.Pixel(4, 3), kBlue);
}

TEST(QtBitmap, EmptyBitmapIgnoresDrawingAndGrowsAgain) {
    TQtBitmap bitmap(0, 0);
    bitmap.Canvas().Rectangle({0, 0, 5, 5});
    EXPECT_EQ(bitmap.Canvas().GetPixel(0, 0), kInvalidColor);
    // A negative size counts as zero and must not prevent a later SetSize from giving the bitmap
    // pixels again.
    bitmap.SetSize(-3, 2);
    EXPECT_EQ(bitmap.Width(), 0);
    bitmap.SetSize(2, 2);
    bitmap.Canvas().SetPixel(0, 0, kRed);
    EXPECT_EQ(bitmap.Pixel(0, 0), kRed);
}

TEST(QtBitmap, DrawCopiesAnotherBitmapUnscaled) {
    GreyBitmap source(3, 3);
    source.canvas.SetPixel(2, 2, kRed);
    TQtBitmap target(6, 6);
    target.Canvas().Draw(2, 1, source.bitmap);
    // The 3 by 3 source placed at (2, 1) covers {2, 1, 5, 4}, and its red pixel (2, 2) lands on
    // (4, 3). Everything else keeps the white of the new target.
    EXPECT_TRUE(Mismatches(target, [](int x, int y) {
                    if (x == 4 && y == 3) return kRed;
                    return Inside(x, y, {2, 1, 5, 4}) ? kGrey : kWhite;
                }).empty());
}
