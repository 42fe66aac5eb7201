// Text boxes: the box fitted to the text, the rectangle's geometry around it, where each line is
// written, copies. The fake platform measures every character half a line wide (Arial 12: lines
// 16 high, characters 8 wide, gap 4), so the expected boxes can be worked out by hand.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "classes/UTextfeld.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// Checks how text boxes fit themselves to their lines, keep or lose that fit, copy themselves and
// place their text. Lines are added as a program would add them: the text goes on a stack, the
// method is called by its number, and the stack must be empty afterwards. Fitting measures on the
// installed platform's canvas, so a fixture or local object installs a fake one before any line is
// added. The fitting and alignment tests run from tables with hand-computed results, and a variant
// platform lets a test pick the line heights. Drawing goes to a recording canvas whose calls are
// compared as text.
void AddLine(TObjekt& box, std::string_view text) {
    TMethode* add = box.FindMethod(Cp<"zeileHinzufügen">());
    ASSERT_NE(add, nullptr);
    TStack stack;
    stack.PushString(text);
    box.CallMethod(add->Number, stack);
    EXPECT_EQ(stack.Top(), 0);
}

// A measuring canvas whose line heights the test chooses, the sample "HDF|g" apart from any other text.
class TChosenHeightCanvas : public TRecordingCanvas {
public:
    // Only heights are replaced; widths still come from the base canvas and follow the font, so a
    // test can vary the two independently.
    std::int32_t Height = 16;
    std::int32_t SampleHeight = 16;
    std::int32_t TextHeight(std::string_view text) override {
        return text == "HDF|g" ? SampleHeight : Height;
    }
};

class TChosenHeightPlatform : public TFakePlatform {
public:
    // Fitting asks the platform for its measuring canvas, so this override is what brings the
    // chosen heights into the box.
    TChosenHeightCanvas& MeasureCanvas() override { return canvas; }
    TChosenHeightCanvas canvas;
};

struct ChosenHeights : ::testing::Test {
    ChosenHeights() {
        auto owned = std::make_unique<TChosenHeightPlatform>();
        // The raw pointer is taken before ownership moves to the installer. It stays usable until
        // the destructor puts the previous platform back.
        platform = owned.get();
        previous = InstallPlatform(std::move(owned));
    }
    // Restoring matters beyond this fixture: the test for a box without a platform requires that
    // none is left installed.
    ~ChosenHeights() override { InstallPlatform(std::move(previous)); }
    TChosenHeightPlatform* platform;
    std::unique_ptr<TPlatform> previous;
};

struct TextfeldCase {
    const char* what;
    std::function<void(TTextfeld&)> act;
    TBox box;
};

class TextfeldFitting : public ::testing::TestWithParam<TextfeldCase> {
protected:
    // Being a member, the fake platform is in place before the test body creates its text box and
    // outlives it.
    TFakePlatformInstalled platform;
};

TEST_P(TextfeldFitting, Box) {
    TTextfeld t("t", false, nullptr);
    GetParam().act(t);
    EXPECT_EQ(BoxOf(t), GetParam().box);
}

