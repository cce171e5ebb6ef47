#pragma once
// Copper ratios per analysis cell from the coverage bitmaps of imported artwork: the
// board's window of grid cells, the mean coverage of the pixels each cell overlaps, the
// wiring rates of a layer and the via rates of the insulation drill data crosses.
#include <vector>

#include "model/coverage.h"

// The conductivity of the copper of drilled holes (W/(m K)), which the via rates of a
// layer's insulation mix with the insulation's own.
inline constexpr double kDrillCopperConductivity = 398.0;

// The lines nearest 0 and the board size on each axis (the first of equally near ones).
BoardCellRange FindBoardCellRange(const std::vector<double>& meshX, const std::vector<double>& meshY, double boardDX,
                                  double boardDY);

// The outputs below are vectors the caller keeps from one grid build to the next, so
// that their memory is reused.

// Mean red of every board cell, 0..1, at b * NX + a: of the pixels it overlaps, each by
// the part of it inside the cell, so that the cells together hold the bitmap's copper
// whatever their widths (a pixel on a cell border is shared, not counted whole on one
// side); a cell of no width reads the pixel it lies in.
void CellCoverage(const CoverageBitmap& bitmap, const BoardCellRange& range, const std::vector<double>& meshX,
                  const std::vector<double>& meshY, std::vector<double>& coverage);

// Mean red of the whole bitmap, 0..1.
double MeanCoverage(const CoverageBitmap& bitmap);

// A layer's wiring rates from its artwork: empty without data; NX x NY values
// otherwise (zeros when the bitmap has no pixels).
void WiringRatesOf(const ArtworkCoverage& artwork, const BoardCellRange& range, const std::vector<double>& meshX,
                   const std::vector<double>& meshY, std::vector<double>& rates);

// Layers whose insulation drill data crosses: lo <= g < hi.
struct DrillSpan {
  int lo = 0;
  int hi = 0;
  bool Crosses(int layer) const { return lo <= layer && layer < hi; }
};
DrillSpan DrillSpanOf(const ArtworkCoverage& drill, int lastLayer);

// The via rates of every layer from the drill artwork: each layer crossed by drill
// data gets NX x NY sums of the crossing drills' coverage; the others stay empty. The
// last layer has no insulation, so a span reaching past it stops before it.
// `rates` holds one vector per layer.
void ViaRatesOf(const std::vector<ArtworkCoverage>& drills, const BoardCellRange& range,
                const std::vector<double>& meshX, const std::vector<double>& meshY,
                std::vector<std::vector<double>>& rates);
