#pragma once
// The analysis grid of a board: grid lines in x, y and z from the objects, the layer
// surfaces, the heat sources and the enclosure, then the objects' cell rectangles and
// the copper rates of every layer.
#include "model/buffered_file.h"

class CPartObj;
class Document;
class Messages;

// The grid a build makes: the mesh width it divides by (the document's own, or three
// times it for the coarse pass of a fast calculation, whose z tolerance stays the fine
// one's), and where a build over hundreds of thousands of objects tells how far it has
// come (a calculation's; none for the builds that follow edits).
struct GridOptions {
  double MeshWidth = 0;
  bool Coarse = false;
  ReadProgress Progress;
};

// Rewrites the document's MeshX, MeshY and MeshZ, every object's cell rectangles,
// the board cell range and every layer's wiring and via rates. Does nothing while
// objects are made in bulk. A mesh width that is not a positive number, or so small
// that an axis would get more than kMaxGridLines lines, leaves no grid: the lines and
// rates are cleared, the result is false, and `said` tells why once for as long as the
// same refusal holds (result mode builds the grid after every edit).
bool BuildMeshGrid(Document& doc, Messages& said);
// The same with another mesh width: the pages that show the document's own are not
// refreshed by it.
bool BuildMeshGrid(Document& doc, const GridOptions& options, Messages& said);

// Whether the mesh width `w` adds a grid line in x or y to those the objects bring
// (their edges, the heat sources, the board's edges): where it adds none, a wider one
// builds the same grid.
bool MeshWidthAddsLines(const Document& doc, double w);

// The board cell range and every layer's wiring and via rates from the current lines
// and the artworks' coverage bitmaps.
void ComputeGerberCellRates(Document& doc);

// Whether the object exists only where the board is, and is cut to the board's
// rectangle: copper (a wiring area other than a layer's base one, a wiring polygon) and
// via blocks. Beyond the edge they would be foil or barrels in the air.
bool CutToTheBoard(const CPartObj& object);
// Whether such an object lies wholly beyond the board's edge: it is left out of the
// calculation, and brings no grid line.
bool WhollyBeyondTheBoard(const Document& doc, const CPartObj& object);

inline constexpr int kMaxGridLines = 100000;
