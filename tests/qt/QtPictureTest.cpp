// Pictures leaving the program: PNG files of bitmaps and SVG vector pictures.
#include "base/UCp1252.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtPictureRecorder.h"
#include "qt/UQtPlatform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Checks that drawings keep their content when they leave the program as PNG files, SVG text or
// clipboard data. DrawScene works on any TCanvas, so the same scene goes to a bitmap and to a
// recorder, whose Finish hands out the picture and ends the recording. Bitmaps are read back and
// compared pixel by pixel, while SVG text is searched for patterns or rendered again. File names
// are built from the random seed of the run and the name of the current test, so TempFile can only
// be used while a test is running.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The pattern is a regular expression, so alternatives such as "<rect|<path" accept whichever
// element the SVG writer chooses for a shape.
int Count(const std::string& text, const char* pattern) {
    return static_cast<int>(QString::fromStdString(text).count(QRegularExpression(pattern)));
}

// Draws a small scene: a filled rectangle, an ellipse, a triangle and a text.
void DrawScene(TCanvas& canvas) {
    canvas.Pen = {Rgb(255, 0, 0), 1};
    canvas.Brush = {Rgb(0, 0, 255), TBrushStyle::Solid};
    canvas.Rectangle({10, 10, 40, 30});
    canvas.Brush.Color = Rgb(0, 255, 0);
    canvas.Ellipse({50, 10, 90, 40});
    canvas.Polygon({{10, 50}, {40, 50}, {25, 80}});
    // With a solid brush the text would first fill its box with the green still set in the brush.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font = {"Arial", 12, 0, Rgb(0, 128, 0)};
    canvas.TextOut(50, 50, "Ölfass"_cp);
}

} // namespace

TEST(QtPng, WritesThePixelsOfTheBitmap) {
    TQtBitmap bitmap(100, 90);
    DrawScene(bitmap.Canvas());
    const auto file = TempFile("qor-png");
    ASSERT_TRUE(bitmap.SaveToPngFile(file));
    QImage read;
    // The format is named because the temporary file has no extension.
    ASSERT_TRUE(read.load(QString::fromStdString(file.string()), "PNG"));
    std::filesystem::remove(file);
    ASSERT_EQ(read.size(), QSize(100, 90));
    // FromQRgb brings the colour read by Qt into the byte order of TColor before the two are
    // compared.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(FromQRgb(read.pixel(x, y)), bitmap.Pixel(x, y)) << x << "," << y;
}

TEST(QtPng, UnwritableFileFails) {
    TQtBitmap bitmap(4, 4);
    EXPECT_FALSE(bitmap.SaveToPngFile("/nonexistent-folder/x.png"));
    // A bitmap without pixels has nothing to save and fails even where the folder can be written
    // to.
    EXPECT_FALSE(TQtBitmap(0, 0).SaveToPngFile(TempFile("qor-empty")));
}

TEST(QtSvg, RecordsTheShapesTheirColoursAndTheText) {
    TQtSvgRecorder recorder(100, 90);
    DrawScene(recorder.Canvas());
    EXPECT_EQ(recorder.Canvas().GetPixel(15, 15), kInvalidColor); // a recording has no pixels
    const TVectorPicture picture = recorder.Finish();
    EXPECT_EQ(picture.MimeType, "image/svg+xml");
    EXPECT_EQ(picture.Width, 100);
    EXPECT_EQ(picture.Height, 90);
    const std::string& svg = picture.Data;
    EXPECT_EQ(Count(svg, "<svg"), 1);
    // Lower bounds, because the writer may use further elements besides those for the scene.
    EXPECT_GE(Count(svg, "<rect|<path|<polygon"), 2);
    EXPECT_GE(Count(svg, "<ellipse|<path"), 1);
    EXPECT_GE(Count(svg, "fill=\"#0000ff\""), 1);
    EXPECT_GE(Count(svg, "fill=\"#00ff00\""), 1);
    EXPECT_GE(Count(svg, "stroke=\"#ff0000\""), 1);
    // Either the requested name or its replacement is accepted, since the recording may hold the
    // font after substitution.
    EXPECT_GE(Count(svg, "Liberation Sans|Arial"), 1);
    // The text went in as 1252 bytes and must come out as readable Unicode, not as outlines.
    EXPECT_NE(QString::fromStdString(svg).indexOf(QString::fromUtf8("Ölfass")), -1);
}

TEST(QtSvg, RendersBackToTheSamePicture) {
    TQtSvgRecorder recorder(100, 90);
    recorder.Canvas().Brush = {Rgb(0, 0, 255), TBrushStyle::Solid};
    recorder.Canvas().Pen.Style = TPenStyle::Clear;
    recorder.Canvas().Rectangle({10, 10, 40, 30});
    const TVectorPicture picture = recorder.Finish();
    QSvgRenderer renderer(QByteArray::fromStdString(picture.Data));
    ASSERT_TRUE(renderer.isValid());
    QImage image(100, 90, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the SVG is only expected to paint its rectangle, so
    // the white has to be put there first.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    // Ends the painting before the pixels of the image are read.
    painter.end();
    EXPECT_EQ(FromQRgb(image.pixel(25, 20)), Rgb(0, 0, 255));
    EXPECT_EQ(FromQRgb(image.pixel(5, 5)), kWhite);
    // Just right of the rectangle, whose right border is 40; a picture scaled wrongly would reach
    // it.
    EXPECT_EQ(FromQRgb(image.pixel(45, 20)), kWhite);
}

TEST(QtSvg, DrawingAfterFinishIsIgnored) {
    TQtSvgRecorder recorder(10, 10);
    const TVectorPicture first = recorder.Finish();
    recorder.Canvas().Rectangle({0, 0, 5, 5});
    // A second Finish returns the same data, so neither the late rectangle nor the repeated call
    // changes the picture.
    EXPECT_EQ(recorder.Finish().Data, first.Data);
}

TEST(QtClipboard, CarriesTheVectorPicture) {
    TQtHeadlessPlatform platform;
    auto recorder = platform.CreatePictureRecorder(20, 20);
    recorder->Canvas().Rectangle({1, 1, 10, 10});
    const TVectorPicture picture = recorder->Finish();
    platform.SetClipboardPicture(picture);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Stops here if the clipboard has no data, since the next line uses the pointer.
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data("image/svg+xml").toStdString(), picture.Data);
}
