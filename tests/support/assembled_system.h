#pragma once
// The linear system of a solver run as the tests look at it: read from an S file and
// assembled without solving, multiplied by a field, and solved directly.
#include <string>
#include <vector>

#include "solver/context.h"

// The input and preprocess phases of a run on ctx, for the S file at s_path (the list
// goes to list_path, the PROP file is read when given); the model stays in place for
// inspection.
void ReadSFile(SolverContext& ctx, const std::string& s_path, const std::string& list_path,
               const std::string& prop_path = "");
// ReadSFile, then the checks, the matrix and its conditions: the system the solve
// would start from (node couplings finished).
void AssembleSFile(SolverContext& ctx, const std::string& s_path, const std::string& list_path,
                   const std::string& prop_path = "");

// A x.
std::vector<double> Product(const LinearSystem& system, const std::vector<double>& x);
// The solution of a symmetric positive definite system by an LDL' factorisation within
// the profile of each row: cheap for the banded systems of small grids.
std::vector<double> BandedSolve(const LinearSystem& system);
