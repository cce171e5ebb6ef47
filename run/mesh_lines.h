#pragma once
// The steps that turn candidate coordinates into the grid lines of one axis. Each
// works on plain values in millimetres, so the grid build is a sequence of them.
#include <utility>
#include <vector>

// Sorts the candidates and keeps a value only when it lies more than `tolerance` from
// the value before it, kept or not: a run of close values leaves only its first.
// Values that are not finite are dropped.
void MergeCloseValues(std::vector<double>& values, double tolerance);

// Sorts the values and drops those that coincide with the one before them (relative
// difference up to 1e-10).
void MergeCoincidentValues(std::vector<double>& values);

// Splits every gap wider than `meshWidth` into floor(gap / meshWidth) equal parts,
// adding only points strictly between 0 and `boardLength`.
void SubdivideGaps(std::vector<double>& lines, double meshWidth, double boardLength);
// At most the number of lines SubdivideGaps adds (it skips those outside the board);
// a real number, so that a tiny mesh width cannot overflow it.
double CountSubdivisionPoints(const std::vector<double>& lines, double meshWidth);

// Removes lines closer than `minWidth` to the line kept before them; the outermost
// line stays, and when the last gap is too narrow its inner line goes instead.
void RemoveNarrowCells(std::vector<double>& lines, double minWidth);

// Index of the line nearest v, the first of two equally near ones (0 without lines).
int NearestGridLine(const std::vector<double>& lines, double v);
// The cells an extent of `size` from `position` takes on one axis, 1-based, by the lines
// nearest its two ends (a hair inside the first): none when last < first.
void CellSpan(const std::vector<double>& lines, double position, double size, int& first, int& last);

// Puts back both end lines of every extent (position, size) that has no cell between
// the lines, so that the removal of narrow cells leaves a heated part narrower than the
// minimum width a cell of its own.
void KeepCellsOf(std::vector<double>& lines, const std::vector<std::pair<double, double>>& extents);

// n + 1 evenly spaced lines 0 .. length with n = trunc(length / meshWidth), at least 1.
std::vector<double> EvenLines(double length, double meshWidth);
