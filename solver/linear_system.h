#pragma once
// The linear system of one solve: one row per cell in cell-number order (i fastest),
// then one row per thermal-circuit node. Rows are numbered from 0 here; row r is row r+1
// of the listings.
//
// Conduction couples a cell only to its six neighbours and every coupling is symmetric,
// so a cell row stores its diagonal and the three coefficients towards its +x, +y and +z
// neighbours; the coefficients towards -x, -y, -z are those of the neighbour. Couplings
// that involve a thermal-circuit node are kept as a short list per row (in both
// directions, as the rows give them). The arrays hold the rows alone: a coupling that
// leads out of the grid is zero, and the kernels read no neighbour beyond the rows (a
// plane of padding on both sides cost a seventh of every array on a board of 14 planes).
#include <cstdint>
#include <utility>
#include <vector>

// A vector of rows.
class RowVector {
 public:
  void Assign(int rows, double value = 0.0) { values_.assign(static_cast<std::size_t>(rows), value); }
  void Release() { std::vector<double>().swap(values_); }
  double* data() { return values_.empty() ? nullptr : values_.data(); }
  const double* data() const { return values_.empty() ? nullptr : values_.data(); }
  double& operator[](int row) { return values_[row]; }
  double operator[](int row) const { return values_[row]; }
  bool empty() const { return values_.empty(); }
  void Swap(RowVector& other) { values_.swap(other.values_); }
  std::size_t Bytes() const { return values_.capacity() * sizeof(double); }

 private:
  std::vector<double> values_;
};

class LinearSystem {
 public:
  // Rows for an im x jm x km grid plus node_rows further rows, all zero.
  void Allocate(int im, int jm, int km, int node_rows);
  void Release();
  bool Allocated() const { return !DIAG.empty(); }

  int Rows() const { return rows_; }
  int Cells() const { return cells_; }
  // Row distance of the neighbour along axis 0 (x), 1 (y), 2 (z).
  int Stride(int axis) const { return strides_[axis]; }

  // Coefficient between cell row r and cell row r + Stride(axis); the same value stands
  // in both rows.
  double& Upper(int axis, int row) { return upper_[axis][row]; }
  double Upper(int axis, int row) const { return upper_[axis][row]; }
  const double* UpperData(int axis) const { return upper_[axis].data(); }

  // Adds value to the coefficient of row towards col, where row or col is a node row.
  void AddNodeCoefficient(int row, int col, double value);
  // Coefficient of row towards col (0 when they are not coupled).
  double Coefficient(int row, int col) const;

  // Marks a row as tied to a temperature outside the system (a face condition towards
  // the outside, a fixed temperature, a linear source): heat can leave there.
  void MarkTied(int row) { tied_[row] = true; }
  bool Tied(int row) const { return tied_[row]; }

  // Sorts the node couplings by row and merges duplicates; the kernels read them then.
  void FinishNodeCouplings();
  struct Entry {
    int row, col;
    double value;
  };
  // The node couplings of a row (after FinishNodeCouplings); a system without any keeps
  // no table of where each row's couplings start.
  const Entry* NodeBegin(int row) const { return row_start_.empty() ? nullptr : entries_.data() + row_start_[row]; }
  const Entry* NodeEnd(int row) const { return row_start_.empty() ? nullptr : entries_.data() + row_start_[row + 1]; }
  bool HasNodeCouplings() const { return !entries_.empty(); }
  // Sum of the node couplings of each cell row (they all point to later rows).
  const std::vector<double>& CellNodeSums() const { return cell_node_sums_; }

  // Together they replace the system by S A S with S = diag(scale): every coefficient of
  // rows r and c is multiplied by scale(r) x scale(c). ScaleRows takes the diagonal and the
  // grid couplings of the rows [begin, end) (runs of rows may be scaled at once),
  // ScaleNodeCouplings the couplings of the nodes. The node sums are not kept up to date.
  void ScaleRows(const double* scale, int begin, int end);
  void ScaleNodeCouplings(const double* scale);

  std::size_t Bytes() const;

  // Heat put into a row by a source (a heat source, a thermal-circuit node's heat), W:
  // added to the right-hand side and remembered, as the sources drive the solution.
  void AddSourceHeat(int row, double heat) {
    RHS[row] += heat;
    sources_.push_back({row, heat});
  }
  struct Source {
    int row;
    double heat;
  };
  const std::vector<Source>& Sources() const { return sources_; }

  std::vector<double> DIAG;  // W/K
  // W; a vector like the work vectors of the solve, which takes its storage over.
  RowVector RHS;

 private:
  int rows_ = 0, cells_ = 0;
  int strides_[3] = {1, 1, 1};
  RowVector upper_[3];
  std::vector<Entry> entries_;
  std::vector<int> row_start_;
  std::vector<double> cell_node_sums_;
  std::vector<bool> tied_;
  std::vector<Source> sources_;
};
