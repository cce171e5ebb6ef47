#pragma once
// Board objects with a free polygonal shape instead of a box: the loops, their
// display triangulation, vertex hit tests, their keys in the project file and the
// analysis-grid cells they cover. The polygon wiring area and the polygon board
// outline derive from it.
#include <vector>

#include "model/cell_rect.h"
#include "model/divide_tria.h"
#include "model/loop_keys.h"
#include "model/part_obj.h"
#include "model/polygon_set.h"

class CPartObj_Pol : public CPartObj {
 public:
  CPartObj_Pol();

  // 100 + the running index of a vertex near (x, y) while a board-cut dialog is
  // shown; 1 otherwise.
  int HitTest(double x, double y, const PickContext& ctx) const override;
  // Shifts every vertex; dz is not used.
  void Move(double dx, double dy, double dz) override;
  // On a vertex, or inside the outline and outside its holes.
  bool Pick(double x, double y, const PickContext& ctx) const override;
  void ReadWriteProperty(PropertyIo& io) override;
  // The cells covered by the display triangles, as rectangles.
  void BuildCellRects(const Document& doc) override;

  // Replaces the loops by this outline (stored counter-clockwise; the given arrays
  // are reversed in place when they run clockwise) and refreshes the position and
  // the triangles.
  void SetOutline(CoordinateArray& x, CoordinateArray& y);
  // Appends a hole (stored clockwise; the given arrays may be reversed in place).
  void AddHole(CoordinateArray& x, CoordinateArray& y);
  // Merges overlapping loops, then refreshes the position and the triangles.
  void Refit();
  // Rebuilds the display triangulation from the loops. Board outlines take the
  // frame they fill around the board from the document's board extent and grid (the
  // last document given, when there is none).
  void BuildDisplayTriangles(const Document* doc = nullptr);

  PolygonSet Loops;
  CDivideTria DisplayTriangles;
  std::vector<CellRect> CellRects;

 protected:
  // For board outlines: the frame that reaches beyond the board on every side.
  struct Frame {
    double minX = -1000, minY = -1000, maxX = 1000, maxY = 1000;
  };
  virtual bool IsBoardOutline() const { return false; }
  // Orients the loops of a board outline by their nesting (outlines
  // counter-clockwise, holes clockwise) and leaves the area that is not board
  // triangulated, within the frame.
  void FixLoopOrientation();
  // Whether a loop after the first is an outline: copper inside a hole of the first.
  bool HasIslands() const;
  // Fills every loop of `loops` (whose points are the triangulation's nodes, in order)
  // at an even nesting depth less the loops directly inside it.
  void TriangulateByNesting(const PolygonSet& loops);
  // PositionX, PositionY to the smallest vertex coordinates.
  void SetPositionToLoopCorner();
  // That, and PositionZ to the top of the layer's wiring.
  void UpdatePositionFromLoops();

  Frame frame_;
  LoopKeyReading loopReading_;  // what reading the loop keys declared
};

// A polygon wiring area: a copper region of one layer with its own coverage ratio.
// Loop 0 is its outline, every further loop a hole.
class CPartObj_HaisenPol : public CPartObj_Pol {
 public:
  CPartObj_HaisenPol();
  bool Pick(double x, double y, const PickContext& ctx) const override;
  void ReadWriteProperty(PropertyIo& io) override;
  void CopyValues(const CPartObj& source) override;

  double valRate = 0;  // copper coverage ratio, percent
};

// The polygon board outline: counter-clockwise loops bound the board, clockwise loops
// are holes in it. Its display triangles fill the area that is not board.
class CPartObj_Mat0Pol : public CPartObj_Pol {
 public:
  CPartObj_Mat0Pol();
  // Only by a vertex.
  bool Pick(double x, double y, const PickContext& ctx) const override;

 protected:
  bool IsBoardOutline() const override { return true; }
};
