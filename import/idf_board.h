#pragma once
// The board built from a loaded IDF import. The import's road (forms/idf_import.h)
// calls BuildIdfBoard from the board dialog's commit when IDFstate is 2, after the
// commit has set the board size and made the layers, and then goes to IDFstate 3.
#include "import/idf_data.h"
#include "model/messages.h"

class Document;

// Builds the board from the IDF data: with IdfLoadOutline the board outline object
// ("MAT0POL" on the first layer) of the board settings' IDF outline loops (loop 0
// the outline, the others its cut-outs); with IdfLoadParts one part per placement on
// the first layer (TOP) or the last layer (BOTTOM), its box the extent of its library
// footprint as placed, its height the library height, its base the placement's
// mounting offset off the board (above the top side, below the bottom side), heated by
// the library's operating power, created lowest first; with IdfDrillAsVias a board
// artwork of the drilled holes.
// The board must have its layers, and the board settings the import's outline,
// extent and shift (TakeIdfIntoBoard, done by the options dialog's Load). The caller
// rebuilds the grid, the model tree and the view afterwards, once. Placements that
// got no part, and a part the board refused, are named in `messages`, and drilled
// holes that a drill file of the board already gives are noted there.
void BuildIdfBoard(Document& doc, const IdfData& idf, Messages& messages);

// The board settings take the import's outline loops, extent and shift.
void TakeIdfIntoBoard(Document& doc, const IdfData& idf);
