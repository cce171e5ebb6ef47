/*
 * Holds the system as grid couplings, looked up by row distance, and a list of node entries.
 * Allocate comes first; once the coefficients are in, FinishNodeCouplings must run before node
 * ranges are read. Scaling comes last and leaves the node sums unscaled.
 */
#include "solver/linear_system.h"

#include <algorithm>
#include <cmath>

void LinearSystem::Allocate(int im, int jm, int km, int node_rows) {
  cells_ = im * jm * km;
  rows_ = cells_ + node_rows;
  strides_[0] = 1;
  strides_[1] = im;
  strides_[2] = im * jm;
  DIAG.assign(rows_, 0.0);
  RHS.Assign(rows_);
  sources_.clear();
  for (RowVector& upper : upper_) upper.Assign(rows_);
  entries_.clear();
  row_start_.clear();
  cell_node_sums_.clear();
  tied_.assign(rows_, false);
}

void LinearSystem::Release() {
  std::vector<double>().swap(DIAG);
  RHS.Release();
  for (RowVector& upper : upper_) upper.Release();
  std::vector<Entry>().swap(entries_);
  std::vector<int>().swap(row_start_);
  std::vector<double>().swap(cell_node_sums_);
  std::vector<bool>().swap(tied_);
  std::vector<Source>().swap(sources_);
  rows_ = cells_ = 0;
}

void LinearSystem::AddNodeCoefficient(int row, int col, double value) {
  entries_.push_back({row, col, value});
  // The start table no longer matches the entries, so NodeBegin and NodeEnd give null until
  // FinishNodeCouplings rebuilds it.
  row_start_.clear();
}

double LinearSystem::Coefficient(int row, int col) const {
  if (row < cells_ && col < cells_) {
    const int low = std::min(row, col), distance = std::abs(row - col);
    // Longest stride first, because strides coincide on thin grids: im = 1 and jm = 3 give 1, 1,
    // 3, and distance 1 must find the y coefficient, not the zero x one.
    for (int axis = 2; axis >= 0; --axis)
      if (distance == strides_[axis] && distance != 0) return upper_[axis][low];
    return 0.0;
  }
  double sum = 0.0;
  for (const Entry& entry : entries_)
    if (entry.row == row && entry.col == col) sum += entry.value;
  return sum;
}

void LinearSystem::FinishNodeCouplings() {
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  std::vector<Entry> merged;
  for (const Entry& entry : entries_) {
    if (!merged.empty() && merged.back().row == entry.row && merged.back().col == entry.col)
      merged.back().value += entry.value;
    else merged.push_back(entry);
  }
  entries_.swap(merged);
  if (entries_.empty()) {
    std::vector<int>().swap(row_start_);
    cell_node_sums_.clear();
    return;
  }
  row_start_.assign(rows_ + 1, 0);
  // Counts go one slot late so that the running sum turns them into starts: entries in rows 0, 2,
  // 2 of three give 0, 1, 0, 2, then 0, 1, 1, 3, which leaves row 1 empty.
  for (const Entry& entry : entries_) ++row_start_[entry.row + 1];
  for (int r = 0; r < rows_; ++r) row_start_[r + 1] += row_start_[r];
  cell_node_sums_.assign(entries_.empty() ? 0 : cells_, 0.0);
  // BuildPivots adds these sums unfiltered, so couplings it treats as negligible are left out
  // here.
  for (const Entry& entry : entries_)
    if (entry.row < cells_ && std::fabs(entry.value) >= 1.0e-20) cell_node_sums_[entry.row] += entry.value;
}

// Each coefficient is stored with its lower row, so separate runs write separate elements; scale
// is read past end, so it must be complete beforehand.
void LinearSystem::ScaleRows(const double* scale, int begin, int end) {
  for (int r = begin; r < end; ++r) DIAG[r] *= scale[r] * scale[r];
  for (int axis = 0; axis < 3; ++axis) {
    double* upper = upper_[axis].data();
    const int stride = strides_[axis];
    // A neighbour beyond the rows is scaled as zero (its coupling is zero).
    for (int r = begin; r < std::min(end, cells_); ++r)
      upper[r] *= scale[r] * (r + stride < rows_ ? scale[r + stride] : 0.0);
  }
}

void LinearSystem::ScaleNodeCouplings(const double* scale) {
  for (Entry& entry : entries_) entry.value *= scale[entry.row] * scale[entry.col];
}

std::size_t LinearSystem::Bytes() const {
  return (DIAG.capacity() + cell_node_sums_.capacity()) * sizeof(double) + RHS.Bytes() + upper_[0].Bytes() +
         upper_[1].Bytes() + upper_[2].Bytes() + entries_.capacity() * sizeof(Entry) +
         row_start_.capacity() * sizeof(int) + tied_.capacity() / 8 + sources_.capacity() * sizeof(Source);
}
