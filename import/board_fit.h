#pragma once
// Fitting the board to its imported artwork: the extent of the loaded artwork and,
// with the Automatic option, the board moved and sized to it.
#include <functional>

class Document;

// An extent in the artwork's own millimetres; empty (minX > maxX) when nothing is loaded.
struct ArtworkExtent {
  double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
  bool Empty() const { return !(minX < maxX); }
};

// The extent of the loaded artwork of the layers, or, when the layers hold none (or
// there are no layers), of the loaded board artwork (drill holes).
ArtworkExtent MeasureLoadedArtwork(const Document& doc);

// The mesh width and grid size proposed for a board of x by y mm (the board dialog's
// rule); false when it proposes none.
using MeshSuggestionRule = std::function<bool(double x, double y, double& meshWidth, double& gridSize)>;

struct BoardFit {
  ArtworkExtent extent;  // what was measured
  bool fitted = false;   // the board was moved and sized to the artwork
  bool resized = false;  // its size changed: the view's standard view is to follow it
};

// Measures the loaded artwork; with `autoSize` and artwork to measure, the artwork's
// lower-left corner is moved to the board origin (GerberAllOfsX/Y), the board takes
// the artwork's size, mesh width and grid sizes follow the proposal for the new size,
// and every layer's base wiring area (its first object) and base insulation (its
// second) take the new size. Reports nothing and redraws nothing: the caller rebuilds
// the grid, redraws and, when the size changed, sets the standard view.
BoardFit FitBoardToGerber(Document& doc, bool autoSize, const MeshSuggestionRule& suggest);
