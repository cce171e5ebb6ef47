#include "model/board_cut.h"

#include <algorithm>
#include <cmath>

#include "model/loop_nesting.h"
#include "model/orientation_predicate.h"
#include "model/polygon_boolean.h"

namespace {

// Areas that differ by less than this share of the board count as the same.
constexpr double kRelativeAreaTolerance = 1e-9;

// Whether point p lies on the segment a-b (its ends included), exactly.
bool OnSegment(double ax, double ay, double bx, double by, double px, double py) {
  return Orientation(ax, ay, bx, by, px, py) == 0 && std::min(ax, bx) <= px && px <= std::max(ax, bx) &&
         std::min(ay, by) <= py && py <= std::max(ay, by);
}

// Whether the segments a-b and c-d share a point, exactly.
bool SegmentsShareAPoint(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const int abc = Orientation(ax, ay, bx, by, cx, cy), abd = Orientation(ax, ay, bx, by, dx, dy);
  const int cda = Orientation(cx, cy, dx, dy, ax, ay), cdb = Orientation(cx, cy, dx, dy, bx, by);
  if (abc * abd < 0 && cda * cdb < 0) return true;
  return OnSegment(ax, ay, bx, by, cx, cy) || OnSegment(ax, ay, bx, by, dx, dy) || OnSegment(cx, cy, dx, dy, ax, ay) ||
         OnSegment(cx, cy, dx, dy, bx, by);
}

}  // namespace

bool LoopCrossesItself(CoordinateArray x, CoordinateArray y) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (n == 0 || x[i] != x[n - 1] || y[i] != y[n - 1]) x[n] = x[i], y[n] = y[i], ++n;
  while (n > 1 && x[n - 1] == x[0] && y[n - 1] == y[0]) --n;
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t i1 = (i + 1) % n, i2 = (i + 2) % n;
    // A neighbour that turns straight back: the next vertex lies on this edge, or
    // this edge's start on the next one.
    if (Orientation(x[i], y[i], x[i1], y[i1], x[i2], y[i2]) == 0 &&
        (OnSegment(x[i], y[i], x[i1], y[i1], x[i2], y[i2]) || OnSegment(x[i1], y[i1], x[i2], y[i2], x[i], y[i])))
      return true;
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing vertex
      const std::size_t j1 = (j + 1) % n;
      if (SegmentsShareAPoint(x[i], y[i], x[i1], y[i1], x[j], y[j], x[j1], y[j1])) return true;
    }
  }
  return false;
}

double BoardArea(const PolygonSet& board) {
  double twice = 0;
  for (std::size_t i = 0; i < board.LoopCount(); ++i) twice += PolygonDoubleArea(board.x[i], board.y[i]);
  return twice / 2;
}

BoardCutOutcome CutBoard(PolygonSet& board, CoordinateArray cutX, CoordinateArray cutY) {
  if (LoopCrossesItself(cutX, cutY)) return BoardCutOutcome::SelfCrossing;
  if (PolygonOrientation(cutX, cutY) == kOrientationOutline) ReverseLoop(cutX, cutY);
  PolygonSet cut = board;
  cut.AddLoop(cutX, cutY);
  // The merge unites the cut with the holes it meets and takes it out of the
  // outlines it meets; a cut that meets no loop is dropped when it lies in a hole and
  // kept alone when it lies off every outline, where it cuts nothing either.
  MergePolygonSet(cut.x, cut.y);
  // Whether a hole lies in an outline is judged by the loops' nesting, which takes a
  // hole touching its outline (at a corner, say) by a vertex off the outline, whichever
  // vertex comes first.
  const std::vector<LoopNesting> nesting = NestLoops(cut.x, cut.y);
  for (std::size_t i = cut.LoopCount(); i-- > 0;) {
    bool inOutline = false;
    for (int j = nesting[i].parent; j >= 0 && !inOutline; j = nesting[j].parent)
      inOutline = PolygonOrientation(cut.x[j], cut.y[j]) == kOrientationOutline;
    if (PolygonOrientation(cut.x[i], cut.y[i]) == kOrientationHole && !inOutline) cut.RemoveLoop(i);
  }
  const double before = BoardArea(board), after = BoardArea(cut);
  const double tolerance = kRelativeAreaTolerance * std::max(std::fabs(before), 1e-300);
  if (!(after > tolerance)) return BoardCutOutcome::NoBoardLeft;
  if (std::fabs(before - after) <= tolerance) return BoardCutOutcome::NothingCut;
  board = std::move(cut);
  return BoardCutOutcome::Cut;
}
