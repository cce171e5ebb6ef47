#pragma once
// Preparing read IDF data: outline arcs and circles become polygons, the board data
// moves so that the outline's lower-left corner is the origin, placements without a
// library outline are dropped, and every library outline and the board outline get
// a triangulated loop builder (the board view's preview draws them).
#include <string>
#include <vector>

#include "model/import_progress.h"
#include "model/messages.h"

struct IdfData;

// A walked outline: the points of a board loop or of a footprint.
struct IdfPointList {
  std::vector<double> x, y;
  void Add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
  std::size_t size() const { return x.size(); }
};

// The number of chords that draw an arc of `radius` (mm) sweeping `sweep` radians
// close enough to keep its area: none strays from the arc by more than 1 um or 0.1 %
// of the radius (at most 4096 chords; 1 for an arc that cannot be drawn).
int IdfCurveChords(double radius, double sweep);

// The points of the arc from (x0, y0) to (x1, y1) whose included angle is `angle`
// degrees (positive counter-clockwise): the ends of its IdfCurveChords chords, the
// last being (x1, y1). An arc that cannot be drawn (coinciding ends, |angle| of 360
// or more) gives (x1, y1) alone.
void AppendIdfArc(double x0, double y0, double x1, double y1, double angle, IdfPointList& out);

// The footprint of library outline `k` in part coordinates: arcs by AppendIdfArc, a
// point of angle +-360 a circle about the point before it (which is not kept), a point equal to the one before it
// skipped; the closing point of a closed outline is not repeated.
IdfPointList WalkLibraryOutline(const IdfData& idf, int k);
// The same with the first point of every outline given (IdfData::LibraryPointStarts).
IdfPointList WalkLibraryOutline(const IdfData& idf, int k, const std::vector<int>& starts);

// A footprint point placed on the board: mirrored for the bottom side, turned by the
// rotation (degrees, counter-clockwise) and moved to the placement position.
void PlaceFootprintPoint(const IdfData& idf, int placement, double x, double y, double& boardX, double& boardY);

// For each placement, the first library outline of its package name and part number;
// -1 when the library has none.
std::vector<int> MatchLibraryOutlines(const IdfData& idf);
// Placement i, which has no library outline, as a message names it: its line, refdes,
// package and part number, and the part numbers the library has outlines of that
// package for.
std::string UnmatchedPlacementText(const IdfData& idf, int i);
// The placements in the order parts are made and drawn: lowest top first (mounting
// offset plus library height on the top side, height less offset on the bottom), so
// that taller parts come later; equal ones in file order.
std::vector<int> PlacementsLowestFirst(const IdfData& idf, const std::vector<int>& library);

// Prepares the data after the board file and its library file were read (once per
// import); what it finds wrong (loops closed by force, placements without an outline)
// goes to `messages`. False, with the error in `messages`, when the data holds no
// usable board outline (no outline points, or an outline that crosses itself): the
// placements and library outlines are still prepared, but there is no board to build.
// The preparing tells `progress` how far it has come between its steps; when that asks
// it to stop, it returns false at once, with the data half prepared and nothing said
// (the caller drops the data).
bool BuildIdfObjects(IdfData& idf, Messages& messages, const ImportProgress& progress = NoImportProgress());
