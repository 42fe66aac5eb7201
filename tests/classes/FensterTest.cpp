// The window object over the fake platform: its drawing window, position and clamping, caption,
// grid, colours, adding figures, copies and the end of a run.
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UFenster.h"
#include "classes/UFigur.h"
#include "classes/UKlassen.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// Declaration order matters: the platform has to be installed before the window is built, because
// the window opens its form in its constructor, and form and surface are bound through
// window.Form(). Both references belong to that open form, so a test must not use them once it has
// called CloseWindow.
struct WindowFixture : ::testing::Test {
    TFakePlatformInstalled platform;
    TFenster window{"f", false, nullptr};
    TFakeZeichenfensterForm& form = static_cast<TFakeZeichenfensterForm&>(window.Form()->Form());
    TDrawCanvas& surface = window.Form()->Surface();

    // Counts the calls recorded on the paint box's canvas. A repaint adds one, so a test can tell
    // a change that was merely stored (still 0) from one that was painted.
    std::size_t BoxCopies() const { return form.PaintBox().Canvas().Calls.size(); }
};

// One write and its outcome: value is what is written, reads is what the attribute holds
// afterwards. With breite 5 the attribute reads 10, so the clamped value is stored back and not
// just applied to the form.
struct PositionCase {
    std::string attribute;
    std::int32_t value;
    std::int32_t reads;
    TWindowBounds form; // outer bounds afterwards
};

class WindowPosition : public WindowFixture, public ::testing::WithParamInterface<PositionCase> {};

// Checks the three places a position lives in: the attribute, the form's outer bounds and the back
// buffer of the drawing surface.
TEST_P(WindowPosition, IsClampedToTheScreenAndApplied) {
    const PositionCase& c = GetParam();
    Write(window, c.attribute, c.value);
    EXPECT_EQ(Read(window, c.attribute), c.reads);
    EXPECT_EQ((TWindowBounds{form.Left(), form.Top(), form.Width(), form.Height()}), c.form);
    EXPECT_EQ(surface.BackBuffer().Width(), form.Width()); // the surface follows the paint box
}

// The untouched window is 447 by 384 at left 1920 - 447 = 1473, top 0. Sizes are held to at least
// 10, and positions stop 10 short of the far edge: links 5000 becomes 1920 - 10 = 1910. Each value
// is clamped on its own, so breite 1920 is accepted although the window still starts at 1473.
INSTANTIATE_TEST_SUITE_P(Writes, WindowPosition,
                         ::testing::Values(PositionCase{"breite", 5, 10, {1473, 0, 10, 384}},
                                           PositionCase{"breite", 100, 100, {1473, 0, 100, 384}},
                                           PositionCase{"breite", 5000, 1920, {1473, 0, 1920, 384}},
                                           PositionCase{"links", -5, 0, {0, 0, 447, 384}},
                                           PositionCase{"links", 5000, 1910, {1910, 0, 447, 384}},
                                           PositionCase{"oben", 2000, 1070, {1473, 1070, 447, 384}},
                                           PositionCase{Cp<"höhe">(), 0, 10, {1473, 0, 447, 10}},
                                           PositionCase{Cp<"höhe">(), 500, 500, {1473, 0, 447, 500}}));

} // namespace

TEST_F(WindowFixture, OpensAShownDrawingWindowAndShowsItInItsAttributes) {
    EXPECT_EQ(platform->Forms.size(), 1u);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(window.Form()->WindowObject, &window);
    EXPECT_TRUE(surface.GridVisible);
    EXPECT_EQ(surface.GridSpacing, 10);
    EXPECT_EQ(Read(window, "strichabstand"), 10);
    EXPECT_EQ(Attribute(window, "name").Value.AsString(), "Fenster");
    EXPECT_EQ(Read(window, "links"), 1920 - 447);
    EXPECT_EQ(Read(window, "oben"), 0);
    EXPECT_EQ(Read(window, "breite"), 447);
    EXPECT_EQ(Read(window, Cp<"höhe">()), 384);
    // Red sits in the lowest byte of a colour number: the start background 0x808081 splits into
    // 129, 128, 128, and the grid colour 0xC0C0C1 into 193, 192, 192.
    const auto& background = dynamic_cast<TFarbe&>(*Attribute(window, "hintergrundfarbe").Object());
    EXPECT_EQ((std::vector{background.Rot(), background.Gruen(), background.Blau()}),
              (std::vector{129, 128, 128}));
    const auto& grid = dynamic_cast<TFarbe&>(*Attribute(window, "gitterfarbe").Object());
    EXPECT_EQ((std::vector{grid.Rot(), grid.Gruen(), grid.Blau()}), (std::vector{193, 192, 192}));
    EXPECT_EQ(form.Caption(), "Zeichenfenster"); // the name reaches the caption only when written
    // The origin is the middle of the surface: 447 / 2 = 223.5 ends up as 224, and 384 / 2 is 192.
    EXPECT_EQ(surface.OriginX(), 224);
    EXPECT_EQ(surface.OriginY(), 192);
}

