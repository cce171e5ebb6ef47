#pragma once
// The entries of a region (faces or cells of the grid). A board of a million cells has
// millions of them, held through the solve and its results, so each is kept in eight
// bytes (i, j and k in 20 bits each, D in four) as long as every entry of the region fits
// there; a region with one entry beyond that keeps all of its entries as four ints.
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
  std::size_t size() const { return wide_ ? wide_entries_.size() : packed_.size(); }
  bool empty() const { return size() == 0; }
  RegionEntry operator[](std::size_t at) const { return wide_ ? wide_entries_[at] : Unpack(packed_[at]); }
  // The entries as a plain list.
  std::vector<RegionEntry> List() const { return {begin(), end()}; }
  void reserve(std::size_t count);
  void shrink_to_fit();
  // Drops every entry and gives the memory back.
  void Release();
  std::size_t Bytes() const {
    return packed_.capacity() * sizeof(std::uint64_t) + wide_entries_.capacity() * sizeof(RegionEntry);
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RegionEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = RegionEntry;
    const_iterator(const RegionEntries& entries, std::size_t at) : entries_(&entries), at_(at) {}
    RegionEntry operator*() const { return (*entries_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const RegionEntries* entries_;
    std::size_t at_;
  };
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, size()}; }

 private:
  static bool Fits(const RegionEntry& entry);
  static std::uint64_t Pack(const RegionEntry& entry);
  static RegionEntry Unpack(std::uint64_t packed);

  bool wide_ = false;
  std::vector<std::uint64_t> packed_;
  std::vector<RegionEntry> wide_entries_;
};
