#pragma once
// The copper the calculation takes from a Gerber file: the file loaded as the wiring
// artwork of a one-layer board, the board cut into a grid of the given mesh width, and
// the wiring rates every cell gets (the ones the solver input is written from) summed
// over the cells' areas.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/layer.h"
#include "model/messages.h"
#include "run/mesh_grid.h"
#include "tests/import/artwork_support.h"
#include "tests/support/temp_dir.h"

// Lines from 0 to `size` every `mesh` millimetres, the last at `size`.
inline std::vector<double> EvenGridLines(double size, double mesh) {
  std::vector<double> lines;
  for (int k = 0; k * mesh < size - 1e-9; ++k) lines.push_back(k * mesh);
  lines.push_back(size);
  return lines;
}

// A board of dx x dy mm whose only layer holds the file as its artwork, with grid lines
// every `mesh` millimetres (offset by `shift` from the board's edge, as the objects'
// edges put them) and the copper rates of its cells.
struct CalculationBoard {
  CalculationBoard(const std::string& gerberPath, double dx, double dy, double mesh, TempDir& dir,
                   double shift = 0)
      : doc(ArtworkBoardDoc(dx, dy, (dir / "").string())) {
    LayerArt(*doc).LoadGerber(*doc, gerberPath, said);
    for (std::vector<double>* lines : {&doc->MeshX, &doc->MeshY}) {
      const double size = lines == &doc->MeshX ? dx : dy;
      lines->push_back(0);
      for (double at = shift > 0 ? shift : mesh; at < size - 1e-9; at += mesh) lines->push_back(at);
      lines->push_back(size);
    }
    doc->MeshZ = {0, 1};
    ComputeGerberCellRates(*doc);
  }

  // The cells' wiring rates times their areas, mm².
  double Copper() const {
    const BoardCellRange& r = doc->BoardCells;
    const std::vector<double>& rates = doc->Layers[0]->WiringRates;
    double sum = 0;
    for (int b = 0; b < r.BoardCellNY; ++b)
      for (int a = 0; a < r.BoardCellNX; ++a) {
        const double w = doc->MeshX[r.BoardCellI0 + a + 1] - doc->MeshX[r.BoardCellI0 + a];
        const double h = doc->MeshY[r.BoardCellJ0 + b + 1] - doc->MeshY[r.BoardCellJ0 + b];
        sum += rates[static_cast<std::size_t>(b) * r.BoardCellNX + a] * w * h;
      }
    return sum;
  }

  std::unique_ptr<Document> doc;
  Messages said;
};
