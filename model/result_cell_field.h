#pragma once
// The solved field of the last calculation as the board view draws it: the size of the
// solved grid, the heat flux through every cell face with flux vectors at the grid
// nodes, and the surface faces of every solver part with their temperatures.
#include <vector>

#include "model/result_array.h"

struct ResultCellField {
  // One entry per part record; record p belongs to solver part p + 1 (record 0 is the
  // fluid). The part's entries are [PartFaceOffset[p], PartFaceOffset[p] + PartFaceCount[p]).
  std::vector<int> PartFaceCount;
  std::vector<int> PartFaceOffset;
  // One element per entry.
  ResultArray<double> PartFaceTemp;  // deg C
  ResultArray<int> PartFaceI;        // 1-based grid indices as the solver gives them
  ResultArray<int> PartFaceJ;
  ResultArray<int> PartFaceK;
  ResultArray<int> PartFaceDir;  // +-1 an x face, +-2 a y face, +-3 a z face

  // Grid line counts of the solved grid (cells + 1); the view draws the part faces only
  // while these equal the current analysis grid.
  int ResultLinesX = 0;
  int ResultLinesY = 0;
  int ResultLinesZ = 0;

  // Cell counts IM, JM, KM of the flux arrays.
  int FluxCellsX = 0;
  int FluxCellsY = 0;
  int FluxCellsZ = 0;
  std::vector<double> FaceFluxX;  // (IM+1) x JM x KM, element i + (IM+1) (j + JM k)
  std::vector<double> FaceFluxY;  // IM x (JM+1) x KM, element i + IM (j + (JM+1) k)
  std::vector<double> FaceFluxZ;  // IM x JM x (KM+1), element i + IM (j + JM k)
  // x and y components of the flux vector at each grid node,
  // (IM+1) x (JM+1) x (KM+1), element i + (IM+1) (j + (JM+1) k).
  ResultArray<double> NodeFluxX;
  ResultArray<double> NodeFluxY;

  // No result: everything empty and zero.
  void Clear() { *this = ResultCellField(); }
};
