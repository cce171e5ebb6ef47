// The shape a rectangular board object really covers: its rectangle clipped to the
// board outline, with the board's holes and the cut-outs removed.
#include "model/board_cut.h"
#include "model/document.h"
#include "model/obj_polygon.h"
#include "model/part_obj.h"
#include "model/polygon_boolean.h"
#include "model/polygon_triangulation.h"

namespace {

// The cut-out rectangle as a clockwise loop.
void AppendCutout(const CPartObj& cutout, PolygonSet& set) {
  const double x = cutout.PositionX, y = cutout.PositionY;
  const double wx = cutout.WidthX, wy = cutout.WidthY;
  // The corners run from the far y side back to the position side: at (0, 0) with widths 2 and 1
  // they are (0, 1), (2, 1), (2, 0), (0, 0), which is clockwise while both widths are positive.
  set.AddLoop({x, x + wx, x + wx, x}, {y + wy, y + wy, y, y});
}

}  // namespace

void CPartObj::BuildOutlineWithCutouts(const Document& doc, const CoordinateSide& xs, const CoordinateSide& ys) {
  const BoardCuts cuts = BoardCutsOf(doc);
  const CPartObj_Pol* outline = cuts.outline;

  PolygonSet shape;
  if (!xs.empty() && !ys.empty()) {
    if (outline) {
      const PolygonSet& board = outline->Loops;
      for (std::size_t i = 0; i < board.LoopCount(); ++i) {
        if (PolygonOrientation(board.x[i], board.y[i]) != kOrientationOutline) continue;
        CoordinateSide clippedX, clippedY;
        // One outline loop can cut the rectangle into several pieces, so each resulting loop is
        // added.
        PolygonBoolean(kPolygonIntersection, board.x[i], board.y[i], xs[0], ys[0], clippedX, clippedY);
        for (std::size_t k = 0; k < clippedX.size(); ++k) shape.AddLoop(clippedX[k], clippedY[k]);
      }
    } else {
      shape.AddLoop(xs[0], ys[0]);
    }
  }
  // Cut-outs and board holes go in whole, not clipped to the rectangle first.
  for (const CPartObj* cutout : cuts.cutouts) AppendCutout(*cutout, shape);
  if (outline) {
    const PolygonSet& board = outline->Loops;
    for (std::size_t i = 0; i < board.LoopCount(); ++i)
      if (PolygonOrientation(board.x[i], board.y[i]) == kOrientationHole) shape.AddLoop(board.x[i], board.y[i]);
  }
  // Index 0 was handled above; the object's further loops join unclipped.
  for (std::size_t i = 1; i < xs.size() && i < ys.size(); ++i) shape.AddLoop(xs[i], ys[i]);

  MergePolygonSet(shape.x, shape.y);
  // Triangles are made from the merged loops, and before the move below empties shape into
  // ShapeLoops.
  TriangulatePolygonSet(shape.x, shape.y, ShapeTriangles);
  ShapeLoops = std::move(shape);
  UseTriangulatedShape = 1;
}
