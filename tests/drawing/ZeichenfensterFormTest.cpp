// The drawing window's platform-independent rules, on the fake platform.
#include "base/UCriticalSections.h"
#include "base/UNumericFault.h"
#include "drawing/testing/UFakePlatform.h"

#include <gtest/gtest.h>
#include <thread>

using namespace qor;
using namespace qor::testing;

namespace {

// Plays the drawing surface: origin in the middle of the paint box, y upwards.
class SurfaceStub : public TZeichenfensterHandler {
public:
    // Registers itself with the form, so constructing a stub is enough to receive its callbacks.
    explicit SurfaceStub(TZeichenfensterForm& form) : form_(form) { form.SetHandler(this); }

    void PaintBoxPaint(TPaintBox& box) override {
        ++paints;
        // Whether another thread could take ObjectsLock while this paint runs.
        std::thread([this] {
            // Only a second thread can tell: trying a mutex its own thread already holds is
            // undefined for a plain one and succeeds for a recursive one. A lock gained here must
            // be released by this same thread, and the join makes the result ready before painting
            // goes on.
            lockFreeDuringPaint = ObjectsLock().try_lock();
            if (lockFreeDuringPaint) ObjectsLock().unlock();
        }).join();
        box.Canvas().Brush.Color = Rgb(1, 2, 3);
        box.Canvas().FillRect({0, 0, box.Width(), box.Height()});
    }
    void FormResize() override { ++resizes; }
    // Notes the visibility at the moment of the call, which lets a test tell whether closing hides
    // the window before or after it.
    void FormClose() override { visibleWhenClosed = form_.Visible(); }
    void CopyPicture() override { ++copies; }
    TPoint FromScreen(TPoint p) const override {
        return {p.X - form_.PaintBox().Width() / 2, form_.PaintBox().Height() / 2 - p.Y};
    }

    int paints = 0;
    int resizes = 0;
    int copies = 0;
    // Starts as true, the failing value, so a paint that never ran cannot pass for one that held
    // the lock.
    bool lockFreeDuringPaint = true;
    bool visibleWhenClosed = false;

private:
    TZeichenfensterForm& form_;
};

struct FormFixture : ::testing::Test {
    TFakePlatform platform;
    std::unique_ptr<TZeichenfensterForm> form = platform.CreateZeichenfensterForm();
    // The same window under its fake type, whose paint box gives access to the recorded calls and
    // pixels.
    TFakeZeichenfensterForm& fake = static_cast<TFakeZeichenfensterForm&>(*form);
};

} // namespace

TEST_F(FormFixture, StartsAtTheTopRightOfTheWorkArea) {
    EXPECT_EQ(form->Width(), 447);
    EXPECT_EQ(form->Height(), 384);
    EXPECT_EQ(form->Left(), 1920 - 447);
    EXPECT_EQ(form->Top(), 0);
    EXPECT_TRUE(form->PaintingEnabled);
    EXPECT_EQ(form->WindowName, "");
    EXPECT_TRUE(form->CoordinateDisplay());
    EXPECT_EQ(platform.Forms, std::vector<TFakeZeichenfensterForm*>{&fake});
}

TEST(ZeichenfensterForm, StartsAtTheRightEdgeOfAWorkAreaLeftOfATaskBar) {
    TFakePlatform platform;
    platform.Metrics = SingleScreen(1280, 1024);
    platform.Metrics.WorkArea = {0, 0, 1200, 1024};
    // The work area counts, not the screen: 1200 - 447 = 753 instead of 1280 - 447 = 833.
    EXPECT_EQ(platform.CreateZeichenfensterForm()->Left(), 1200 - 447);
}

TEST_F(FormFixture, CaptionShowsTheMousePositionInLanguageCoordinates) {
    SurfaceStub surface(*form);
    // A 200 by 100 paint box puts the stub's origin at (100, 50), so the mouse at (0, 100) reads x
    // = 0 - 100 and y = 50 - 100.
    form->SetBounds(form->Left(), form->Top(), 200, 100);
    form->WindowName = "Bild";
    form->PbMouseMove(100, 50);
    EXPECT_EQ(form->Caption(), "Bild x:0 y:0");
    form->PbMouseMove(0, 100);
    EXPECT_EQ(form->Caption(), "Bild x:-100 y:-50");
    EXPECT_EQ(form->MouseX, 0);
    EXPECT_EQ(form->MouseY, 100);
}

TEST_F(FormFixture, UncheckingTheCoordinateDisplayLeavesTheName) {
    SurfaceStub surface(*form);
    form->Koordinatenanzeige1Click();
    EXPECT_FALSE(form->CoordinateDisplay());
    EXPECT_EQ(form->Caption(), ""); // a name never set
    form->WindowName = "Fenster";
    form->PbMouseMove(3, 4);
    EXPECT_EQ(form->Caption(), "Fenster");
    form->Koordinatenanzeige1Click();
    // The click rebuilds the caption from the remembered mouse position (3, 4) without a new move:
    // 3 - 447 / 2 = 3 - 223 = -220 and 384 / 2 - 4 = 188.
    EXPECT_EQ(form->Caption(), "Fenster x:-220 y:188");
}

