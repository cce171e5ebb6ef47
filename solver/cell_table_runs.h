#pragma once
// The grid's tables of material and part per cell, kept as runs of equal values while the
// solve needs their memory for its work vectors: the cells of a board come in long runs
// (a layer, a part, the air beside them), so the runs take a few bytes per line of cells
// where the tables take eight bytes per cell. The tables are given back as they were.
#include <cstdint>
#include <vector>

struct SolverContext;

// A table of ints as runs of equal values.
class IntRuns {
 public:
  // Takes the values and releases their vector, unless runs would take as much memory;
  // true when taken.
  bool Take(std::vector<std::int32_t>& values);
  // Gives values taken back into the vector, as they were.
  void GiveBack(std::vector<std::int32_t>& values);

 private:
  std::vector<std::int32_t> values_;
  std::vector<std::uint32_t> ends_;  // one past the last position of each run
};

// Holds the grid's material and part tables as runs for as long as it lives; a solver
// that stops meanwhile has released its grid, which then stays released.
class CellTablesAsRuns {
 public:
  explicit CellTablesAsRuns(SolverContext& ctx);
  ~CellTablesAsRuns();
  CellTablesAsRuns(const CellTablesAsRuns&) = delete;
  CellTablesAsRuns& operator=(const CellTablesAsRuns&) = delete;

 private:
  SolverContext& ctx_;
  IntRuns materials_, parts_;
  bool materials_taken_ = false, parts_taken_ = false;
};