TEST_F(WindowFixture, MethodsAndAttributesInRegistrationOrder) {
    EXPECT_EQ(window.ClassId(), kIdFenster);
    EXPECT_FALSE(window.Drawable());
    const std::vector<std::string> attributes = {
        "strichabstand", "name", "links", "oben", "breite", Cp<"höhe">(), "hintergrundfarbe", "gitterfarbe"};
    EXPECT_EQ(Names(window.Attributes(), false), attributes);
    std::vector<std::string> methods = {"verschiebe", "zeichne", "gitterein", "gitteraus"};
    // The setters follow the window's four own methods, one for each attribute and in attribute
    // order, so a new attribute changes both lists.
    for (const std::string& a : attributes)
        methods.push_back(a + "Setzen");
    EXPECT_EQ(Names(window.Methods(), false), methods);
    const TParameter& figur = window.FindMethod("zeichne")->Parameters.at(0);
    EXPECT_EQ(figur.Name, "Figur");
    EXPECT_EQ(figur.ClassId, kIdFigur);
}

// Writing breite also corrects the stale links from -100 to 0, yet the form stays at 1473.
// Attribute and form may therefore disagree until links itself is written.
TEST_F(WindowFixture, APositionWriteClampsAllFourButAppliesOnlyTheWrittenOne) {
    Attribute(window, "links").Value.SetInteger(-100); // stored without a notice
    Write(window, "breite", 100);
    EXPECT_EQ(Read(window, "links"), 0);
    EXPECT_EQ(form.Left(), 1473);
    EXPECT_EQ(form.Width(), 100);
}

// A move by -10000 is dropped altogether: Left stays 1473 instead of stopping at the screen's
// edge. The accepted move changes the form alone, so the attributes still hold the position from
// before it.
TEST_F(WindowFixture, VerschiebeMovesTheWindowButNotItsAttributes) {
    Call(window, "verschiebe", {-10000, 0});
    EXPECT_EQ(form.Left(), 1473);
    Call(window, "verschiebe", {10, 10});
    EXPECT_EQ(form.Left(), 1483);
    EXPECT_EQ(form.Top(), 10);
    EXPECT_EQ(Read(window, "links"), 1473);
    EXPECT_EQ(Read(window, "oben"), 0);
}

TEST_F(WindowFixture, TheNameGoesIntoTheCaptionBeforeTheMousePosition) {
    WriteString(window, "name", "Bild");
    EXPECT_EQ(window.Form()->WindowName(), "Bild");
    // No mouse has moved yet, so the position shown is that of pixel (0, 0): x is 0 - 224 and y is
    // 192 - 0, as y counts upwards from the origin.
    EXPECT_EQ(form.Caption(), "Bild x:-224 y:192");
    form.PbMouseMove(224, 192);
    EXPECT_EQ(form.Caption(), "Bild x:0 y:0");
}

TEST_F(WindowFixture, GridSwitchAndSpacingShowAtTheNextRepaint) {
    Call(window, "gitteraus");
    EXPECT_FALSE(surface.GridVisible);
    // Neither the grid switch nor the spacing copies anything to the paint box; the surface just
    // holds the new values until something else repaints. Colours behave differently.
    EXPECT_EQ(BoxCopies(), 0u);
    Write(window, "strichabstand", 25);
    EXPECT_EQ(surface.GridSpacing, 25);
    EXPECT_EQ(BoxCopies(), 0u);
    Call(window, "gitterein");
    EXPECT_TRUE(surface.GridVisible);
}

TEST_F(WindowFixture, ColoursReachTheSurfaceAndRepaintAtOnce) {
    WriteColour(window, "hintergrundfarbe", 1, 2, 3);
    EXPECT_EQ(surface.Background, Rgb(1, 2, 3));
    // Writing the background must leave the grid colour at its start value.
    EXPECT_EQ(surface.GridColour, 0xC0C0C1u);
    EXPECT_EQ(form.InvalidateCount, 1);
    EXPECT_EQ(surface.BackgroundPixel(), Rgb(1, 2, 3));
    WriteColour(window, "gitterfarbe", 300, 0, -5); // the colour clamps itself
    EXPECT_EQ(surface.GridColour, Rgb(255, 0, 0));
    EXPECT_EQ(form.InvalidateCount, 2);
}

// The repaint does not depend on a figure having been added: a plain TFigur is turned away and a
// null figure is ignored, but both calls still copy the picture once.
TEST_F(WindowFixture, ZeichneOfAFigureThatIsNotDrawableAddsNothingButRepaints) {
    TFigur figure("f", false, nullptr);
    Call(window, "zeichne", {&figure});
    EXPECT_TRUE(surface.Figures().empty());
    EXPECT_EQ(BoxCopies(), 1u);
    window.AddToWindow(nullptr);
    EXPECT_EQ(BoxCopies(), 2u);
}