// With line height h and gap g, a fitted box is as wide as its widest line plus 2g, and as high as
// n lines of h, n - 1 gaps between them and 2g. "Hallo" in Arial 12 gives 5 · 8 + 8 = 48 by 16 + 8
// = 24. The top-left corner stays fixed, so rechts and unten follow from the size.
const TextfeldCase kFittingCases[] = {
    {"new: the default box, not yet fitted", [](TTextfeld&) {}, kDefaultBox},
    {"one line: its width and height and the gap all round",
     [](TTextfeld& t) { AddLine(t, "Hallo"); },
     {-10, 10, 38, -14, 48, 24}},
    {"two lines: the widest line, a gap between",
     [](TTextfeld& t) {
         // The height is 2 · 16 + 4 + 2 · 4 = 44. The shorter second line leaves the width at 48.
         AddLine(t, "Hallo");
         AddLine(t, "Du");
     },
     {-10, 10, 38, -34, 48, 44}},
    {"three lines",
     [](TTextfeld& t) {
         // The widest line is in the middle, so neither the first nor the last may decide the
         // width: 10 · 8 + 8 = 88.
         AddLine(t, "a");
         AddLine(t, "Hallo Welt");
         AddLine(t, "b");
     },
     {-10, 10, 78, -54, 88, 64}},
    {"an empty line still has a height", [](TTextfeld& t) { AddLine(t, ""); }, {-10, 10, -2, -14, 8, 24}},
    {"a larger font",
     [](TTextfeld& t) {
         Write(t, Cp<"schriftgröße">(), 24);
         AddLine(t, "Hallo");
     },
     {-10, 10, 86, -38, 96, 48}},
    {"a write of the font size refits",
     [](TTextfeld& t) {
         // At size 9 a line is 12 high, a character 6 wide and the gap 3, so the box shrinks to 30
         // + 6 = 36 by 12 + 6 = 18.
         AddLine(t, "Hallo");
         Write(t, Cp<"schriftgröße">(), 9);
     },
     {-10, 10, 26, -8, 36, 18}},
    {"links moves the fitted box",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Write(t, "links", 50);
     },
     {50, 10, 98, -14, 48, 24}},
    {"oben moves the fitted box",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Write(t, "oben", 0);
     },
     {-10, 0, 38, -24, 48, 24}},
    {"rechts and unten are the text's",
     [](TTextfeld& t) {
         // Both writes are overridden by the fit, which computes these sides from the top-left
         // corner: -10 + 48 and 10 - 24.
         AddLine(t, "Hallo");
         Write(t, "rechts", 500);
         Write(t, "unten", -500);
     },
     {-10, 10, 38, -14, 48, 24}},
    {"breite widens the box until the next fitting",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Write(t, "breite", 100);
     },
     {-10, 10, 90, -14, 100, 24}},
    {"the next write fits again",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Write(t, "breite", 100);
         // The write changes nothing about visibility; it is there because an ordinary attribute
         // write triggers the fit that removes the written width.
         WriteBoolean(t, "sichtbar", true);
     },
     {-10, 10, 38, -14, 48, 24}},
    {"without fitting a line leaves the box",
     [](TTextfeld& t) {
         // Fitting has to be switched off before the line is added, since adding a line would
         // otherwise fit the box at once.
         WriteBoolean(t, "groesseAutomatischAnpassen", false);
         AddLine(t, "Hallo Welt, lange Zeile");
     },
     kDefaultBox},
    {"switching fitting on fits at once",
     [](TTextfeld& t) {
         WriteBoolean(t, "groesseAutomatischAnpassen", false);
         AddLine(t, "Hallo");
         WriteBoolean(t, "groesseAutomatischAnpassen", true);
     },
     {-10, 10, 38, -14, 48, 24}},
    {"zeilenLöschen leaves the box",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Call(t, Cp<"zeilenLöschen">());
     },
     {-10, 10, 38, -14, 48, 24}},
    {"the next write collapses it at its top-left corner",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Call(t, Cp<"zeilenLöschen">());
         // With no lines even the gap disappears, so the box is 0 by 0. That differs from a box
         // with one empty line, which is 8 by 24.
         WriteBoolean(t, "sichtbar", true);
     },
     {-10, 10, -10, 10, 0, 0}},
    {"strecken only moves the top-left corner",
     [](TTextfeld& t) {
         // The centre of the fitted box is (14, -2). Doubling the distance to the top-left corner
         // puts it at 14 - 48 = -34 and -2 + 24 = 22, and the fit then restores 48 by 24 from
         // there.
         AddLine(t, "Hallo");
         Call(t, "strecken", {2.0});
     },
     {-34, 22, 14, -2, 48, 24}},
    {"streckenAn too",
     [](TTextfeld& t) {
         // Scaled about the origin, the corner (-10, 10) goes to (-20, 20); the size again comes
         // from the text.
         AddLine(t, "Hallo");
         Call(t, "streckenAn", {0, 0, 2.0});
     },
     {-20, 20, 28, -4, 48, 24}},
    {"without fitting strecken scales the box",
     [](TTextfeld& t) {
         WriteBoolean(t, "groesseAutomatischAnpassen", false);
         AddLine(t, "Hallo");
         Call(t, "strecken", {2.0});
     },
     {-20, 20, 20, -20, 40, 40}},
    {"verschieben keeps the fitted size",
     [](TTextfeld& t) {
         AddLine(t, "Hallo");
         Call(t, "verschieben", {5, -5});
     },
     {-5, 5, 43, -19, 48, 24}},
    {"drehen: the box around the turned frame, not refitted",
     [](TTextfeld& t) {
         // Half the width is 24 · cos 30 + 12 · sin 30 = 26.78 and half the height 22.39, both
         // around (14, -2). Rounding the sides gives -13, 41, 20 and -24.
         AddLine(t, "Hallo");
         Call(t, "drehen", {30.0});
     },
     {-13, 20, 41, -24, 54, 44}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextfeldFitting, ::testing::ValuesIn(kFittingCases));

} // namespace

