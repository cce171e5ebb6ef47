/*
 * Replaces a table of ints by its runs, each a value and an end position, and later rebuilds it.
 * The holder takes the grid's two tables when built and returns in its destructor those it took.
 */
#include "solver/cell_table_runs.h"

#include <limits>

#include "solver/context.h"

bool IntRuns::Take(std::vector<std::int32_t>& values) {
  if (values.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  std::size_t runs = 0;
  for (std::size_t at = 0; at < values.size(); ++at) runs += at == 0 || values[at] != values[at - 1];
  // Runs must take strictly less memory: 10 values in 4 runs need 32 bytes against 40, while 5
  // runs, or an empty table, are refused.
  if (runs * (sizeof(std::int32_t) + sizeof(std::uint32_t)) >= values.size() * sizeof(std::int32_t)) return false;
  values_.clear();
  ends_.clear();
  values_.reserve(runs);
  ends_.reserve(runs);
  for (std::size_t at = 0; at < values.size(); ++at) {
    if (at > 0 && values[at] == values[at - 1]) {
      ++ends_.back();
      continue;
    }
    values_.push_back(values[at]);
    ends_.push_back(static_cast<std::uint32_t>(at + 1));
  }
  std::vector<std::int32_t>().swap(values);
  return true;
}

void IntRuns::GiveBack(std::vector<std::int32_t>& values) {
  values.clear();
  values.reserve(ends_.empty() ? 0 : ends_.back());
  // The size so far is the previous run's end: ends 2 and 5 insert 2 values, then 3.
  for (std::size_t run = 0; run < ends_.size(); ++run)
    values.insert(values.end(), ends_[run] - values.size(), values_[run]);
  std::vector<std::int32_t>().swap(values_);
  std::vector<std::uint32_t>().swap(ends_);
}

CellTablesAsRuns::CellTablesAsRuns(SolverContext& ctx) : ctx_(ctx) {
  materials_taken_ = materials_.Take(ctx.grid.MAT);
  parts_taken_ = parts_.Take(ctx.grid.MPA);
}

CellTablesAsRuns::~CellTablesAsRuns() {
  if (ctx_.Stopped()) return;
  if (materials_taken_) materials_.GiveBack(ctx_.grid.MAT);
  if (parts_taken_) parts_.GiveBack(ctx_.grid.MPA);
}