// A repaint asked for while painting is off is lost, not queued. Had switching it on again made up
// for it, the count at the end would be 2.
TEST_F(WindowFixture, PaintingDisabledLeavesThePaintBoxAlone) {
    window.Form()->SetPaintingEnabled(false);
    window.Repaint();
    EXPECT_EQ(BoxCopies(), 0u);
    window.Form()->SetPaintingEnabled(true);
    window.Repaint();
    EXPECT_EQ(BoxCopies(), 1u);
}

// The copy gets its own form, so a second one is registered with the platform. Of the state
// checked here, the grid switch reaches the new surface, while the written spacing of 7 is found
// in the attribute alone.
TEST_F(WindowFixture, CloneOpensANewWindowWithNameGridAndSpacing) {
    WriteString(window, "name", "Bild");
    Write(window, "strichabstand", 7);
    Call(window, "gitteraus");
    WriteColour(window, "hintergrundfarbe", 1, 2, 3);
    const auto copy = window.Clone("g", nullptr);
    auto& second = dynamic_cast<TFenster&>(*copy);
    ASSERT_NE(second.Form(), nullptr);
    EXPECT_EQ(platform->Forms.size(), 2u);
    EXPECT_EQ(Attribute(second, "name").Value.AsString(), "Bild");
    EXPECT_EQ(Read(second, "strichabstand"), 7);
    EXPECT_FALSE(second.Form()->Surface().GridVisible);
    // No attribute change ran: caption and surface keep their start values.
    EXPECT_EQ(second.Form()->WindowName(), "");
    EXPECT_EQ(second.Form()->Surface().GridSpacing, 10);
    EXPECT_EQ(second.Form()->Surface().Background, 0x808081u);
}

// New windows are not staggered: the second one covers the first at the same left and top.
TEST_F(WindowFixture, TwoWindowsOpenAtTheTopRightOfTheWorkArea) {
    TFenster second("g", false, nullptr);
    EXPECT_EQ(second.Form()->Form().Left(), form.Left());
    EXPECT_EQ(second.Form()->Form().Top(), 0);
}

TEST_F(WindowFixture, CloseWindowKeepsThePictureAndReleasesTheWindow) {
    TLastPicture last(*platform);
    // The picture store has to be registered before the window closes, as closing hands the
    // picture over, and unregistered before last goes out of scope, or the registered pointer
    // would outlive it.
    InstallLastPicture(&last);
    window.Repaint();
    window.CloseWindow();
    InstallLastPicture(nullptr);
    EXPECT_EQ(window.Form(), nullptr);
    EXPECT_TRUE(platform->Forms.empty());
    EXPECT_EQ(last.Picture().Width(), 447);
    EXPECT_EQ(last.SavedOriginX(), 224);
    // Without its window the object still answers everything.
    Write(window, "links", 5);
    WriteString(window, "name", "x");
    Call(window, "verschiebe", {1, 1});
    Call(window, "gitteraus");
    window.Repaint();
    window.CloseWindow();
}

TEST(Fenster, ThePrototypeHasNoWindowAndDoesNotFail) {
    TFakePlatformInstalled platform;
    const TKlassenFabrik factory;
    auto* prototype = dynamic_cast<TFenster*>(factory.FindPrototype("fenster"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Form(), nullptr);
    EXPECT_TRUE(platform->Forms.empty());
    for (const char* name : {"links", "oben", "breite"})
        EXPECT_EQ(Read(*prototype, name), 0) << name;
    EXPECT_EQ(ColourOf(dynamic_cast<TFarbe&>(*Attribute(*prototype, "hintergrundfarbe").Object())), kBlack);
    // With no form there is no clamping either: 5 stays 5, where an open window would read 10.
    Write(*prototype, "breite", 5);
    EXPECT_EQ(Read(*prototype, "breite"), 5);
    Call(*prototype, "gitterein");

    // A declared window is a copy of it with a window of its own.
    const auto declared = factory.CreateObject("Fenster", "f", nullptr);
    EXPECT_NE(dynamic_cast<TFenster&>(*declared).Form(), nullptr);
    EXPECT_EQ(platform->Forms.size(), 1u);
    EXPECT_EQ(Read(*declared, "breite"), 447);
}

TEST(Fenster, WithoutAPlatformThereIsNoWindow) {
    // Makes sure that no platform is left over from a test that ran earlier in the same process;
    // otherwise the window would open and the check below would fail for the wrong reason.
    ASSERT_FALSE(PlatformInstalled());
    TFenster window("f", false, nullptr);
    EXPECT_EQ(window.Form(), nullptr);
    Write(window, "links", 5);
    Call(window, "gitteraus");
}