TEST(Textfeld, RegistersItsEntriesAfterTheRectangles) {
    TTextfeld t("t", false, nullptr);
    EXPECT_EQ(t.ClassId(), kIdTextfeld);
    EXPECT_EQ(t.TypeName(), "TEXTFELD");
    EXPECT_TRUE(t.Drawable());
    EXPECT_TRUE(t.IsKindOf(kIdRechteck));
    // The order is part of the check: the rectangle's attributes come first and the text box's own
    // seven follow.
    const std::vector<std::string> attributes = {"sichtbar",
                                                 "links",
                                                 "oben",
                                                 "rechts",
                                                 "unten",
                                                 Cp<"randstärke">(),
                                                 "randart",
                                                 "randfarbe",
                                                 "breite",
                                                 Cp<"höhe">(),
                                                 Cp<"füllfarbe">(),
                                                 Cp<"füllart">(),
                                                 "groesseAutomatischAnpassen",
                                                 "ausrichtungHorizontal",
                                                 "ausrichtungVertikal",
                                                 "schriftart",
                                                 Cp<"schriftgröße">(),
                                                 "schriftfarbe",
                                                 "durchsichtig"};
    EXPECT_EQ(Names(t.Attributes(), true), attributes);
    std::vector<std::string> methods = {
        "verschieben",        "eckenSetzen", "linksObenSetzen", "rechtsUntenSetzen", "strecken",
        "verschiebenNach",    "drehen",      "drehenUm",        "streckenAn",        Cp<"zeileHinzufügen">(),
        Cp<"zeilenLöschen">()};
    for (const std::string& a : attributes)
        methods.push_back(a + "Setzen");
    EXPECT_EQ(Names(t.Methods(), true), methods);

    const TMethode* add = t.FindMethod(Cp<"zeileHinzufügen">());
    // Calls go by number, as in AddLine above, so the number has to stay tied to this method.
    EXPECT_EQ(add->Number, 10);
    ASSERT_EQ(add->Parameters.size(), 1u);
    EXPECT_EQ(add->Parameters[0].Name, "Text");
    EXPECT_EQ(add->Parameters[0].Kind, ValueKind::String);
    EXPECT_EQ(t.FindMethod(Cp<"zeilenLöschen">())->Number, 11);
    EXPECT_TRUE(t.FindMethod(Cp<"zeilenLöschen">())->Parameters.empty());

    EXPECT_TRUE(Attribute(t, "groesseAutomatischAnpassen").Value.AsBoolean());
    EXPECT_EQ(Attribute(t, "schriftart").Value.AsString(), "Arial");
    EXPECT_EQ(Read(t, Cp<"schriftgröße">()), 12);
    EXPECT_EQ(Read(t, "ausrichtungHorizontal"), 0);
    EXPECT_EQ(Read(t, "ausrichtungVertikal"), 0);
    EXPECT_FALSE(Attribute(t, "durchsichtig").Value.AsBoolean());
    EXPECT_EQ(ColourOf(t.Schriftfarbe()), kBlack);
    EXPECT_EQ(Attribute(t, "schriftfarbe").ClassId, kIdFarbe);
    EXPECT_TRUE(t.Lines().empty());
}