TEST_F(FormFixture, PaintRunsUnderObjectsLockOnlyWhilePaintingIsEnabled) {
    SurfaceStub surface(*form);
    form->PaintBox().Repaint();
    EXPECT_EQ(surface.paints, 1);
    EXPECT_FALSE(surface.lockFreeDuringPaint);
    // The last pixel of the 447 by 384 box, so the paint covered all of it.
    EXPECT_EQ(fake.PaintBox().Canvas().GetPixel(446, 383), Rgb(1, 2, 3));

    form->PaintingEnabled = false;
    // A black marker on the painted surface: it would be overwritten if the disabled window still
    // painted.
    fake.PaintBox().Canvas().SetPixel(0, 0, kBlack);
    form->Invalidate();
    EXPECT_EQ(surface.paints, 1);
    EXPECT_EQ(fake.PaintBox().Canvas().GetPixel(0, 0), kBlack);
}

TEST_F(FormFixture, AFaultWhilePaintingReachesTheCallerWithTheLockReleased) {
    struct FaultyPaint : SurfaceStub {
        using SurfaceStub::SurfaceStub;
        void PaintBoxPaint(TPaintBox&) override { throw TNumericFault(TFaultKind::RangeError); }
    } surface(*form);
    EXPECT_THROW(form->PaintBox().Repaint(), TNumericFault);
    bool free = false;
    // Asks from another thread for the same reason as the stub does; a lock left held by the fault
    // would give false.
    std::thread([&] {
        free = ObjectsLock().try_lock();
        if (free) ObjectsLock().unlock();
    }).join();
    EXPECT_TRUE(free);
}

TEST_F(FormFixture, PaintWithoutAHandlerDoesNothing) {
    form->PaintBox().Repaint();
    EXPECT_EQ(fake.PaintBox().Canvas().Calls.size(), 0u);
}

TEST_F(FormFixture, ANewSizeResizesThePaintBoxBeforeFormResize) {
    SurfaceStub surface(*form);
    form->SetWidth(300);
    EXPECT_EQ(surface.resizes, 1);
    EXPECT_EQ(form->PaintBox().Width(), 300);
    EXPECT_EQ(form->PaintBox().Height(), 384);
    form->SetLeft(5); // a move alone is no resize
    // Setting the height it already has is no resize either, so the count stays at 1.
    form->SetHeight(384);
    EXPECT_EQ(surface.resizes, 1);
    EXPECT_EQ(form->Left(), 5);
}

TEST_F(FormFixture, CloseKeepsThePictureThenHides) {
    SurfaceStub surface(*form);
    form->Show();
    form->Close();
    // The handler must still find the window visible; hiding comes after it.
    EXPECT_TRUE(surface.visibleWhenClosed);
    EXPECT_FALSE(form->Visible());
}

TEST_F(FormFixture, KopierenAsksForTheCopy) {
    SurfaceStub surface(*form);
    form->KopierenDrucken1Click();
    EXPECT_EQ(surface.copies, 1);
}

struct MoveCase {
    std::int32_t dx, dy;
    std::int32_t left, top; // after the move, from (1473, 0)
};

class MoveWindowByTable : public FormFixture, public ::testing::WithParamInterface<MoveCase> {};

// The two edges are judged separately, and a refused edge stays where it was instead of being
// clamped. The size is never touched.
TEST_P(MoveWindowByTable, MovesEachEdgeThatStaysOnTheDesktop) {
    form->MoveWindowBy(GetParam().dx, GetParam().dy);
    EXPECT_EQ(form->Left(), GetParam().left);
    EXPECT_EQ(form->Top(), GetParam().top);
    EXPECT_EQ(form->Width(), 447);
}

// The start is (1473, 0). A step of 437 reaches 1910, the last allowed left edge on 1920 pixels;
// 438 would give 1911 and is refused. With (-1474, 5) the left edge would be -1 and stays, while
// the top still moves to 5. Adding INT32_MAX must not wrap round into an allowed position.
INSTANTIATE_TEST_SUITE_P(Table, MoveWindowByTable,
                         ::testing::Values(MoveCase{-10000, 0, 1473, 0}, MoveCase{10, 10, 1483, 10},
                                           MoveCase{437, 1070, 1910, 1070}, MoveCase{438, 1071, 1473, 0},
                                           MoveCase{-1473, -1, 0, 0}, MoveCase{-1474, 5, 1473, 5},
                                           MoveCase{INT32_MAX, INT32_MIN, 1473, 0}));

TEST_F(FormFixture, MovingUsesTheWholeDesktop) {
    // Changed after the form was created, so the move has to ask for the current metrics. 1473 +
    // 2000 = 3473 lies beyond the primary screen but below 3840 - 10.
    platform.Metrics.Desktop = {0, 0, 3840, 1080};
    form->MoveWindowBy(2000, 0);
    EXPECT_EQ(form->Left(), 3473);
}
