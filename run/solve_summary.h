#pragma once
// How the linear solve of a pass ended, as the solver lists it: converged, or stopped
// at the iteration limit of its input with the last relative change reached.
#include <string>

struct SolveSummary {
  bool listed = false;     // the list file holds the solver's summary
  bool converged = true;   // false only for "[COULD NOT CONVERGE]"
  std::string iterations;  // the counts as listed
  std::string error;
};

// Reads the summary of the list file at `listPath`; a file without one (or none at
// all) gives a summary that is not listed and counts as converged.
SolveSummary ReadSolveSummary(const std::string& listPath);
// The limit of linear-solver iterations written into the solver input for a grid of
// `cells` cells: the number of iterations a solve needs grows with the grid, and a
// solve that would converge must not be cut short on a fine one.
int SolverIterationLimit(double cells);
