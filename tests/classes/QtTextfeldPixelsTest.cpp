// Text boxes with the real font (the metric-compatible Arial of fonts-liberation) on the headless
// Qt platform: the fitted box and where the text's pixels land. The bounds are wide enough for any
// hinting of that font and tight enough to tell the alignments apart.
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UFenster.h"
#include "classes/UGruppe.h"
#include "classes/UTextfeld.h"
#include "qt/UQtHeadlessForm.h"
#include "qt/UQtPlatform.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

constexpr TColor kRed = Rgb(255, 0, 0);

void AddLine(TObjekt& box, std::string_view text) {
    TStack stack;
    stack.PushString(text);
    box.CallMethod(TTextfeld::kZeileHinzufuegen, stack);
}

// The smallest rectangle of screen pixels holding every pixel of one colour.
struct TInk {
    std::int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
    int Count = 0;
};

struct QtTextfeld : ::testing::Test {
    QtTextfeld() : previous(InstallPlatform(std::make_unique<TQtHeadlessPlatform>())) {}
    ~QtTextfeld() override {
        window.reset();
        InstallPlatform(std::move(previous));
    }

    std::unique_ptr<TPlatform> previous;
    std::unique_ptr<TFenster> window = std::make_unique<TFenster>("", false, nullptr);

    TInk InkOf(TColor colour) const {
        const TQtBitmap& picture = static_cast<TQtBitmapPaintBox&>(window->Form()->PaintBox()).Picture();
        TInk ink;
        for (std::int32_t y = 0; y < picture.Height(); ++y)
            for (std::int32_t x = 0; x < picture.Width(); ++x)
                if (picture.Pixel(x, y) == colour) {
                    ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x),
                           std::max(ink.Bottom, y), ink.Count + 1};
                }
        return ink;
    }
    // Screen pixels of language coordinates; the window's origin is (224, 192).
    static std::int32_t X(std::int32_t x) { return 224 + x; }
    static std::int32_t Y(std::int32_t y) { return 192 - y; }

    // A red line of text in a box from (-100, 50) to (100, -50) that is not fitted to it.
    TInk RedLineIn(std::int32_t horizontal, std::int32_t vertical) {
        TTextfeld t("t", false, nullptr);
        WriteBoolean(t, "groesseAutomatischAnpassen", false);
        Call(t, "eckenSetzen", {-100, 50, 100, -50});
        WriteColour(t, "schriftfarbe", 255, 0, 0);
        Write(t, "ausrichtungHorizontal", horizontal);
        Write(t, "ausrichtungVertikal", vertical);
        AddLine(t, "Hallo");
        window->AddToWindow(&t);
        return InkOf(kRed);
    }
};

TBox FittedBox(std::initializer_list<std::string_view> lines, std::int32_t size = 12,
               std::string_view font = "Arial") {
    TTextfeld t("t", false, nullptr);
    WriteString(t, "schriftart", font);
    Write(t, Cp<"schriftgröße">(), size);
    for (std::string_view line : lines)
        AddLine(t, line);
    return BoxOf(t);
}

} // namespace

TEST_F(QtTextfeld, TheBoxFitsTheWordWithAGapAllRound) {
    const TBox box = FittedBox({"Hallo"});
    EXPECT_EQ(box.Links, -10);
    EXPECT_EQ(box.Oben, 10);
    // Arial 12 is 16 pixels: a line about 18 high, "Hallo" about 35 wide, gaps of 4 or 5.
    EXPECT_GE(box.Hoehe, 14 + 2 * 4);
    EXPECT_LE(box.Hoehe, 21 + 2 * 5);
    EXPECT_GE(box.Breite, 28 + 2 * 4);
    EXPECT_LE(box.Breite, 44 + 2 * 5);
}

TEST_F(QtTextfeld, MoreTextMoreBox) {
    const TBox one = FittedBox({"Hallo"});
    const TBox two = FittedBox({"Hallo", "Hallo"});
    const TBox twice = FittedBox({"HalloHallo"});
    // A second line adds its height and one gap.
    EXPECT_EQ(two.Breite, one.Breite);
    EXPECT_GE(two.Hoehe - one.Hoehe, 14 + 4);
    EXPECT_LE(two.Hoehe - one.Hoehe, 21 + 5);
    // Without kerning the word twice is twice as wide; the gaps stay.
    const std::int32_t gaps = one.Breite - (twice.Breite - one.Breite);
    EXPECT_GE(gaps, 8);
    EXPECT_LE(gaps, 10);
    // Twice the size, about twice the box.
    const TBox large = FittedBox({"Hallo"}, 24);
    EXPECT_NEAR(static_cast<double>(large.Breite) / one.Breite, 2.0, 0.3);
    EXPECT_NEAR(static_cast<double>(large.Hoehe) / one.Hoehe, 2.0, 0.3);
    // A fixed-pitch font: narrow and wide letters take the same room.
    EXPECT_EQ(FittedBox({"iiii"}, 12, "Courier New").Breite, FittedBox({"WWWW"}, 12, "Courier New").Breite);
    EXPECT_LT(FittedBox({"iiii"}).Breite, FittedBox({"WWWW"}).Breite);
}

