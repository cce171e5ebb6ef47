#pragma once
// The board's account: what the run checks of a board before and after its solver input
// is written, in the order it checks it. A newcomer looking for where a board is
// refused or told of starts here (docs/architecture.md has the map):
//   1. Before the grid, refusals (UncalculableProject, input_checks.h): the value table
//      (model/value_table.h) for each field of its kind, the load faults and the
//      objects that cannot exist together (board_consistency.h), the sizes the table
//      lets through (value_checks.h), the grid's reach and the air temperatures.
//   2. Before the passes, notes (BoardNotes below): components and sinks beside the
//      board, and what objects say of each other (board_consistency.h).
//   3. With each pass's solver input, the ledger (calculation_ledger.h, written by
//      WriteSolverInput): every object's cells, heat, rate and contacts as the input
//      gives them, and a difference for each object that does not reach it as drawn;
//      once the solver has read the input, what it read of each object
//      (ledger_read_back.h). A difference no check tells stops the run.
//   4. After each pass, results that are no temperature stop the run
//      (UncalculableResult); after the last, results no board survives are told.
#include <string>
#include <vector>

class Document;

// The notes of step 2, each once, in order; the heat sinks' contacts are resolved first.
std::vector<std::string> BoardNotes(Document& doc);
