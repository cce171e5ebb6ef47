#include "solver/region_entries.h"

namespace {
constexpr int kIndexBits = 20;
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
constexpr int kDirectionBias = 8;  // D from -8 to 7 is kept as 0..15
}  // namespace

bool RegionEntries::Fits(const RegionEntry& entry) {
  for (int axis = 0; axis < 3; ++axis)
    if (entry[axis] < 0 || static_cast<std::uint64_t>(entry[axis]) > kIndexMask) return false;
  return entry[3] >= -kDirectionBias && entry[3] < kDirectionBias;
}

std::uint64_t RegionEntries::Pack(const RegionEntry& entry) {
  return static_cast<std::uint64_t>(entry[0]) | static_cast<std::uint64_t>(entry[1]) << kIndexBits |
         static_cast<std::uint64_t>(entry[2]) << (2 * kIndexBits) |
         static_cast<std::uint64_t>(entry[3] + kDirectionBias) << (3 * kIndexBits);
}

RegionEntry RegionEntries::Unpack(std::uint64_t packed) {
  return {static_cast<std::int32_t>(packed & kIndexMask), static_cast<std::int32_t>(packed >> kIndexBits & kIndexMask),
          static_cast<std::int32_t>(packed >> (2 * kIndexBits) & kIndexMask),
          static_cast<std::int32_t>(packed >> (3 * kIndexBits)) - kDirectionBias};
}

void RegionEntries::push_back(const RegionEntry& entry) {
  if (!wide_ && !Fits(entry)) {
    wide_entries_.reserve(packed_.size() + 1);
    for (std::uint64_t packed : packed_) wide_entries_.push_back(Unpack(packed));
    std::vector<std::uint64_t>().swap(packed_);
    wide_ = true;
  }
  if (wide_)
    wide_entries_.push_back(entry);
  else
    packed_.push_back(Pack(entry));
}

void RegionEntries::reserve(std::size_t count) {
  if (wide_)
    wide_entries_.reserve(count);
  else
    packed_.reserve(count);
}

void RegionEntries::shrink_to_fit() {
  packed_.shrink_to_fit();
  wide_entries_.shrink_to_fit();
}

void RegionEntries::Release() {
  std::vector<std::uint64_t>().swap(packed_);
  std::vector<RegionEntry>().swap(wide_entries_);
  wide_ = false;
}
