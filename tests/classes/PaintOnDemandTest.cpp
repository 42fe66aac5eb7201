// What Update draws when it brings the back buffer up to date: nothing for an unchanged picture,
// only the new segments and the head where only the turtle drawn last moved, the whole picture
// over the kept background layer where anything else changed. And what Refresh leaves alone. That
// the pixels equal a full paint's is the differential test's (tests/painting, fuzz/targets/paint).
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/URechteck.h"
#include "classes/UTurtle.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

std::size_t Count(const TRecordingCanvas& canvas, std::string_view op) {
    return static_cast<std::size_t>(
        std::count_if(canvas.Calls.begin(), canvas.Calls.end(), [&](const TCanvasCall& c) { return c.Op == op; }));
}

struct PaintOnDemandSurface : ::testing::Test, TFakeSurface {
    PaintOnDemandSurface() {
        for (int i = 0; i < 1000; ++i) {
            Call(top, "vor", {2.0});
            Call(top, "linksdrehen", {7.0});
        }
        Call(other, "vor", {30.0});
        surface.AddFigure(r);
        surface.AddFigure(top);
        surface.AddFigure(other);
        surface.Update();
        canvas.Calls.clear();
    }
    TRechteck r{"r", false, nullptr};
    TTurtle top{"top", false, nullptr}; // added first: drawn last
    TTurtle other{"other", false, nullptr};
};

TEST_F(PaintOnDemandSurface, AnUnchangedPictureDrawsNothing) {
    surface.Refresh();
    EXPECT_TRUE(surface.PictureChanged());
    surface.Update();
    EXPECT_FALSE(surface.PictureChanged());
    // The old head's place restored from the trails, the same head again.
    EXPECT_EQ(Count(canvas, "DrawPart"), 1u);
    EXPECT_EQ(Count(canvas, "Line"), 3u);
    EXPECT_EQ(Count(canvas, "Draw"), 0u);
}

TEST_F(PaintOnDemandSurface, ALongTrailThatGrowsDrawsOnlyItsNewSegments) {
    Call(top, "vor", {5.0});
    Call(top, "linksdrehen", {30.0});
    Call(top, "vor", {5.0});
    surface.Update();
    ASSERT_FALSE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Calls.front().Op, "DrawPart");
    EXPECT_EQ(Count(canvas, "Line"), 2u + 3u); // two segments, the head's three sides
    EXPECT_EQ(Count(canvas, "SetPixel"), 1u);
}

TEST_F(PaintOnDemandSurface, AnythingElseThatChangedDrawsTheWholePicture) {
    const struct {
        const char* what;
        std::function<void(PaintOnDemandSurface&)> change;
    } cases[] = {
        {"a figure under the trail", [](auto& s) { Call(s.r, "verschieben", {5, 0}); }},
        {"the grid", [](auto& s) { s.surface.GridVisible = !s.surface.GridVisible; }},
        {"the background", [](auto& s) { s.surface.Background = kWhite; }},
        {"a turtle drawn earlier", [](auto& s) { Call(s.other, "vor", {1.0}); }},
        {"the trail cleared", [](auto& s) { Call(s.top, Utf8ToCp1252("allesLöschen")); }},
        {"the trail moved", [](auto& s) { Call(s.top, "verschieben", {1, 1}); }},
        {"the trail turned", [](auto& s) { Call(s.top, "drehen", {10.0}); }},
        {"the turtle hidden", [](auto& s) { WriteBoolean(s.top, "sichtbar", false); }},
    };
    for (const auto& c : cases) {
        c.change(*this);
        canvas.Calls.clear();
        surface.Update();
        ASSERT_FALSE(canvas.Calls.empty()) << c.what;
        EXPECT_EQ(canvas.Calls.front().Op, "Draw") << c.what; // the composed layers, copied whole
        EXPECT_EQ(Count(canvas, "DrawPart"), 0u) << c.what;
        // Whatever was drawn, the background was not: it lies in its own layer.
        EXPECT_EQ(Count(canvas, "Rectangle"), 0u) << c.what;
    }
}

TEST_F(PaintOnDemandSurface, RefreshDrawsNothingAndFailsWherePaintFails) {
    Call(top, "stiftAuf");
    Call(top, "vor", {3e9});
    EXPECT_EQ(FaultOf([&] { surface.Refresh(); }), TFaultKind::RangeError);
    EXPECT_TRUE(surface.RefreshFailed());
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_TRUE(static_cast<TRecordingCanvas&>(form->PaintBox().Canvas()).Calls.empty());
    EXPECT_EQ(FaultOf([&] { surface.Paint(); }), TFaultKind::RangeError);
}

TEST(TurtleTrail, StorageAtLeastDoublesSoThatALongWalkCopiesLittle) {
    TTurtle t("t", false, nullptr);
    std::size_t reallocations = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::size_t before = t.Trail().capacity();
        Call(t, "vor", {1.0});
        reallocations += t.Trail().capacity() != before;
    }
    // Growing by 30 segments would take over 3,000.
    EXPECT_LE(reallocations, 20u);
    EXPECT_EQ(t.TrailCapacity(), 10 + 30 * ((100000 - 10 + 29) / 30));
}

} // namespace
