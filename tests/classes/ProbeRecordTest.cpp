// The sensor readings a run records and a replay of it takes: the same readings as probing again,
// and none taken where the replay could differ from the recorded run.
#include "ClassTestSupport.h"
#include "classes/URechteck.h"
#include "classes/UTurtle.h"
#include "drawing/UProbeRecord.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

const TScreenMetrics kScreen = SingleScreen(1920, 1080);

// A turtle walking right, a filled rectangle coming the other way: the sensors read nothing, then
// the rectangle, then nothing again. Refreshed after every step, as a run refreshes after every
// statement; before, something may happen to the window at a step.
struct TWalk : TFakeSurface {
    explicit TWalk(TProbeRecord* record) {
        // A small window keeps the test fast.
        form->SetBounds(form->Left(), form->Top(), 120, 80);
        surface.Resize();
        if (record) surface.UseProbeRecord(*record);
        Write(r, "links", 20);
        Write(r, "rechts", 30);
        surface.AddFigure(r);
        surface.AddFigure(t);
    }
    std::vector<std::uint8_t> Walk(int steps, const std::function<void(TWalk&, int)>& at = {}) {
        std::vector<std::uint8_t> readings;
        for (int step = 0; step < steps; ++step) {
            if (at) at(*this, step);
            Call(t, "vor", {1.0});
            Call(r, "verschieben", {-1, 0});
            surface.Refresh();
            readings.push_back(static_cast<std::uint8_t>(t.OnPoint() | t.AheadPoint() << 1));
        }
        return readings;
    }
    TRechteck r{"r", false, nullptr};
    TTurtle t{"t", false, nullptr};
};

std::vector<std::uint8_t> Probed(int steps, const std::function<void(TWalk&, int)>& at = {}) {
    TWalk walk(nullptr);
    return walk.Walk(steps, at);
}

TEST(ProbeRecord, AReplayTakesTheRecordedReadingsWhichAreThoseProbingGives) {
    const std::vector<std::uint8_t> probed = Probed(40);
    ASSERT_NE(std::count(probed.begin(), probed.end(), 0), 0);
    ASSERT_NE(std::count(probed.begin(), probed.end(), 3), 0) << "the fixture must see the rectangle";
    TProbeRecord record;
    record.BeginBuild(kScreen);
    EXPECT_EQ(TWalk(&record).Walk(40), probed);
    EXPECT_EQ(record.Taken(), 0) << "a run records, it does not replay";
    EXPECT_EQ(record.RecordedRefreshes(), 40u);

    record.BeginBuild(kScreen);
    record.SetReplaying(true);
    EXPECT_EQ(TWalk(&record).Walk(40), probed);
    EXPECT_EQ(record.Taken(), 40);

    // Past the recorded refreshes the replay probes and records.
    record.BeginBuild(kScreen);
    EXPECT_EQ(TWalk(&record).Walk(60), Probed(60));
    EXPECT_EQ(record.Taken(), 80);
    EXPECT_EQ(record.RecordedRefreshes(), 60u);
}

TEST(ProbeRecord, NoReadingIsTakenWhereTheReplayCouldDiffer) {
    const auto resize = [](TWalk& walk, int width) {
        walk.form->SetBounds(walk.form->Left(), walk.form->Top(), width, walk.form->Height());
        walk.surface.Resize();
    };
    const auto at = [](int when, std::function<void(TWalk&)> what) {
        return [when, what](TWalk& walk, int step) {
            if (step == when) what(walk);
        };
    };
    const auto wider = [&](TWalk& walk) { resize(walk, 160); };
    const struct {
        const char* What;
        std::function<void(TWalk&, int)> InRun;    // at each step of the recorded run
        std::function<void(TWalk&, int)> InReplay; // at each step of the replay
        bool InStatement = false;                  // what happens there, a statement does
        TScreenMetrics ReplayScreen = kScreen;
        bool Kept = false; // the readings recorded are good for the replay
        std::size_t Limit = TProbeRecord::kDefaultLimit;
    } cases[] = {
        {"the window resized by hand during the run", at(15, wider), {}},
        {"the window resized by hand before the replay", {}, at(0, wider)},
        {"the window of another size in the replay", {}, at(0, wider), true},
        {"another screen at the replay", {}, {}, false, SingleScreen(1280, 1024)},
        {"another turtle in the replay",
         {},
         at(10,
            [](TWalk& w) {
                static TTurtle other("other", false, nullptr);
                w.surface.AddFigure(other);
            })},
        {"the window resized by a statement, in the run and the replay alike", at(15, wider), at(15, wider),
         true, kScreen, true},
        {"a record that filled up", {}, {}, false, kScreen, true, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TProbeRecord record(c.Limit);
        record.SetInStatement(c.InStatement);
        record.BeginBuild(kScreen);
        TWalk(&record).Walk(40, c.InRun);
        record.BeginBuild(c.ReplayScreen);
        record.SetReplaying(true);
        EXPECT_EQ(TWalk(&record).Walk(40, c.InReplay), Probed(40, c.InReplay));
        if (c.Kept) {
            EXPECT_GT(record.Taken(), 0);
            EXPECT_EQ(record.Taken(), static_cast<std::int64_t>(record.RecordedRefreshes()));
        } else {
            EXPECT_LT(record.Taken(), 40);
        }
        if (c.Limit < TProbeRecord::kDefaultLimit) {
            EXPECT_LT(record.RecordedRefreshes(), 40u);
        }
    }
}

} // namespace
