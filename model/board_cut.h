#pragma once
// Cutting a piece out of the board outline: the board that remains is the outline
// less every cut made so far, and a cut never adds board or leaves none.
#include <vector>

#include "model/polygon_set.h"

class CPartObj;
class CPartObj_Pol;
class Document;

enum class BoardCutOutcome {
  Cut,          // the board lost the part of the cut that lay on it
  NothingCut,   // the cut lies off the board or within a cut already made
  NoBoardLeft,  // the cut covers the whole board; the board is left as it was
};

// Cuts the loop out of the board's loops (outlines counter-clockwise and holes
// clockwise, as a board outline keeps them). The loops change only on Cut. The cut
// must not cross itself (LoopCrossesItself, loop_crossing.h): its caller refuses such
// a cut first.
BoardCutOutcome CutBoard(PolygonSet& board, CoordinateArray cutX, CoordinateArray cutY);

// The board's area: outlines less holes.
double BoardArea(const PolygonSet& board);

// The board's outline (the first polygon cut that holds a loop, the first layer's
// first) and its rectangular cut-outs of every layer: what the calculation cuts out of
// every layer. `outlines` holds every polygon cut that holds a loop, `outline` first:
// a board has one, and the calculation refuses a project with more.
struct BoardCuts {
  const CPartObj_Pol* outline = nullptr;
  std::vector<const CPartObj_Pol*> outlines;
  std::vector<const CPartObj*> cutouts;
  bool Any() const { return outline || !cutouts.empty(); }
};
BoardCuts BoardCutsOf(const Document& doc);
