#pragma once
// The copper the calculation takes from a Gerber file: the file loaded as the wiring
// artwork of a one-layer board, the board cut into a grid of the given mesh width, and
// the wiring rates every cell gets (the ones the solver input is written from) summed
// over the cells' areas.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/layer.h"
#include "model/messages.h"
#include "run/mesh_grid.h"
#include "tests/import/artwork_support.h"
#include "tests/support/temp_dir.h"

// The share of each pixel (`pixel` mm, from (x0, y0), rows from the bottom) that a shape
// given as a point-inside test covers: its centre decides, but for pixels beside one
// that differs, which are sampled `samples` x `samples` times. `edge` gets the length
// of the shape's edges, mm, from the pixels they cross; `centres` (when given) whether
// each pixel's centre lies inside.
inline std::vector<double> ShareImage(const std::function<bool(double, double)>& inside, double x0, double y0,
                                      int columns, int rows, double pixel, double& edge,
                                      std::vector<char>* centres = nullptr, int samples = 8) {
  std::vector<char> centre(static_cast<std::size_t>(columns) * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      centre[static_cast<std::size_t>(r) * columns + c] = inside(x0 + (c + 0.5) * pixel, y0 + (r + 0.5) * pixel);
  std::vector<double> share(centre.begin(), centre.end());
  long crossed = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const char me = centre[static_cast<std::size_t>(r) * columns + c];
      bool border = false;
      for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int cc = c + dc, rr = r + dr;
        border = border || (cc >= 0 && cc < columns && rr >= 0 && rr < rows &&
                            centre[static_cast<std::size_t>(rr) * columns + cc] != me);
      }
      if (!border) continue;
      ++crossed;
      int in = 0;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i)
          in += inside(x0 + (c + (i + 0.5) / samples) * pixel, y0 + (r + (j + 0.5) / samples) * pixel);
      share[static_cast<std::size_t>(r) * columns + c] = static_cast<double>(in) / (samples * samples);
    }
  // Each edge crossing a pixel marks it and its neighbour: about two pixels per pixel of
  // edge length.
  edge = crossed * pixel / 2;
  if (centres) *centres = std::move(centre);
  return share;
}

// A board of dx x dy mm whose only layer holds the file (Gerber, or a drawing file) as
// its artwork (moved by the
// offsets), with grid lines every `mesh` millimetres (the first `shift` from the
// board's edge, as the objects' edges put them) and the copper rates of its cells.
struct CalculationBoard {
  CalculationBoard(const std::string& gerberPath, double dx, double dy, double mesh, TempDir& dir, double shift = 0,
                   double offsetX = 0, double offsetY = 0)
      : doc(ArtworkBoardDoc(dx, dy, (dir / "").string())) {
    // A drawing file is read as it is: no work folder, and no picture of the bitmap.
    if (gerberPath.size() > 4 && gerberPath.compare(gerberPath.size() - 4, 4, ".gbf") == 0) doc->WorkFolder.clear();
    // Board x = the file's x + offset.
    doc->Settings.GerberAllOfsX = offsetX;
    doc->Settings.GerberAllOfsY = offsetY;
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

  // The cells' wiring rates against an image of the copper wanted (the share of each
  // pixel of `pixel` mm that is copper, `columns` a row, rows from the bottom, starting
  // at the board's corner; each cell spans whole pixels): |rate - the cell's share of
  // copper| times the cell's area, added up, mm².
  double CellDifference(const std::vector<double>& want, int columns, double pixel) const {
    const BoardCellRange& r = doc->BoardCells;
    const std::vector<double>& rates = doc->Layers[0]->WiringRates;
    const int rows = static_cast<int>(want.size()) / columns;
    double sum = 0;
    for (int b = 0; b < r.BoardCellNY; ++b)
      for (int a = 0; a < r.BoardCellNX; ++a) {
        const double x0 = doc->MeshX[r.BoardCellI0 + a], x1 = doc->MeshX[r.BoardCellI0 + a + 1];
        const double y0 = doc->MeshY[r.BoardCellJ0 + b], y1 = doc->MeshY[r.BoardCellJ0 + b + 1];
        const int c0 = static_cast<int>(std::lround(x0 / pixel));
        const int c1 = std::min(columns, static_cast<int>(std::lround(x1 / pixel)));
        const int r0 = static_cast<int>(std::lround(y0 / pixel));
        const int r1 = std::min(rows, static_cast<int>(std::lround(y1 / pixel)));
        double copper = 0;
        long count = 0;
        for (int row = r0; row < r1; ++row)
          for (int c = c0; c < c1; ++c) copper += want[static_cast<std::size_t>(row) * columns + c], ++count;
        const double share = count > 0 ? copper / count : 0;
        sum += std::fabs(rates[static_cast<std::size_t>(b) * r.BoardCellNX + a] - share) * (x1 - x0) * (y1 - y0);
      }
    return sum;
  }

  // The width of a pixel of the coverage bitmap, mm: copper within it of a cell's border
  // is shared between the cells by the pixel's share, not by where it lies.
  double BitmapPixel() const {
    const CObjGerber& art = LayerArt(*doc);
    return art.CoverageWidth > 0 ? doc->Settings.Dialog_LayerDX / art.CoverageWidth : 0;
  }

  std::unique_ptr<Document> doc;
  Messages said;
};
