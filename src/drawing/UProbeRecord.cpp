/*
 * Stores sensor readings per surface as one run of bytes, cut up by end offsets, and gives them
 * back when the same run is built again. BeginBuild must come before the surfaces attach, since it
 * restarts their numbering. During a build each refresh either takes its bytes through Recorded or
 * hands computed ones to Store. When a replay contradicts the stored geometry or turtle count, the
 * whole record is given up for the rest of that build.
 */
#include "drawing/UProbeRecord.h"

#include <algorithm>

namespace qor {

void TProbeRecord::BeginBuild(const TScreenMetrics& metrics) {
    if (metrics_ && *metrics_ != metrics) Drop();
    metrics_ = metrics;
    attached_ = 0;
    // A record that filled up stays as it is; a dropped one records anew.
    if (surfaces_.empty()) recording_ = true;
}

// Leaves attached_ alone, so a drop in mid-build does not hand out a number that an existing
// surface already uses.
void TProbeRecord::Drop() {
    surfaces_.clear();
    metrics_.reset();
    bytes_ = 0;
    taken_ = 0;
    recording_ = true;
}

void TProbeRecord::Abandon() {
    const std::optional<TScreenMetrics> metrics = metrics_;
    Drop();
    metrics_ = metrics;
    recording_ = false;
}

// Entries mark only changes: with entries at 0 and 5, index 4 yields the first and index 5 the
// second. The index must belong to a recorded refresh; the first of these always has an entry at
// 0, so prev stays in range.
const TProbeGeometry& TProbeRecord::GeometryAt(const TSurface& surface, std::size_t index) {
    const auto after =
        std::upper_bound(surface.Geometries.begin(), surface.Geometries.end(), index,
                         [](std::size_t i, const TGeometryFrom& from) { return i < from.Index; });
    return std::prev(after)->Geometry;
}

std::size_t TProbeRecord::RecordedRefreshes() const {
    std::size_t count = 0;
    for (const TSurface& surface : surfaces_)
        count += surface.Ends.size();
    return count;
}

std::size_t TProbeRecord::AttachSurface() {
    return attached_++;
}

void TProbeRecord::SurfaceResized() {
    if (!inStatement_) Abandon();
}

std::optional<std::span<const std::uint8_t>> TProbeRecord::Recorded(std::size_t surface,
                                                                    std::uint64_t ordinal,
                                                                    const TProbeGeometry& geometry,
                                                                    std::size_t turtles) {
    if (!replaying_ || surface >= surfaces_.size()) return std::nullopt;
    const TSurface& record = surfaces_[surface];
    // The test against First must come before the subtraction, which is unsigned and would wrap
    // round.
    if (record.Ends.empty() || ordinal < record.First || ordinal - record.First >= record.Ends.size())
        return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(ordinal - record.First);
    const std::size_t begin = index == 0 ? 0 : record.Ends[index - 1];
    const std::size_t end = record.Ends[index];
    if (GeometryAt(record, index) != geometry || end - begin != turtles) {
        // The replay is not the run that was recorded; none of the rest can be trusted.
        Abandon();
        return std::nullopt;
    }
    ++taken_;
    // The span points into Readings, so it must be used before the next Store or drop.
    return std::span<const std::uint8_t>(record.Readings.data() + begin, end - begin);
}

void TProbeRecord::Store(std::size_t surface, std::uint64_t ordinal, const TProbeGeometry& geometry,
                         std::span<const std::uint8_t> readings) {
    if (!recording_) return;
    if (surface >= surfaces_.size()) {
        // A surface without turtles so far has nothing to record.
        if (readings.empty()) return;
        surfaces_.resize(surface + 1);
    }
    TSurface& record = surfaces_[surface];
    if (record.Ends.empty()) {
        if (readings.empty()) return;
        record.First = ordinal;
    }
    if (ordinal < record.First) return;
    const std::size_t index = static_cast<std::size_t>(ordinal - record.First);
    if (index > record.Ends.size()) return; // a refresh before it went unrecorded
    if (index < record.Ends.size() && GeometryAt(record, index) != geometry) {
        Abandon();
        return;
    }
    if (index < record.Ends.size()) {
        // Recorded before, by the build that this one replays: the same, or the record is wrong
        // from here on.
        const std::size_t begin = index == 0 ? 0 : record.Ends[index - 1];
        const std::size_t end = record.Ends[index];
        if (std::equal(readings.begin(), readings.end(),
                       record.Readings.begin() + static_cast<std::ptrdiff_t>(begin),
                       record.Readings.begin() + static_cast<std::ptrdiff_t>(end)))
            return;
        // Everything from this refresh on is cut off. With Ends {3, 6, 9} and a difference at
        // index 1, 6 readings and two 4-byte ends go, 14 bytes in all.
        bytes_ -= (record.Readings.size() - begin) + (record.Ends.size() - index) * sizeof(std::uint32_t);
        record.Readings.resize(begin);
        record.Ends.resize(index);
        // Afterwards the last entry left is the geometry of the refresh before, which the
        // comparison below relies on.
        std::erase_if(record.Geometries, [&](const TGeometryFrom& from) { return from.Index >= index; });
    }
    const std::size_t cost = readings.size() + sizeof(std::uint32_t);
    if (bytes_ + cost > limit_) {
        // Later refreshes are refused even if they are small enough, so the stored ordinals stay
        // without gaps.
        recording_ = false;
        return;
    }
    if (record.Geometries.empty() || record.Geometries.back().Geometry != geometry)
        record.Geometries.push_back({index, geometry});
    record.Readings.insert(record.Readings.end(), readings.begin(), readings.end());
    record.Ends.push_back(static_cast<std::uint32_t>(record.Readings.size()));
    bytes_ += cost;
}

} // namespace qor