TEST_F(ChosenHeights, OneLineUsesItsOwnHeightSeveralTheSamplesHeight) {
    platform->canvas.Height = 10;       // "Hallo" and "Du": no descenders
    platform->canvas.SampleHeight = 18; // "HDF|g" reaches lower
    TTextfeld t("t", false, nullptr);
    // Both gaps below fall on a half and are rounded to the even neighbour, 2.5 to 2 and 4.5 to 4.
    // Rounding halves up would give 3 and 5 and larger boxes.
    AddLine(t, "Hallo");
    // h 10, g round(2.5) = 2: 10 high, 2 all round.
    EXPECT_EQ(BoxOf(t), (TBox{-10, 10, 34, -4, 44, 14}));
    AddLine(t, "Du");
    // h 18, g round(4.5) = 4: two lines of 18 and a gap of 4 between them, 4 all round.
    EXPECT_EQ(BoxOf(t), (TBox{-10, 10, 38, -38, 48, 48}));
}

TEST_F(ChosenHeights, FittingMeasuresInTheBoxsFont) {
    TTextfeld t("t", false, nullptr);
    WriteString(t, "schriftart", "Courier New");
    Write(t, Cp<"schriftgröße">(), 30);
    AddLine(t, "x");
    // The measuring canvas keeps the font last set on it, which shows that the fit selected the
    // box's font before measuring.
    EXPECT_EQ(platform->canvas.Font.Name, "Courier New");
    EXPECT_EQ(platform->canvas.Font.Size, 30);
    // Characters of 30 points are 20 pixels wide on the fake; the height is the chosen 16, g 4.
    EXPECT_EQ(BoxOf(t), (TBox{-10, 10, 18, -14, 28, 24}));
}

TEST(Textfeld, WithoutAPlatformTheTextHasNoSize) {
    // Guards the precondition: a platform left behind by another test would give the text a size
    // and make the result meaningless.
    ASSERT_FALSE(PlatformInstalled());
    TTextfeld t("t", false, nullptr);
    AddLine(t, "Hallo");
    EXPECT_EQ(BoxOf(t), (TBox{-10, 10, -10, 10, 0, 0}));
}

TEST(Textfeld, CloneCopiesLinesFontAlignmentAndItsOwnColour) {
    TFakePlatformInstalled platform;
    TTextfeld t("t", false, nullptr);
    AddLine(t, "eins");
    AddLine(t, "zwei");
    WriteString(t, "schriftart", "Courier New");
    Write(t, Cp<"schriftgröße">(), 20);
    Write(t, "ausrichtungHorizontal", 2);
    Write(t, "ausrichtungVertikal", 1);
    WriteBoolean(t, "durchsichtig", true);
    WriteColour(t, "schriftfarbe", 10, 20, 30);
    // Switched off before the turn, so the copy has to carry over a flag, a font and a mode that
    // all differ from the defaults.
    WriteBoolean(t, "groesseAutomatischAnpassen", false);
    Call(t, "drehen", {10.0});

    const auto copy = t.Clone("k", nullptr);
    auto& box = dynamic_cast<TTextfeld&>(*copy);
    EXPECT_EQ(box.Lines(), t.Lines());
    // The turned box is not what a fit would produce, so equality also shows that cloning did not
    // measure the text again.
    EXPECT_EQ(BoxOf(box), BoxOf(t));
    EXPECT_TRUE(box.PolygonMode());
    EXPECT_EQ(Attribute(box, "schriftart").Value.AsString(), "Courier New");
    EXPECT_EQ(Read(box, Cp<"schriftgröße">()), 20);
    EXPECT_EQ(Read(box, "ausrichtungHorizontal"), 2);
    EXPECT_EQ(Read(box, "ausrichtungVertikal"), 1);
    EXPECT_TRUE(box.Durchsichtig());
    EXPECT_FALSE(box.GroesseAutomatischAnpassen());
    EXPECT_EQ(ColourOf(box.Schriftfarbe()), Rgb(10, 20, 30));
    // The colour is an object of its own. If the copy shared it, the colour write below would
    // change the original too.
    EXPECT_NE(&box.Schriftfarbe(), &t.Schriftfarbe());

    // The copy goes its own way.
    AddLine(box, "drei");
    WriteColour(box, "schriftfarbe", 1, 2, 3);
    EXPECT_EQ(t.Lines().size(), 2u);
    EXPECT_EQ(ColourOf(t.Schriftfarbe()), Rgb(10, 20, 30));
}