TEST_F(QtTextfeld, TheFittedTextLiesInsideItsFrame) {
    TTextfeld t("t", false, nullptr);
    WriteColour(t, "schriftfarbe", 255, 0, 0);
    AddLine(t, "Hallo");
    AddLine(t, "Welt");
    window->AddToWindow(&t);
    const TInk ink = InkOf(kRed);
    ASSERT_GT(ink.Count, 40);
    EXPECT_GT(ink.Left, X(t.Links()));
    EXPECT_LT(ink.Right, X(t.Rechts()));
    EXPECT_GT(ink.Top, Y(t.Oben()));
    EXPECT_LT(ink.Bottom, Y(t.Unten()));
    // Centred: the margins left and right differ by little.
    EXPECT_LE(std::abs((ink.Left - X(t.Links())) - (X(t.Rechts()) - ink.Right)), 3);
}

TEST_F(QtTextfeld, AlignmentMovesTheTextToItsSide) {
    // Left and right: the gap of 4 or 5 and at most a pixel or two of the letters' own margin.
    const TInk left = RedLineIn(1, 0);
    EXPECT_GE(left.Left - X(-100), 4);
    EXPECT_LE(left.Left - X(-100), 8);
    const TInk right = RedLineIn(2, 0);
    EXPECT_GE(X(100) - right.Right, 4);
    EXPECT_LE(X(100) - right.Right, 9);
    // Flush with the edge: no gap.
    const TInk flush = RedLineIn(7, 7);
    EXPECT_LE(flush.Left - X(-100), 3);
    EXPECT_LE(flush.Top - Y(50), 6);
    const TInk centred = RedLineIn(0, 0);
    EXPECT_LE(std::abs((centred.Left - X(-100)) - (X(100) - centred.Right)), 3);
    EXPECT_LE(std::abs((centred.Top - Y(50)) - (Y(-50) - centred.Bottom)), 6);
    // Top and bottom: "Hallo" has no descenders, so more room shows below it than above.
    const TInk top = RedLineIn(0, 1);
    EXPECT_GE(top.Top - Y(50), 4);
    EXPECT_LE(top.Top - Y(50), 12);
    const TInk bottom = RedLineIn(0, 2);
    EXPECT_GE(Y(-50) - bottom.Bottom, 4);
    EXPECT_LE(Y(-50) - bottom.Bottom, 14);
    EXPECT_EQ(bottom.Right - bottom.Left, top.Right - top.Left);
}

TEST_F(QtTextfeld, DurchsichtigShowsTheBackgroundAroundTheText) {
    TTextfeld t("t", false, nullptr);
    AddLine(t, "Hallo");
    WriteBoolean(t, "durchsichtig", true);
    window->AddToWindow(&t);
    const TQtBitmap& picture = static_cast<TQtBitmapPaintBox&>(window->Form()->PaintBox()).Picture();
    // Inside the box only background, grid, axes and black text; no white fill, no frame.
    int white = 0, black = 0;
    for (std::int32_t y = Y(t.Oben()); y <= Y(t.Unten()); ++y)
        for (std::int32_t x = X(t.Links()); x <= X(t.Rechts()); ++x) {
            white += picture.Pixel(x, y) == kWhite;
            black += picture.Pixel(x, y) == kBlack;
        }
    EXPECT_EQ(white, 0);
    EXPECT_GT(black, 20);
    // The frame's corner would be black; here the grid crosses.
    EXPECT_EQ(picture.Pixel(X(t.Links()), Y(t.Oben())), 0xC0C0C1u);
}

TEST_F(QtTextfeld, AGroupDrawsTheCopiedTextBox) {
    TTextfeld t("t", false, nullptr);
    WriteColour(t, "schriftfarbe", 255, 0, 0);
    AddLine(t, "Hallo");
    TGruppe g("g", false, nullptr);
    Call(g, "kopiere", {&t});
    Call(g, "verschieben", {50, 0});
    window->AddToWindow(&g);
    const TInk ink = InkOf(kRed);
    ASSERT_GT(ink.Count, 20);
    EXPECT_GT(ink.Left, X(t.Links() + 50));
    EXPECT_LT(ink.Right, X(t.Rechts() + 50));
}
