#pragma once
// The solver's files taken by the program's road (model/user_file.h, model/file_road.h):
// its inputs read as regular files only, its outputs made new beside their names (never
// written through a link), nothing written into a pinned work folder replaced since.

// Hands the road to the solver for every later run (SetSolverFiles). Every calculation
// does so before it asks the solver anything; so do the programs that call the
// solver themselves.
void HandTheSolverTheRoad();