TEST(Textfeld, AssignTakesTheLinesWithoutRefitting) {
    TFakePlatformInstalled platform;
    TTextfeld source("s", false, nullptr), target("t", false, nullptr);
    AddLine(target, "alt");
    AddLine(target, "alt");
    // Without fitting, the source keeps the default box despite its long line. Had the target
    // refitted after the assignment, it would be 12 · 8 + 8 = 104 wide instead of 20.
    WriteBoolean(source, "groesseAutomatischAnpassen", false);
    AddLine(source, "neu und lang");
    target.Assign(source);
    EXPECT_EQ(target.Lines(), std::vector<std::string>{"neu und lang"});
    EXPECT_EQ(BoxOf(target), kDefaultBox);
    EXPECT_FALSE(target.GroesseAutomatischAnpassen());
}

namespace {

struct TextfeldDraw : ::testing::Test, TFakeSurface {
    TFakePlatformInstalled installed;

    // Reduces the log to the text calls, each as text@x,y in pixels, so that order, wording and
    // position are compared at once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const TCanvasCall& call : canvas.Calls)
            if (call.Op == "TextOut")
                out.push_back(call.Text + "@" + std::to_string(call.Args[0]) + "," +
                              std::to_string(call.Args[1]));
        return out;
    }
    int CountOf(std::string_view op) const {
        return static_cast<int>(std::ranges::count(canvas.Calls, op, &TCanvasCall::Op));
    }
};

// Screen pixel of a language point on the fake window's surface (origin at 224, 192).
std::string At(std::string_view text, std::int32_t x, std::int32_t y) {
    return std::string(text) + "@" + std::to_string(224 + x) + "," + std::to_string(192 - y);
}

struct AlignmentCase {
    std::int32_t horizontal;
    std::int32_t vertical;
    // Varied to force halves: widths of 101 and 103 leave 42.5 and 43.5 beside "ab", and only
    // rounding to the even neighbour gives both 42 and 44.
    std::int32_t right; // of a box from (-50, 50) to (right, -50)
    // Language coordinates of the top-left corners of "ab" (16 wide) and "abcd" (32 wide).
    std::int32_t x1, y1, x2, y2;
};

class TextfeldAlignment : public TextfeldDraw, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextfeldAlignment, PlacesEveryLine) {
    const AlignmentCase& c = GetParam();
    TTextfeld t("t", false, nullptr);
    // Keeps the box at the corners set next; a fitted box would leave no spare room in which the
    // alignments could differ.
    WriteBoolean(t, "groesseAutomatischAnpassen", false);
    Call(t, "eckenSetzen", {-50, 50, c.right, -50});
    AddLine(t, "ab");
    AddLine(t, "abcd");
    Write(t, "ausrichtungHorizontal", c.horizontal);
    Write(t, "ausrichtungVertikal", c.vertical);
    t.Draw(surface);
    // Centred in a box 100 wide, "ab" starts (100 - 16) / 2 = 42 in, at -8, and the first line
    // (100 - 36) / 2 = 32 down, at 18. Right and bottom keep the gap: 50 - 4 - 16 = 30 and -50 + 4
    // + 36 = -10.
    EXPECT_EQ(Texts(), (std::vector<std::string>{At("ab", c.x1, c.y1), At("abcd", c.x2, c.y2)}));
}

// Two lines: h 16, g 4, T 36; lines 20 apart.
INSTANTIATE_TEST_SUITE_P(
    Table, TextfeldAlignment,
    ::testing::Values(AlignmentCase{0, 0, 50, -8, 18, -16, -2},  // centred both ways
                      AlignmentCase{1, 1, 50, -46, 46, -46, 26}, // left, top, a gap in
                      AlignmentCase{2, 2, 50, 30, -10, 14, -30}, // right, bottom, a gap in
                      AlignmentCase{5, 7, 50, -50, 50, -50, 30}, // other values: flush, no gap
                      AlignmentCase{0, 5, 51, -8, 50, -16, 30},  // 42.5 and 34.5 left over: 42, 34
                      AlignmentCase{0, 5, 53, -6, 50, -14, 30},  // 43.5 and 35.5: 44, 36
                      AlignmentCase{-1, -1, 50, -50, 50, -50, 30}));

} // namespace

