#pragma once
// The cells of every part, listed once from the part array, so that a region made of a
// part's cells or of the faces between two parts costs the cells of that part instead
// of a sweep of the whole grid: a board with thousands of parts names each of them in
// a region of its own.
#include <cstdint>
#include <vector>

#include "solver/region_entries.h"

struct Grid;

class PartCellIndex {
 public:
  // Forgets the lists and gives back their memory (one entry per cell); the next use
  // lists the cells from the part array as it then is.
  void Clear() {
    built_ = false;
    std::vector<std::size_t>().swap(offsets_);
    std::vector<std::int32_t>().swap(cells_);
  }

  // The cells of `part` as volume entries, in the order k, j, i (i fastest).
  void AddCells(const Grid& grid, int part, RegionEntries& entries);
  // The faces between cells of p1 and p2 (frame cells count as part 0) as area entries
  // in the order of a sweep of the x faces (k, j, i), then the y faces (k, i, j), then
  // the z faces (j, i, k); minus where the cell of p1 lies on the low-index side. With
  // p1 = p2 each face between two of its cells comes once, with minus.
  void AddFaces(const Grid& grid, int p1, int p2, RegionEntries& entries);

 private:
  void Build(const Grid& grid);
  // Cells of the grid proper of `part`, as positions in the framed arrays.
  const std::int32_t* Begin(int part) const;
  const std::int32_t* End(int part) const;
  std::size_t Count(int part) const { return static_cast<std::size_t>(End(part) - Begin(part)); }

  bool built_ = false;
  int lowest_ = 0;                    // part number of offsets_[0]
  std::vector<std::size_t> offsets_;  // per part from lowest_, one past the last: its cells' range
  std::vector<std::int32_t> cells_;
};
