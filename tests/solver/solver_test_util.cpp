/*
 * Builds S files as text, runs the solver on them and reads back what it leaves. SFile puts a body
 * between SFileHead and GOGO and hands the lines to SFileBytes. RunSolver takes such bytes through
 * the program's entry point, while ReadModel, AssembleModel and SolveModel write them to disk and
 * stop at a phase, with the state left in the caller's SolverContext. DirectSolve gives a second
 * answer for an assembled system, independent of the solver's own solve.
 */
#include "tests/solver/solver_test_util.h"

#include <cmath>
#include <fstream>

#include "solver/phases.h"
#include "solver/solver_callbacks.h"
#include "solver/solver_entry.h"
#include "tests/support/assembled_system.h"

std::vector<std::string> SFileHead(int im, int jm, int km) {
  char sizes[160];
  std::snprintf(sizes, sizeof sizes, "           %8d   %8d   %8d     1           1           0           0           0",
                im, jm, km);
  return {"SDAT",         "VORTAN  ", "          12           0           0         UTF-8",
          "           3", "/",        "design no.1",
          "           1", sizes,      "           0"};
}

std::string SFileBytes(const std::vector<std::string>& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string SFile(int im, int jm, int km, const std::vector<std::string>& body) {
  std::vector<std::string> lines = SFileHead(im, jm, km);
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("GOGO");
  return SFileBytes(lines);
}

std::string BlockSFile() { return TempDir::Read(KALVO_TESTDATA_DIR "/solver/block.s"); }

std::vector<std::string> ReadTrimmedLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // Binary mode keeps the CR, so it is cut here before the blanks; a file that cannot be opened
  // gives no lines.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t end = line.find_last_not_of(' ');
    lines.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
  }
  return lines;
}

SolverRun RunSolver(const TempDir& dir, const std::string& s_bytes, const std::string& prop_path) {
  const auto s_path = dir.Write("case.s", s_bytes);
  const auto list_path = dir / "case.lst";
  SolverRun run;
  run.status = RunPcbSolver(s_path.string(), list_path.string(), "", "", prop_path);
  run.list = ReadTrimmedLines(list_path);
  return run;
}

void ReadModel(SolverContext& ctx, const TempDir& dir, const std::string& s_bytes) {
  ReadSFile(ctx, dir.Write("model.s", s_bytes).string(), (dir / "model.lst").string());
}

void AssembleModel(SolverContext& ctx, const TempDir& dir, const std::string& s_bytes) {
  AssembleSFile(ctx, dir.Write("model.s", s_bytes).string(), (dir / "model.lst").string());
}

void SolveModel(SolverContext& ctx, const TempDir& dir, const std::string& s_bytes) {
  ReadModel(ctx, dir, s_bytes);
  BRENIC_PCB_PROCESS(ctx);
}

std::vector<double> DirectSolve(const LinearSystem& system) {
  const int n = system.Rows();
  // Column n holds the right-hand side, so row swaps and eliminations carry it along.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) a[r][c] = r == c ? system.DIAG[r] : system.Coefficient(r, c);
    a[r][n] = system.RHS[r];
  }
  for (int col = 0; col < n; ++col) {
    // The largest entry left in the column becomes the pivot, which keeps factor at 1 or below in
    // size. The matrix must not be singular, or the pivot is 0.
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const double factor = a[r][col] / a[col][col];
      for (int c = col; c <= n; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  std::vector<double> x(n, 0.0);
  // From the last row up, since row r needs the x values of the columns to its right.
  for (int r = n - 1; r >= 0; --r) {
    double sum = a[r][n];
    for (int c = r + 1; c < n; ++c) sum -= a[r][c] * x[c];
    x[r] = sum / a[r][r];
  }
  return x;
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t count) {
  // Without this, a count above the size would step back before begin().
  if (lines.size() <= count) return lines;
  return std::vector<std::string>(lines.end() - count, lines.end());
}
