#pragma once
// Small S files and runs of the solver for the solver tests.
#include <string>
#include <vector>

#include "solver/context.h"
#include "tests/support/temp_dir.h"

// The S-file head of an im x jm x km grid as the input writer lays it out.
std::vector<std::string> SFileHead(int im, int jm, int km);
// The lines joined with CR LF, after a UTF-8 byte-order mark.
std::string SFileBytes(const std::vector<std::string>& lines);
// A head, the body lines and "GOGO".
std::string SFile(int im, int jm, int km, const std::vector<std::string>& body);
// The validation block (2 x 2 x 4, two materials) from the test data.
std::string BlockSFile();

// The lines of a text file without trailing blanks (and without line ends).
std::vector<std::string> ReadTrimmedLines(const std::filesystem::path& file);

struct SolverRun {
  int status = 0;
  std::vector<std::string> list;  // list-file lines, trailing blanks cut
};
// Writes s_bytes as "case.s" into dir and runs the solver with a list file beside it.
SolverRun RunSolver(const TempDir& dir, const std::string& s_bytes, const std::string& prop_path = "");

// Runs the phases of a run up to and including the preprocess phase on ctx (the list
// file is written to dir/"model.lst"), leaving the model in place for inspection.
void ReadModel(SolverContext& ctx, const TempDir& dir, const std::string& s_bytes);
// ReadModel, then the checks, the matrix and the conditions, stopping before the solve
// (node couplings finished).
void AssembleModel(SolverContext& ctx, const TempDir& dir, const std::string& s_bytes);
// ReadModel, then the whole process phase (the solve).
void SolveModel(SolverContext& ctx, const TempDir& dir, const std::string& s_bytes);
// Solves the assembled system by Gaussian elimination on a dense copy (small systems).
std::vector<double> DirectSolve(const LinearSystem& system);
// The last lines of a list, for checking message endings.
std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t count);
