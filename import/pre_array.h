#pragma once
// A growable, owning array of the import's tables. Elements stand at 1..Count();
// index 0 is never used and empty slots are allowed (every reader skips them).
// The capacity grows in steps so that large drawings reallocate rarely.
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class PreArray {
 public:
  // Indices above this are refused: numbers taken from a file (aperture D codes,
  // drill tools) must never ask for an array of gigabytes.
  static constexpr int kMaxIndex = 50'000'000;

  explicit PreArray(int step = 10) { Init(step); }

  // Empty array of `step` slots that grows by `step`; count 0.
  void Init(int step) {
    slots_.clear();
    growth_ = step > 0 ? step : 1;
    slots_.resize(static_cast<std::size_t>(growth_));
    count_ = 0;
  }

  // Stores `element` at `index`, growing the capacity by the growth step (or to the
  // next multiple of it that holds the index). False, and nothing stored, for an
  // index below 1 or above kMaxIndex.
  bool SetAt(int index, std::unique_ptr<T> element) {
    if (index < 1 || index > kMaxIndex) return false;
    if (index >= Capacity()) {
      int capacity = Capacity() + growth_;
      if (index >= capacity) capacity = growth_ * (index / growth_ + 1);
      slots_.resize(static_cast<std::size_t>(capacity));
    }
    slots_[static_cast<std::size_t>(index)] = std::move(element);
    if (index > count_) count_ = index;
    return true;
  }

  // Appends after the highest index in use; the element's new index, or 0 when the
  // array is full.
  int Append(std::unique_ptr<T> element) {
    const int index = count_ + 1;
    return SetAt(index, std::move(element)) ? index : 0;
  }

  // The element at `index`; null for an empty slot or an index outside 1..Count().
  T* At(int index) const {
    if (index < 1 || index > count_) return nullptr;
    return slots_[static_cast<std::size_t>(index)].get();
  }

  // Takes the element at `index` out, leaving its slot empty; null for an empty slot or
  // an index outside 1..Count().
  std::unique_ptr<T> Release(int index) {
    if (index < 1 || index > count_) return nullptr;
    return std::move(slots_[static_cast<std::size_t>(index)]);
  }

  // Deletes every element; the array is empty until Init is called again.
  void Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    growth_ = 0;
    count_ = -1;
  }

  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(slots_.size()); }
  int Growth() const { return growth_; }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  int growth_ = 0;
  int count_ = -1;
};
