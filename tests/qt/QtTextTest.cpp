// Fonts by name and size, text metrics and text output, and the 1252 text edge of the Qt layer.
#include "base/UCp1252.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtCanvas.h"
#include "qt/UQtText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace qor;

namespace {
// Checks how font names and point sizes become Qt fonts, how a canvas measures and draws text with
// them, and how text passes between 1252 bytes and QString. Each test puts a font on the canvas of
// a small bitmap and then measures or draws; a bitmap of one pixel is enough for measuring.
// Expected sizes come from Qt's metrics for the same font or from comparing two measurements, so
// few of them are fixed numbers. The expected family names depend on the Liberation fonts being
// installed.
TFont Font(std::string name, std::int32_t size, std::uint8_t style = 0) {
    return {std::move(name), size, style};
}
} // namespace

struct FontCase {
    const char* name;
    const char* family; // what the name resolves to on the test machine
};

class QtFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(QtFonts, ResolveToTheMetricCompatibleFamily) {
    // QFontInfo reports the font that was really matched; the QFont itself would just repeat the
    // requested name.
    EXPECT_EQ(QFontInfo(ToQFont(Font(GetParam().name, 12))).family().toStdString(), GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(Table, QtFonts,
                         ::testing::Values(FontCase{"Arial", "Liberation Sans"},
                                           FontCase{"Courier New", "Liberation Mono"},
                                           FontCase{"Times New Roman", "Liberation Serif"}));

TEST(QtFonts, PointsBecomePixelsAt96PerInch) {
    // Points times 96 / 72, rounded to whole pixels: 8 points give 10.67 and so 11, 10 points give
    // 13.33 and so 13.
    for (const auto& [points, pixels] : {std::pair{8, 11}, {9, 12}, {10, 13}, {12, 16}, {30, 40}})
        EXPECT_EQ(QFontInfo(ToQFont(Font("Arial", points))).pixelSize(), pixels) << points;
}

TEST(QtFonts, UnknownNameFallsBackToAFontThatMeasures) {
    TQtBitmap bitmap(1, 1);
    bitmap.Canvas().Font = Font("NoSuchFontAnywhere", 12);
    EXPECT_GT(bitmap.Canvas().TextWidth("Hallo"), 0);
    EXPECT_GT(bitmap.Canvas().TextHeight("Hallo"), 0);
}

TEST(QtText, MetricsFollowFontSizeAndStyle) {
    TQtBitmap bitmap(1, 1);
    TQtCanvas& canvas = bitmap.Canvas();
    canvas.Font = Font("Arial", 12);
    const std::int32_t width12 = canvas.TextWidth("Hallo Welt");
    const std::int32_t height12 = canvas.TextHeight("Hallo Welt");
    const QFontMetrics liberation(ToQFont(canvas.Font));
    // Ascent plus descent, without the leading that Qt adds between lines.
    EXPECT_EQ(height12, liberation.ascent() + liberation.descent());
    EXPECT_EQ(width12, liberation.horizontalAdvance("Hallo Welt"));
    // Changing one field of the font is enough; the next measurement has to notice it.
    canvas.Font.Style = FontBold;
    EXPECT_GT(canvas.TextWidth("Hallo Welt"), width12);
    // Replacing the whole font also drops the bold style, so the comparisons below see the larger
    // size alone.
    canvas.Font = Font("Arial", 24);
    EXPECT_GT(canvas.TextHeight("x"), height12);
    EXPECT_GT(canvas.TextWidth("Hallo Welt"), width12);
    EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(QtText, NoKerningSoWidthsAdd) {
    TQtBitmap bitmap(1, 1);
    bitmap.Canvas().Font = Font("Arial", 12);
    // "AV" is a classic kerning pair.
    EXPECT_EQ(bitmap.Canvas().TextWidth("AV"),
              bitmap.Canvas().TextWidth("A") + bitmap.Canvas().TextWidth("V"));
}

TEST(QtText, CourierIsFixedPitch) {
    TQtBitmap bitmap(1, 1);
    bitmap.Canvas().Font = Font("Courier New", 10);
    // A narrow and a wide letter, which differ clearly in a proportional font.
    EXPECT_EQ(bitmap.Canvas().TextWidth("iii"), bitmap.Canvas().TextWidth("WWW"));
}

TEST(QtText, UmlautsAreMeasuredAsTheirLetters) {
    TQtBitmap bitmap(1, 1);
    bitmap.Canvas().Font = Font("Arial", 12);
    const QFontMetrics metrics(ToQFont(bitmap.Canvas().Font));
    // The canvas gets one byte per letter, Qt gets Unicode; equal widths show that the bytes were
    // converted before measuring.
    EXPECT_EQ(bitmap.Canvas().TextWidth("Größe"_cp), metrics.horizontalAdvance(QString::fromUtf8("Größe")));
}

TEST(QtText, TextOutDrawsInTheFontColourInsideItsBox) {
    const TColor grey = Rgb(128, 128, 129);
    const TColor green = Rgb(0, 192, 0);
    TQtBitmap bitmap(60, 30);
    TQtCanvas& canvas = bitmap.Canvas();
    canvas.Brush = {grey, TBrushStyle::Solid};
    canvas.FillRect({0, 0, 60, 30});
    canvas.Font = Font("Arial", 12);
    canvas.Font.Color = green;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(5, 4, "Hg");
    // The box starts at the point given to TextOut and ends before right and bottom, which come
    // from the canvas's own metrics.
    const int right = 5 + canvas.TextWidth("Hg");
    const int bottom = 4 + canvas.TextHeight("Hg");
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const TColor c = bitmap.Pixel(x, y);
            // A third colour would be a blend of text and background, so this proves that the
            // glyphs are drawn without smoothing.
            ASSERT_TRUE(c == grey || c == green) << "antialiased pixel at " << x << "," << y;
            if (c != green) continue;
            ++ink;
            EXPECT_TRUE(x >= 5 && x < right && y >= 4 && y < bottom) << x << "," << y;
        }
    // Without a minimum of ink the loop would also pass for a text that was never drawn.
    EXPECT_GT(ink, 20);
}

TEST(QtText, SolidBrushFillsTheTextBoxFirst) {
    TQtBitmap bitmap(60, 30);
    TQtCanvas& canvas = bitmap.Canvas();
    canvas.Brush = {Rgb(0, 0, 0), TBrushStyle::Solid};
    canvas.FillRect({0, 0, 60, 30});
    // Only the colour changes; the style stays Solid, which makes TextOut fill the box behind the
    // letters.
    canvas.Brush.Color = Rgb(255, 255, 0);
    canvas.Font = Font("Arial", 12);
    canvas.TextOut(5, 4, "Hg");
    const int right = 5 + canvas.TextWidth("Hg");
    const int bottom = 4 + canvas.TextHeight("Hg");
    EXPECT_EQ(bitmap.Pixel(5, 4), Rgb(255, 255, 0));
    EXPECT_EQ(bitmap.Pixel(right - 1, bottom - 1), Rgb(255, 255, 0));
    // The first column beyond the box and, below, the first row beyond it still show the black
    // background.
    EXPECT_EQ(bitmap.Pixel(right, bottom - 1), kBlack);
    EXPECT_EQ(bitmap.Pixel(5, bottom), kBlack);
}

TEST(QtTextConversion, RoundTripOfUmlautsAndTheHighBlock) {
    // The euro sign is the interesting character: 1252 keeps it at 0x80, where Latin-1 has a
    // control character.
    const std::string_view text = "Fenster höhe €"_cp;
    const QString qtext = ToQString(text);
    EXPECT_EQ(qtext, QString::fromUtf8("Fenster höhe €"));
    EXPECT_EQ(FromQString(qtext), text);
}

TEST(QtTextConversion, CharactersOutside1252BecomeQuestionMarks) {
    // The arrow has no place in 1252 and becomes a single question mark, while its neighbours stay
    // as they are.
    EXPECT_EQ(FromQString(QString::fromUtf8("a→b")), "a?b");
    EXPECT_EQ(FromQString(QString()), "");
}