TEST_F(TextfeldDraw, FrameFillThenTheTextInItsFontWithAClearBrush) {
    TTextfeld t("t", false, nullptr);
    AddLine(t, "Hallo");
    WriteColour(t, "schriftfarbe", 0, 0, 255);
    WriteColour(t, Cp<"füllfarbe">(), 255, 255, 0);
    t.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 2u);
    // Right and bottom are again one past the edge: 224 + 38 + 1 = 263 and 192 + 14 + 1 = 207. The
    // colour prints with blue first, so yellow reads 00FFFF.
    EXPECT_EQ(Describe(canvas.Calls[0]), "Rectangle(214,182,263,207) pen=000000/1/0/0 brush=00FFFF/0");
    const TCanvasCall& text = canvas.Calls[1];
    EXPECT_EQ(Texts(), std::vector<std::string>{At("Hallo", -6, 6)});
    EXPECT_EQ(text.Font.Name, "Arial");
    EXPECT_EQ(text.Font.Size, 12);
    EXPECT_EQ(text.Font.Color, Rgb(0, 0, 255));
    // A clear brush keeps the text output from painting a background over the fill. The next check
    // makes sure the canvas gets its solid brush back.
    EXPECT_EQ(text.Brush.Style, TBrushStyle::Clear);
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Solid);
}

TEST_F(TextfeldDraw, DurchsichtigLeavesOutFrameAndFill) {
    TTextfeld t("t", false, nullptr);
    AddLine(t, "Hallo");
    WriteBoolean(t, "durchsichtig", true);
    t.Draw(surface);
    EXPECT_EQ(CountOf("Rectangle"), 0);
    // Leaving out the frame must not move the text: it still starts one gap in from the top-left
    // corner (-10, 10).
    EXPECT_EQ(Texts(), std::vector<std::string>{At("Hallo", -6, 6)});
}

TEST_F(TextfeldDraw, InvisibleDrawsNothingWithoutLinesOnlyTheFrame) {
    TTextfeld t("t", false, nullptr);
    t.Draw(surface);
    EXPECT_EQ(CountOf("Rectangle"), 1);
    EXPECT_EQ(CountOf("TextOut"), 0);
    AddLine(t, "Hallo");
    WriteBoolean(t, "sichtbar", false);
    // The first drawing left its frame in the log, which has to go before the log can show that
    // the invisible box adds nothing.
    canvas.Calls.clear();
    t.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(TextfeldDraw, ATurnedFrameIsAPolygonAndTheTextStaysLevelInItsBox) {
    TTextfeld t("t", false, nullptr);
    AddLine(t, "Hallo");
    Call(t, "drehen", {30.0});
    t.Draw(surface);
    EXPECT_EQ(CountOf("Polygon"), 1);
    // The box around the turned frame (-13 .. 41, 20 .. -24) has the same middle as before.
    EXPECT_EQ(Texts(), std::vector<std::string>{At("Hallo", -6, 6)});
}

TEST_F(TextfeldDraw, LongLinesRunPastABoxThatIsNotFitted) {
    TTextfeld t("t", false, nullptr);
    WriteBoolean(t, "groesseAutomatischAnpassen", false);
    Write(t, "ausrichtungHorizontal", 1);
    AddLine(t, "eine sehr lange Zeile");
    // The line is neither cut nor wrapped at the box, which is only 20 wide. Vertically it is
    // centred: 10 - (20 - 16) / 2 = 8.
    t.Draw(surface);
    // 21 characters, 168 wide, from links + g on.
    EXPECT_EQ(Texts(), std::vector<std::string>{At("eine sehr lange Zeile", -6, 8)});
}

TEST_F(TextfeldDraw, TextBeyondThirtyTwoBitsFailsTheDrawing) {
    TTextfeld t("t", false, nullptr);
    WriteBoolean(t, "groesseAutomatischAnpassen", false);
    // Leaves out the frame, so the fault has to come from placing the text and not from drawing
    // the rectangle.
    WriteBoolean(t, "durchsichtig", true);
    Write(t, "ausrichtungHorizontal", 5);
    // Flush left, the text starts at links itself, and adding the origin's 224 to the largest
    // 32-bit value goes out of range.
    Write(t, "links", 2147483647);
    AddLine(t, "x");
    EXPECT_EQ(FaultOf([&] { t.Draw(surface); }), TFaultKind::RangeError);
}
