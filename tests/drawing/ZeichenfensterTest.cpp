// A drawing window of a run: the platform's window and the surface painting into it.
#include "TestFigures.h"
#include "base/UCriticalSections.h"
#include "drawing/UZeichenfenster.h"
#include "drawing/testing/UFakePlatform.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// The members build on each other in declaration order: the window is made from the platform, and
// fake is the window's own form seen as the fake type. They go in reverse order, so the window is
// destroyed while its platform still exists. A test that resets the window must not use fake or
// BoxCanvas() afterwards.
struct WindowFixture : ::testing::Test {
    TFakePlatform platform;
    std::unique_ptr<TFZeichnen> window = std::make_unique<TFZeichnen>(platform);
    TFakeZeichenfensterForm& fake = static_cast<TFakeZeichenfensterForm&>(window->Form());
    std::vector<std::string> log;

    TRecordingCanvas& BoxCanvas() { return fake.PaintBox().Canvas(); }
};

// Installs a kept picture for one test.
struct LastPictureInstalled {
    // What gets installed is a pointer to the member last, so the destructor has to put nullptr
    // back; otherwise the next test would find a picture that is already destroyed.
    explicit LastPictureInstalled(TPlatform& platform) : last(platform) { InstallLastPicture(&last); }
    ~LastPictureInstalled() { InstallLastPicture(nullptr); }
    TLastPicture last;
};

} // namespace

TEST_F(WindowFixture, OpensWithItsSurfaceSizedToThePaintBox) {
    EXPECT_EQ(platform.Forms, std::vector<TFakeZeichenfensterForm*>{&fake});
    EXPECT_EQ(window->Form().Left(), 1920 - 447);
    // The origin is the middle of the 447 by 384 paint box: half of 447 is 223.5 and gives 224,
    // half of 384 is 192.
    EXPECT_EQ(window->Surface().OriginX(), 224);
    EXPECT_EQ(window->Surface().OriginY(), 192);
    EXPECT_EQ(&window->Surface().PaintBox(), &window->PaintBox());
    EXPECT_TRUE(window->PaintingEnabled());
    EXPECT_EQ(window->WindowName(), "");
    EXPECT_FALSE(window->Form().Visible());
    window->Show();
    EXPECT_TRUE(window->Form().Visible());
}

TEST_F(WindowFixture, RepaintPaintsTheSurfaceOntoThePaintBoxWhilePaintingIsEnabled) {
    TSquareFigure figure("f", 16, Rgb(255, 0, 0), log);
    window->Surface().AddFigure(figure);
    window->Repaint();
    EXPECT_EQ(log, std::vector<std::string>{"draw f"});
    // One repaint draws the figure once and reaches the paint box as a single call covering its
    // whole area.
    ASSERT_EQ(BoxCanvas().Calls.size(), 1u);
    EXPECT_EQ(BoxCanvas().Calls[0].Args, (std::vector<std::int32_t>{0, 0, 447, 384}));
    EXPECT_EQ(fake.PaintBox().Picture().Pixel(0, 0), Rgb(255, 0, 0));

    // With painting off, neither the window's own Repaint nor an invalidated form may draw, so
    // both counts stay at one.
    window->SetPaintingEnabled(false);
    window->Repaint();
    fake.Invalidate();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(BoxCanvas().Calls.size(), 1u);
}

TEST_F(WindowFixture, AResizedWindowMovesTheOriginAndTheCaptionFollows) {
    window->Form().SetBounds(0, 0, 200, 100);
    EXPECT_EQ(window->Surface().OriginX(), 100);
    EXPECT_EQ(window->Surface().OriginY(), 50);
    window->SetWindowName("Bild");
    // The caption counts from the origin with y pointing up: (100, 50) is the origin itself, and
    // (0, 0) gives x = 0 - 100 and y = 50 - 0.
    window->Form().PbMouseMove(100, 50);
    EXPECT_EQ(window->Form().Caption(), "Bild x:0 y:0");
    window->Form().PbMouseMove(0, 0);
    EXPECT_EQ(window->Form().Caption(), "Bild x:-100 y:50");
}

TEST_F(WindowFixture, ClosingKeepsThePictureWithItsOriginAndHides) {
    LastPictureInstalled installed(platform);
    int kept = 0;
    installed.last.Kept = [&] { ++kept; };
    window->Surface().Background = Rgb(1, 2, 3);
    window->Show();
    // The repaint fills the surface with the background, the colour later looked for at pixel (10,
    // 10).
    window->Repaint();
    window->Close();
    EXPECT_FALSE(window->Form().Visible());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(installed.last.Picture().Width(), 447);
    EXPECT_EQ(installed.last.Picture().Height(), 384);
    EXPECT_EQ(installed.last.Picture().Pixel(10, 10), Rgb(1, 2, 3));
    EXPECT_EQ(installed.last.SavedOriginX(), 224);
    EXPECT_EQ(installed.last.SavedOriginY(), 192);
}

TEST_F(WindowFixture, ClosingWithoutAKeptPictureOnlyHides) {
    window->Show();
    window->Close();
    EXPECT_FALSE(window->Form().Visible());
    EXPECT_EQ(InstalledLastPicture(), nullptr);
}

TEST_F(WindowFixture, KopierenPutsTheRecordedPictureOnTheClipboard) {
    window->Form().KopierenDrucken1Click();
    ASSERT_EQ(platform.Clipboard.size(), 1u);
    EXPECT_EQ(platform.Clipboard[0].Width, 447);
    // rfind with position 0 can match at the start alone, so this tests a prefix. The recorded
    // rectangle reaches one past the 447 by 384 picture on both axes.
    EXPECT_EQ(platform.Clipboard[0].Data.rfind("Rectangle(0,0,448,385)", 0), 0u);
    // The picture is recorded for the clipboard without painting the window.
    EXPECT_TRUE(BoxCanvas().Calls.empty());
}

TEST_F(WindowFixture, DestroyingTheWindowLetsGoOfItsFiguresUnderObjectsLock) {
    TSquareFigure figure("f", 16, Rgb(255, 0, 0), log);
    window->Surface().AddFigure(figure);
    // Another thread holds ObjectsLock for a moment; the destruction waits for it.
    std::atomic<bool> released = false;
    std::atomic<bool> held = false;
    std::thread holder([&] {
        TLock lock(ObjectsLock());
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    // Waiting for held makes sure that the lock is taken before the destruction begins.
    while (!held)
        std::this_thread::yield();
    window.reset();
    // This has to be checked before the join, after which released would be true in any case. The
    // holder sets it while still holding the lock.
    EXPECT_TRUE(released);
    holder.join();
    EXPECT_TRUE(figure.Surfaces().empty());
    EXPECT_TRUE(platform.Forms.empty());
}
