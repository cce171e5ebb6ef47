#pragma once
// What a calculation refuses before the grid is built or the solver is given it: sizes,
// heats and temperatures a project file may hold but no calculation can take, each named
// by its key; and the components it calculates where they stand though that is not on
// the board.
#include <string>
#include <vector>

#include "model/value_table.h"

class Document;

// Why the ambient plus the expected temperature rise (the first pass's surfaces)
// cannot be calculated, with where to correct it; empty when it can. The air
// temperatures themselves are values of the value table (model/value_table.h).
std::string UncalculableTemperature(const Document& doc);

// Why no grid can be made of the board: a layer thickness no board has, a board size,
// mesh size or minimum mesh size, or the place or size of an object, that is not a
// finite number, a board or component size not above zero, or an object beyond the
// reach of any grid of the board's mesh size; the message names the key of the project
// file and the object. Empty when the grid can be built.
std::string UngriddableBoard(const Document& doc);

// Why the project cannot be calculated, before its grid is built: it has no layer, an
// object of its file stands on no layer of it, a value is not of its kind
// (model/value_table.h), its board cannot make a grid, a component's heat, a size the
// table lets through (value_checks.h) or the ambient plus the expected rise cannot be
// calculated, or the enclosure does not hold the board (board_consistency.h) or its
// air has no estimate. Empty when
// it can be.
std::string UncalculableProject(const Document& doc);

// The refusal of a calculation followed by the sections the project file held twice
// (model/document.h), since the value it refuses may be one the file shows twice; the
// refusal as it is without them, and empty when it is empty.
std::string WithSectionsHeldTwice(const Document& doc, std::string refusal);

// Why the air inside the enclosure has no estimate: the board's components and the
// enclosure's other heat take away more heat than reaches the box before its air falls
// to half the ambient's absolute temperature. Empty without an enclosure or when it has
// one.
std::string UnestimableEnclosure(const Document& doc);

// One line for each component or heat sink wholly or partly outside the board
// (0..Dialog_LayerDX, 0..Dialog_LayerDY): it is calculated where it stands, in the air
// beside the board. Copper and via blocks are cut to the board instead (the ledger,
// calculation_ledger.h, tells them).
std::vector<std::string> ObjectsOffTheBoard(const Document& doc);

// Why the result of a pass cannot be a temperature of a component: one that is not a
// number, at or below absolute zero, or from 1e19 on (a heat the board cannot carry
// away, or a cooling below absolute zero); empty when every result can be.
std::string UncalculableResult(const Document& doc);
