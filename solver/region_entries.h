#pragma once
// The entries of a region (faces or cells of the grid). A board of a million cells has
// millions of them, held through the solve and its results, so they are kept compact:
// each entry in eight bytes (i, j and k in 20 bits each, D in four) as long as every
// entry of the region fits there, and entries that follow one another one cell apart
// along an axis (the cells of a part line by line, the faces of a board surface) as a run
// of the first entry and a count. A region with one entry beyond eight bytes keeps all
// of its entries as four ints.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

// An area entry is (i, j, k, D): the face on the low-index side of cell (i, j, k) along
// axis |D|. A volume entry is (i, j, k, 0).
using RegionEntry = std::array<std::int32_t, 4>;

class RegionEntries {
 public:
  void push_back(const RegionEntry& entry);
  // Appends count entries from first on, one apart along axis (0..2): the same as pushing
  // them one by one, but a run is lengthened in one step.
  void PushRun(RegionEntry first, int axis, std::size_t count);
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The entries as a plain list.
  std::vector<RegionEntry> List() const { return {begin(), end()}; }
  // Makes room for that many entries that follow no other one.
  void reserve(std::size_t count);
  void shrink_to_fit();
  // Drops every entry and gives the memory back.
  void Release();
  std::size_t Bytes() const {
    return starts_.capacity() * sizeof(std::uint64_t) + runs_.capacity() * sizeof(Run) +
           wide_entries_.capacity() * sizeof(RegionEntry);
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RegionEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = RegionEntry;
    const_iterator(const RegionEntries& entries, std::size_t at) : entries_(&entries), at_(at) {}
    // Defined here: every walk of a region's faces (the assembly, the heat balances, the
    // result files) takes millions of entries, and a call for each cost more than the
    // entry itself.
    RegionEntry operator*() const {
      if (entries_->wide_) return entries_->wide_entries_[at_];
      RegionEntry entry = Unpack(entries_->starts_[start_]);
      if (step_ > 0) entry[entries_->runs_[run_].axis] += static_cast<std::int32_t>(step_);
      return entry;
    }
    const_iterator& operator++() {
      ++at_;
      if (entries_->wide_) return *this;
      if (++step_ < entries_->RunCount(start_, run_)) return *this;
      if (run_ < entries_->runs_.size() && entries_->runs_[run_].start == start_) ++run_;
      ++start_;
      step_ = 0;
      return *this;
    }
    // Moves count entries ahead (not past the end), a run at a time.
    const_iterator& Skip(std::size_t count) {
      at_ += count;
      if (entries_->wide_) return *this;
      while (count > 0) {
        const std::size_t left = entries_->RunCount(start_, run_) - step_;
        if (count < left) {
          step_ += static_cast<std::uint32_t>(count);
          return *this;
        }
        count -= left;
        if (run_ < entries_->runs_.size() && entries_->runs_[run_].start == start_) ++run_;
        ++start_;
        step_ = 0;
      }
      return *this;
    }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const RegionEntries* entries_;
    std::size_t at_;          // entries before this one
    std::size_t start_ = 0;   // the run this entry belongs to (its first entry in starts_)
    std::size_t run_ = 0;     // the first of runs_ not before that start
    std::uint32_t step_ = 0;  // entries of the run before this one
  };
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, size_}; }

 private:
  // A run of more than one entry: its first entry is starts_[start]; the others follow it
  // one apart along the axis.
  struct Run {
    std::uint32_t start;
    std::uint32_t count : 30;
    std::uint32_t axis : 2;
  };
  static bool Fits(const RegionEntry& entry);
  static constexpr int kIndexBits = 20;
  static constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
  static constexpr int kDirectionBias = 8;  // D from -8 to 7 is kept as 0..15
  static std::uint64_t Pack(const RegionEntry& entry);
  static RegionEntry Unpack(std::uint64_t packed) {
    return {static_cast<std::int32_t>(packed & kIndexMask),
            static_cast<std::int32_t>(packed >> kIndexBits & kIndexMask),
            static_cast<std::int32_t>(packed >> (2 * kIndexBits) & kIndexMask),
            static_cast<std::int32_t>(packed >> (3 * kIndexBits)) - kDirectionBias};
  }
  // The count of entries of the run that starts at starts_[start], with run the first of
  // runs_ not before it.
  std::uint32_t RunCount(std::size_t start, std::size_t run) const {
    return run < runs_.size() && runs_[run].start == start ? runs_[run].count : 1;
  }
  // The axis along which entry follows last one apart, or -1.
  static int NextAlong(const RegionEntry& last, const RegionEntry& entry);
  RegionEntry LastEntry() const;

  bool wide_ = false;
  std::size_t size_ = 0;
  std::vector<std::uint64_t> starts_;
  std::vector<Run> runs_;
  std::vector<RegionEntry> wide_entries_;
};
