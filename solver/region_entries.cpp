/*
 * Builds a region's entry list in packed form: one 64-bit word per start, plus a run record where
 * neighbours follow it. push_back compares each entry with the last one and opens a run, lengthens
 * it or adds a start. Runs are kept in the order of their starts, and only a run on the newest
 * start can still grow. The first entry that does not fit moves the whole list to the wide form,
 * which stays until Release.
 */
#include "solver/region_entries.h"

#include <algorithm>
#include <limits>

namespace {
// The largest value the 30-bit count of a Run can hold.
constexpr std::uint32_t kMaxRunCount = (std::uint32_t{1} << 30) - 1;
}  // namespace

// Indexes may be 0 to 1048575 and D -8 to 7. Negative indexes are refused before the cast, which
// would make them huge.
bool RegionEntries::Fits(const RegionEntry& entry) {
  for (int axis = 0; axis < 3; ++axis)
    if (entry[axis] < 0 || static_cast<std::uint64_t>(entry[axis]) > kIndexMask) return false;
  return entry[3] >= -kDirectionBias && entry[3] < kDirectionBias;
}

// Needs an entry that Fits, otherwise its bits would spill into the neighbouring field. For D = -3
// the top four bits hold 5.
std::uint64_t RegionEntries::Pack(const RegionEntry& entry) {
  return static_cast<std::uint64_t>(entry[0]) | static_cast<std::uint64_t>(entry[1]) << kIndexBits |
         static_cast<std::uint64_t>(entry[2]) << (2 * kIndexBits) |
         static_cast<std::uint64_t>(entry[3] + kDirectionBias) << (3 * kIndexBits);
}

// Exactly one index may differ, and by +1: (4, 2, 1, 1) after (3, 2, 1, 1) gives axis 0. A
// repeated entry gives -1.
int RegionEntries::NextAlong(const RegionEntry& last, const RegionEntry& entry) {
  if (entry[3] != last[3]) return -1;
  int along = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (entry[axis] == last[axis]) continue;
    if (along >= 0 || entry[axis] != last[axis] + 1) return -1;
    along = axis;
  }
  return along;
}

// Needs at least one start. A run of 4 along i from i = 3 ends at i = 6.
RegionEntry RegionEntries::LastEntry() const {
  RegionEntry last = Unpack(starts_.back());
  if (!runs_.empty() && runs_.back().start == starts_.size() - 1)
    last[runs_.back().axis] += static_cast<std::int32_t>(runs_.back().count) - 1;
  return last;
}

void RegionEntries::push_back(const RegionEntry& entry) {
  if (!wide_ && !Fits(entry)) {
    // The list is copied out before Release empties it; Release also resets size_ and wide_, so
    // both are set again afterwards.
    std::vector<RegionEntry> all = List();
    all.reserve(all.size() + 1);
    Release();
    wide_entries_ = std::move(all);
    size_ = wide_entries_.size();
    wide_ = true;
  }
  ++size_;
  if (wide_) {
    wide_entries_.push_back(entry);
    return;
  }
  // Run::start has 32 bits; starts beyond its range get no runs.
  const bool runs_on = !starts_.empty() && starts_.size() - 1 <= std::numeric_limits<std::uint32_t>::max();
  if (runs_on) {
    const int axis = NextAlong(LastEntry(), entry);
    const std::uint32_t start = static_cast<std::uint32_t>(starts_.size() - 1);
    const bool open = !runs_.empty() && runs_.back().start == start;
    if (axis >= 0 && !open) {
      runs_.push_back(Run{start, 2, static_cast<std::uint32_t>(axis)});
      return;
    }
    // With axis >= 0 the run is open here, as the case without one has returned above.
    if (axis >= 0 && static_cast<int>(runs_.back().axis) == axis && runs_.back().count < kMaxRunCount) {
      ++runs_.back().count;
      return;
    }
  }
  starts_.push_back(Pack(entry));
}

void RegionEntries::PushRun(RegionEntry first, int axis, std::size_t count) {
  while (count > 0) {
    push_back(first);
    ++first[axis];
    --count;
    // Five entries pushed into an empty region: the first becomes a start, the second opens a run
    // of 2, and the remaining 3 are added in one step below.
    if (count == 0 || wide_ || runs_.empty() || runs_.back().start != starts_.size() - 1 ||
        static_cast<int>(runs_.back().axis) != axis)
      continue;
    // The open run goes on along the axis: push_back would lengthen it by each entry that
    // fits, up to the run's limit.
    RegionEntry last = first;
    const std::size_t more = std::min<std::size_t>(count, kMaxRunCount - runs_.back().count);
    last[axis] += static_cast<std::int32_t>(more) - 1;
    // A remainder that would leave the packed range, or a full run, goes back to push_back one
    // entry at a time.
    if (more == 0 || !Fits(last)) continue;
    runs_.back().count += static_cast<std::uint32_t>(more);
    size_ += more;
    first[axis] += static_cast<std::int32_t>(more);
    count -= more;
  }
}

void RegionEntries::reserve(std::size_t count) {
  if (wide_) wide_entries_.reserve(count);
  else starts_.reserve(count);
}

void RegionEntries::shrink_to_fit() {
  starts_.shrink_to_fit();
  runs_.shrink_to_fit();
  wide_entries_.shrink_to_fit();
}

void RegionEntries::Release() {
  // Swapping with an empty vector frees the memory, which clear() would not.
  std::vector<std::uint64_t>().swap(starts_);
  std::vector<Run>().swap(runs_);
  std::vector<RegionEntry>().swap(wide_entries_);
  wide_ = false;
  size_ = 0;
}
