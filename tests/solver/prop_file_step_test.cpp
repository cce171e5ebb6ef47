// The property file read as a step of a whole run.
#include <gtest/gtest.h>

#include "tests/solver/be_bytes.h"
#include "tests/solver/solver_test_util.h"

using namespace be_bytes;

namespace {

// Two cells along x: part 1 of material 1 (constant) and part 2 of material 2 (file).
std::string TwoCellSFile(const char* second_material) {
  // Part 1 has no box of its own, while the box 2 2 1 1 1 1 gives cell (2, 1, 1) to part 2, so
  // second_material decides whether that cell has a constant conductivity or one from the file.
  // The first slash closes the boxes of part 2, the second the PARTS command.
  return SFile(
      2, 1, 1,
      {"PROPERTY", "0", "2", "1 1 1.0 plain", std::string("1 1 ") + second_material, "CXYZ", "0", "0.0 0.001 0.002",
       "0", "0.0 0.001", "0", "0.0 0.001", "PARTS", "1 1 1.0 base", "2 2 0.0 wiring", "2 2 1 1 1 1", "/", "/"});
}

std::string CellRecord(int mdr, int i, int j, int k, double v) {
  return Rec(Int(mdr) + Int(i) + Int(j) + Int(k) + Real(v) + Real(v) + Real(v));
}

// The order is fixed: real size, material number, label, block identifier, cells, then an end mark
// for each level. The cell end mark keeps the full record length.
std::string PropForCell(int i) {
  return Rec(Int(8)) + Rec(Int(2)) + Rec(Padded("cap:anisotropy", 32)) + Rec(Int(0)) + CellRecord(0, i, 1, 1, 99.8) +
         CellRecord(-999, 0, 0, 0, 0) + Rec(Int(-999)) + Rec(Padded("exit", 32)) + Rec(Int(-999));
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(PropFileStep, FileMaterialTakesItsCellsFromTheFile) {
  TempDir dir;
  const auto prop = dir.Write("case.prop", PropForCell(2));
  const SolverRun run = RunSolver(dir, TwoCellSFile("file wiring"), prop.string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Contains(run.list, " *** PROP FILE READ (START) ***"));
  EXPECT_TRUE(Contains(run.list, "        THE NUMBER OF UNMATCHED POSITION :         0"));
  EXPECT_TRUE(Contains(run.list, " *** PROP FILE READ (END  ) ***"));
}

TEST(PropFileStep, StopsAreListedAndEndTheRun) {
  TempDir dir;
  const auto wrong_cell = dir.Write("wrong.prop", PropForCell(1));
  SolverRun run = RunSolver(dir, TwoCellSFile("file wiring"), wrong_cell.string());
  // Cell 1 is of material 1 but stands under material 2 in the file. Cell 2 is left without values
  // as well, yet the run reports the mismatch (236), not the shortage (234).
  EXPECT_EQ(run.status, 236);
  EXPECT_EQ(Tail(run.list, 2), (std::vector<std::string>{
                                   " //FE236//..  BOTH MAT NO.S AT SAME POSITION ARE NOT SAME IN PROP FILE AND S FILE",
                                   " STOP NO.=  236"}));

  // A missing file counts as insufficient data and stops the run right after the START line,
  // before the mismatch table's heading.
  run = RunSolver(dir, TwoCellSFile("file wiring"), (dir / "missing.prop").string());
  EXPECT_EQ(run.status, 234);
  EXPECT_EQ(Tail(run.list, 3),
            (std::vector<std::string>{" *** PROP FILE READ (START) ***",
                                      " //FE234//..  DATA IN PROP FILE IS INSUFFICIENT", " STOP NO.=  234"}));
}

TEST(PropFileStep, NoFileMaterialLeavesTheFileUnread) {
  TempDir dir;
  // Both materials are constant here, so a path with no file behind it must not matter.
  const SolverRun run = RunSolver(dir, TwoCellSFile("3.0 wiring"), (dir / "absent.prop").string());
  EXPECT_EQ(run.status, 0);
  for (const std::string& line : run.list) EXPECT_EQ(line.find("PROP FILE"), std::string::npos);
}
