#include "model/board_cut.h"

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/loop_nesting.h"
#include "model/obj_polygon.h"
#include "model/polygon_boolean.h"

namespace {

// Areas that differ by less than this share of the board count as the same.
constexpr double kRelativeAreaTolerance = 1e-9;

}  // namespace

double BoardArea(const PolygonSet& board) {
  double twice = 0;
  for (std::size_t i = 0; i < board.LoopCount(); ++i) twice += PolygonDoubleArea(board.x[i], board.y[i]);
  return twice / 2;
}

BoardCutOutcome CutBoard(PolygonSet& board, CoordinateArray cutX, CoordinateArray cutY) {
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

BoardCuts BoardCutsOf(const Document& doc) {
  BoardCuts cuts;
  if (doc.Layers.empty()) return cuts;
  // A cut acts on the whole board from whichever layer holds it (a cut-out pasted on
  // another layer cuts as on the first).
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      // An outline without a loop bounds nothing: the board stays its rectangle.
      if (object->HasTag(tags::kPolygonCutout) && !static_cast<const CPartObj_Pol&>(*object).Loops.Empty())
        cuts.outlines.push_back(static_cast<const CPartObj_Pol*>(object.get()));
      if (object->HasTag(tags::kCutout)) cuts.cutouts.push_back(object.get());
    }
  }
  if (!cuts.outlines.empty()) cuts.outline = cuts.outlines.front();
  return cuts;
}
