#include "solver/part_cells.h"

#include <algorithm>
#include <array>

#include "solver/context.h"

namespace {

// A face entry with the place it takes in the sweeps over the whole grid.
struct SweptFace {
  std::array<int, 4> order;
  RegionEntry entry;
};

}  // namespace

void PartCellIndex::Build(const Grid& grid) {
  // Calls visit(part, at) for every cell of the grid proper, line by line.
  auto for_each_cell = [&grid](auto visit) {
    for (int k = 1; k <= grid.km; ++k)
      for (int j = 1; j <= grid.jm; ++j) {
        const std::size_t first = grid.At(1, j, k);
        const std::int32_t* parts = &grid.MPA[first];
        for (int i = 0; i < grid.im; ++i) visit(parts[i], first + i);
      }
  };
  if (grid.im < 1 || grid.jm < 1 || grid.km < 1) {
    lowest_ = 0;
    offsets_.clear();
    cells_.clear();
    built_ = true;
    return;
  }
  int lowest = grid.MPA[grid.At(1, 1, 1)], highest = lowest;
  for_each_cell([&](int part, std::size_t) {
    lowest = std::min(lowest, part);
    highest = std::max(highest, part);
  });
  lowest_ = lowest;
  offsets_.assign(static_cast<std::size_t>(highest - lowest) + 2, 0);
  for_each_cell([&](int part, std::size_t) { ++offsets_[part - lowest + 1]; });
  for (std::size_t p = 1; p < offsets_.size(); ++p) offsets_[p] += offsets_[p - 1];
  cells_.resize(offsets_.back());
  std::vector<std::size_t> next(offsets_.begin(), offsets_.end() - 1);
  for_each_cell([&](int part, std::size_t at) { cells_[next[part - lowest]++] = static_cast<std::int32_t>(at); });
  // The counts above are the starts once shifted by one part.
  offsets_.erase(offsets_.begin());
  built_ = true;
}

const std::int32_t* PartCellIndex::Begin(int part) const {
  const long long p = static_cast<long long>(part) - lowest_;
  if (p < 0 || p >= static_cast<long long>(offsets_.size())) return cells_.data();
  return cells_.data() + (p == 0 ? 0 : offsets_[p - 1]);
}

const std::int32_t* PartCellIndex::End(int part) const {
  const long long p = static_cast<long long>(part) - lowest_;
  if (p < 0 || p >= static_cast<long long>(offsets_.size())) return cells_.data();
  return cells_.data() + offsets_[p];
}

void PartCellIndex::AddCells(const Grid& grid, int part, RegionEntries& entries) {
  if (!built_) Build(grid);
  const std::size_t row = static_cast<std::size_t>(grid.im) + 2;
  const std::size_t plane = row * (static_cast<std::size_t>(grid.jm) + 2);
  const std::int32_t* const end = End(part);
  for (const std::int32_t* c = Begin(part); c != end;) {
    // Cells one after another along i (within a line: the frame lies between lines) go
    // in as one run.
    const std::int32_t* last = c;
    while (last + 1 != end && last[1] == last[0] + 1) ++last;
    const std::size_t at = static_cast<std::size_t>(*c);
    entries.PushRun({static_cast<int>(at % row), static_cast<int>(at % plane / row), static_cast<int>(at / plane), 0},
                    0, static_cast<std::size_t>(last - c) + 1);
    c = last + 1;
  }
}

void PartCellIndex::AddFaces(const Grid& grid, int p1, int p2, RegionEntries& entries) {
  if (!built_) Build(grid);
  // The cells looked at are those of one side; the frame's cells are part 0 and listed
  // nowhere, so with part 0 on one side the cells of the other are looked at.
  int side = p1;
  if (p1 != p2) side = p1 == 0 || (p2 != 0 && Count(p2) < Count(p1)) ? p2 : p1;
  const int other = side == p1 ? p2 : p1;
  const std::size_t row = static_cast<std::size_t>(grid.im) + 2;
  const std::size_t plane = row * (static_cast<std::size_t>(grid.jm) + 2);
  const std::size_t step[3] = {1, row, plane};
  const int limits[3] = {grid.im, grid.jm, grid.km};
  std::vector<SweptFace> faces;
  for (const std::int32_t* c = Begin(side); c != End(side); ++c) {
    const std::size_t at = static_cast<std::size_t>(*c);
    const int cell[3] = {static_cast<int>(at % row), static_cast<int>(at % plane / row), static_cast<int>(at / plane)};
    for (int a = 0; a < 3; ++a) {
      // The face on the low side of the cell and the one on its high side, each with
      // the part of the cell beyond it.
      for (int high = 0; high < 2; ++high) {
        const int beyond = grid.MPA[high ? at + step[a] : at - step[a]];
        bool taken;
        if (p1 == p2) {
          // Once per face: from its high cell, or from the low one when the high is frame.
          taken = beyond == side && (!high || cell[a] == limits[a]);
        } else {
          taken = beyond == other;
        }
        if (!taken) continue;
        int face[3] = {cell[0], cell[1], cell[2]};
        face[a] += high;
        // Minus where the low-index cell is p1's.
        const int low = high ? side : beyond;
        const int code = (low == p1 && (high ? beyond : side) == p2) ? -(a + 1) : a + 1;
        const int i = face[0], j = face[1], k = face[2];
        const std::array<int, 4> order = a == 0   ? std::array<int, 4>{0, k, j, i}
                                         : a == 1 ? std::array<int, 4>{1, k, i, j}
                                                  : std::array<int, 4>{2, j, i, k};
        faces.push_back({order, {i, j, k, code}});
      }
    }
  }
  std::sort(faces.begin(), faces.end(), [](const SweptFace& x, const SweptFace& y) { return x.order < y.order; });
  for (const SweptFace& f : faces) entries.push_back(f.entry);
}
