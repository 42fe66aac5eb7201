#pragma once
// The turtles' sensor readings of a run, written down per drawing surface and refresh, so that a
// rebuild of the same run (a step back replays every statement before the one it goes back to)
// takes them instead of drawing the figures again for every refresh.
//
// Why the readings may be taken: a run is deterministic. Its state after the same statements is the
// same, and what a refresh probes is a pure function of that state and of the surface's geometry
// (paint box and back buffer size, origin). What could make a replay differ from the run it
// replays, and how the record stays out of the way then:
// - the "zufall" generator: the run control replays with the run's start state; another seed drops
//   the record (the run control's business);
// - the screen's metrics, which clamp the windows' places and sizes: compared at every build of the
//   run, another screen drops the record;
// - a surface's geometry changed from outside a statement (the pupil resized the window, a window
//   manager changed it, the step back put the old window size back): drops the record. A statement
//   that resizes a window is replayed like any other; the geometry of every refresh is recorded
//   and compared on every use, so that a mismatch can never hand out a reading;
// - text sizes come from the platform's fonts, which do not change while the program runs;
// - no figure draws a file's picture, so no file is read while refreshing;
// - paints between the run's ticks (a tick's picture, a paint event) probe again, but they probe the
//   same state the last refresh probed, and the replay does without them whether it takes the
//   readings or computes them: the record changes nothing there.
// A reading is used only for the same surface (surfaces are numbered in the order a build of the
// run makes them), the same refresh ordinal (the surface's refreshes counted from its start, so
// breakpoints toggled since do not shift it), the same number of turtles and the same geometry.
// A refresh that fails records nothing; the replay computes it again and fails the same way.
//
// Threads: main thread only, like the run control that owns the record.

#include "drawing/UScreenMetrics.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qor {

// What a surface's probes depend on besides the run's state.
struct TProbeGeometry {
    std::int32_t BoxWidth = 0;
    std::int32_t BoxHeight = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    friend bool operator==(const TProbeGeometry&, const TProbeGeometry&) = default;
};

class TProbeRecord {
public:
    // Beyond this many bytes nothing more is recorded; the replay computes the rest.
    static constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;

    explicit TProbeRecord(std::size_t limitBytes = kDefaultLimit) : limit_(limitBytes) {}
    TProbeRecord(const TProbeRecord&) = delete;
    TProbeRecord& operator=(const TProbeRecord&) = delete;

    // --- for the run control ---
    // A build of the run begins (a new run or a rebuild): surfaces made from now on are numbered
    // from 0. A record made under other screen metrics is dropped.
    void BeginBuild(const TScreenMetrics& metrics);
    // Forgets every reading; the next build records anew.
    void Drop();
    // While set, refreshes take the recorded readings; otherwise they compute and record.
    void SetReplaying(bool replaying) { replaying_ = replaying; }
    bool Replaying() const { return replaying_; }
    // While set, the run's statements execute: a surface resized now is resized by the program.
    void SetInStatement(bool inStatement) { inStatement_ = inStatement; }
    // Readings taken from the record and refreshes recorded, since the record was made; for tests
    // and the benchmark's report.
    std::int64_t Taken() const { return taken_; }
    std::size_t RecordedRefreshes() const;
    bool Empty() const { return surfaces_.empty(); }

    // --- for the surfaces ---
    // The number of a surface made now, in the order of this build.
    std::size_t AttachSurface();
    // The surface's geometry changed; from outside a statement that drops the record.
    void SurfaceResized();
    // The readings of refresh ordinal of the surface, one byte per turtle, when they may be taken.
    std::optional<std::span<const std::uint8_t>>
    Recorded(std::size_t surface, std::uint64_t ordinal, const TProbeGeometry& geometry, std::size_t turtles);
    // The readings a refresh computed.
    void Store(std::size_t surface, std::uint64_t ordinal, const TProbeGeometry& geometry,
               std::span<const std::uint8_t> readings);

private:
    struct TGeometryFrom {
        std::size_t Index; // of the first refresh with this geometry
        TProbeGeometry Geometry;
    };
    struct TSurface {
        // In the order of the refreshes; a statement that resizes the window adds one.
        std::vector<TGeometryFrom> Geometries;
        // The ordinal of the first refresh recorded: the first with turtles on the surface.
        std::uint64_t First = 0;
        std::vector<std::uint8_t> Readings;
        // Where the readings of refresh First + i end; they start where those of the one before end.
        std::vector<std::uint32_t> Ends;
    };
    // Drops, and records nothing more in this build.
    void Abandon();
    static const TProbeGeometry& GeometryAt(const TSurface& surface, std::size_t index);

    std::size_t limit_;
    std::vector<TSurface> surfaces_;
    std::optional<TScreenMetrics> metrics_;
    std::size_t attached_ = 0;
    std::size_t bytes_ = 0;
    bool recording_ = true;
    bool replaying_ = false;
    bool inStatement_ = false;
    std::int64_t taken_ = 0;
};

} // namespace qor
