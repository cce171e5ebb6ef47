// The S-file head, the grid, the command loop and the PARTS, CXYZ, PROPERTY, HEATPATH,
// SOLV and trace commands: listings, model contents and orderly stops on bad input.
#include <gtest/gtest.h>

#include "solver/context.h"
#include "solver/regions.h"
#include "tests/solver/solver_test_util.h"

namespace {

std::vector<std::string> GoldenInputListing() { return ReadTrimmedLines(KALVO_TESTDATA_DIR "/solver/block_input.lst"); }

// The count is capped at the number of lines, so a listing that came out too short fails the
// comparison instead of being read past its end.
std::vector<std::string> Head(const std::vector<std::string>& lines, std::size_t count) {
  return std::vector<std::string>(lines.begin(), lines.begin() + std::min(count, lines.size()));
}

std::string WithLfLineEnds(std::string bytes) {
  std::string lf;
  for (char c : bytes)
    if (c != '\r') lf += c;
  return lf;
}

// The validation block cut after its line n (1-based, not counting the mark).
std::string BlockCutAfter(int n) {
  // The search starts behind the three-byte mark and each pass moves end just past the next CR LF,
  // so n = 0 keeps the mark alone. n must not exceed the number of lines: a failed find returns
  // npos, and adding 2 wraps that round to 1.
  const std::string bytes = BlockSFile();
  std::size_t end = 3;  // the byte-order mark
  for (int line = 0; line < n; ++line) end = bytes.find("\r\n", end) + 2;
  return bytes.substr(0, end);
}

// Fits a grid of 1 x 1 x 1, since each axis has two coordinates, one more than its cells. The
// slash closes PARTS, so further commands can be appended.
const std::vector<std::string> kOneMaterial = {
    "PROPERTY", "0", "1", "1 1 1.0 solid", "CXYZ", "0", "0 1", "0", "0 1", "0", "0 1", "PARTS", "1 1 1.0 board", "/"};

std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The two message lines of an FE458 stop and its STOP line.
std::vector<std::string> Fe458(const std::string& keyword, const std::string& detail) {
  // An empty keyword gives FOR() in the message, the form expected when the input stops before a
  // command has been read.
  return {"//FE458//.. INVALID INPUT DATA FOR(" + keyword + ") COMMAND", std::string(13, ' ') + detail,
          " STOP NO.=  458"};
}

}  // namespace

TEST(SFileReading, ValidationBlockListsItsInputExactly) {
  TempDir dir;
  const std::vector<std::string> golden = GoldenInputListing();
  const SolverRun run = RunSolver(dir, BlockSFile());
  ASSERT_EQ(run.status, 0);
  // The golden file covers the input listing alone, so what the run prints after it is left out of
  // the comparison.
  EXPECT_EQ(Head(run.list, golden.size()), golden);

  TempDir lf_dir;
  const SolverRun lf_run = RunSolver(lf_dir, WithLfLineEnds(BlockSFile()));
  EXPECT_EQ(lf_run.status, 0);
  // Here the whole listing is compared, solve included: line ends must make no difference to the
  // run.
  EXPECT_EQ(lf_run.list, run.list);
}

TEST(SFileReading, ValidationBlockModel) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir, BlockSFile());
  ASSERT_EQ(ctx.status, 0);
  const Grid& grid = ctx.grid;
  // The arrays carry one extra layer of cells on each side of the 2 x 2 x 4 grid, which makes 4 *
  // 4 * 6 = 96 entries. That layer keeps material and part 0.
  ASSERT_EQ(grid.MAT.size(), 4u * 4u * 6u);
  for (int k = 0; k <= 5; ++k)
    for (int j = 0; j <= 3; ++j)
      for (int i = 0; i <= 3; ++i) {
        const bool inside = i >= 1 && i <= 2 && j >= 1 && j <= 2 && k >= 1 && k <= 4;
        const int expected = !inside ? 0 : (k <= 2 ? 1 : 2);
        EXPECT_EQ(grid.MAT[grid.At(i, j, k)], expected) << i << j << k;
        EXPECT_EQ(grid.MPA[grid.At(i, j, k)], expected) << i << j << k;
      }
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(grid.dz[k], 0.001, 1e-15);
  EXPECT_NEAR(grid.dx[2], 0.005, 1e-15);
  EXPECT_EQ(ctx.parts.count, 2);
  EXPECT_EQ(ctx.parts.names, (std::vector<std::string>{"Outside", "base", "cap"}));
  EXPECT_EQ(ctx.parts.materials[1], 1);
  EXPECT_EQ(ctx.parts.materials[2], 2);
  // Each part is two layers of 0.001 thick, so a volume of 2.0e-7 means a footprint of 1.0e-4. The
  // tolerance is tiny because the volumes are themselves so small; a customary 1e-12 would hide
  // real errors.
  EXPECT_NEAR(ctx.parts.volumes[1], 2.0e-7, 1e-20);
  EXPECT_NEAR(ctx.parts.volumes[2], 2.0e-7, 1e-20);
  EXPECT_EQ(ctx.materials.fluid_count, 0);
  EXPECT_EQ(ctx.materials.count, 2);
  EXPECT_EQ(ctx.materials.names[0], "Outside");
  EXPECT_EQ(ctx.materials.conductivity[2], (std::array<double, 3>{2.0, 2.0, 2.0}));
  // One row for each inner cell, 2 * 2 * 4; the surrounding layer has none.
  EXPECT_EQ(ctx.row_count, 16);
  EXPECT_EQ(ctx.run.ITR, 1000);
  EXPECT_EQ(ctx.run.EQC, 1e-6);
  EXPECT_EQ(ctx.run.ATEMP, 20.0);
  EXPECT_FALSE(ctx.trace);
  // Numbers start at 1 and run along i, then j, then k: 2 + 0 * 2 + 1 * 4 = 6.
  EXPECT_EQ(grid.CellNumber(2, 1, 2), 6);
}

TEST(SFileReading, CellNumbering) {
  Grid grid;
  grid.im = 3, grid.jm = 2, grid.km = 2;
  // With im = 3 and jm = 2 a layer holds 6 cells, so (2, 1, 2) is 2 + 0 * 3 + 1 * 6 = 8.
  EXPECT_EQ(grid.CellNumber(2, 1, 2), 8);
  int i = 0, j = 0, k = 0;
  grid.CellIjk(8, i, j, k);
  EXPECT_EQ((std::array<int, 3>{i, j, k}), (std::array<int, 3>{2, 1, 2}));
  // The last cell is the edge case for the way back: 12 is a multiple of both the line and the
  // layer length, so dividing without first taking off 1 would land in the next line and layer.
  grid.CellIjk(12, i, j, k);
  EXPECT_EQ((std::array<int, 3>{i, j, k}), (std::array<int, 3>{3, 2, 2}));
}

TEST(SFileReading, FileCutAnywhereBeforeGogoStopsWithEndOfFile) {
  // Cut inside the head, inside each command and between commands.
  for (int n : {0, 3, 5, 8, 11, 13, 17, 21, 23, 25, 26, 27, 30, 35, 40, 46, 49}) {
    TempDir dir;
    const SolverRun run = RunSolver(dir, BlockCutAfter(n));
    EXPECT_EQ(run.status, 458) << n;
    // Guards the index below, which would wrap round on a listing of fewer than two lines.
    ASSERT_GE(run.list.size(), 3u) << n;
    // The detail is the last line but one, ahead of the STOP line. The keyword in the message
    // depends on where the cut falls, so it is not compared.
    EXPECT_EQ(run.list[run.list.size() - 2], std::string(13, ' ') + "UNEXPECTED END OF FILE") << n;
    // A run stopped by bad input must leave no work file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "case_work.s"));
  }
}

TEST(SFileReading, BadInputStopsInOrderWithADetail) {
  struct Case {
    std::vector<std::string> body;
    std::string keyword, detail;
  };
  // The grid is 2 x 2 x 4. The boxes with i from 0 to 3 and k up to 5 reach only into the extra
  // layer around the grid, which the arrays do hold, and are still refused; the box of -1 lies
  // beyond even that. A number with a letter behind it, such as 1.0q, is refused as a whole and
  // not read as 1.0.
  const std::vector<Case> cases = {
      {{"PROPERTY", "0", "x"}, "PROPERTY", "INVALID NUMBER"},
      {{"PROPERTY", "-1"}, "PROPERTY", "INVALID COUNT"},
      {{"PROPERTY", "0", "1", "1 1 abc solid"}, "PROPERTY", "INVALID NUMBER"},
      {{"PROPERTY", "0", "1", "1 1 1.0"}, "PROPERTY", "MISSING VALUE"},
      {{"CXYZ", "0", "0 1.0q"}, "CXYZ", "INVALID NUMBER"},
      {{"PARTS", "1 1 1.0 board", "2 1 0.0 chip", "0 3 1 2 1 4", "/", "/"}, "PARTS", "INDEX OUT OF GRID"},
      {{"PARTS", "1 1 1.0 board", "2 1 0.0 chip", "-1 -1 -1 -1 -1 -1", "/", "/"}, "PARTS", "INDEX OUT OF GRID"},
      {{"PARTS", "1 1 1.0 board", "2 1 0.0 chip", "1 2 1 2 4 5", "/", "/"}, "PARTS", "INDEX OUT OF GRID"},
      {{"PARTS", "0 1 1.0 board", "/"}, "PARTS", "INVALID PART NUMBER"},
      {{"PARTS", "1 1 1.0 board", "2 1 0.0 chip", "1 2 1", "/", "/"}, "PARTS", "MISSING VALUE"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const SolverRun run = RunSolver(dir, SFile(2, 2, 4, c.body));
    // body[1], the line after the keyword, only labels a failing case, so each body needs at least
    // two lines.
    EXPECT_EQ(run.status, 458) << c.body[1];
    EXPECT_EQ(Tail(run.list, 3), Fe458(c.keyword, c.detail)) << c.body[1];
  }
}

TEST(SFileReading, BadGridSizeStops) {
  // 2000 * 2000 * 2000 is 8e9 cells, more than a 32-bit int can count, so sizes that are each
  // valid can still be refused together. The stop comes before a command is read, hence the empty
  // keyword.
  for (const auto& sizes : std::vector<std::array<int, 3>>{{0, 2, 2}, {-3, 2, 2}, {2000, 2000, 2000}}) {
    TempDir dir;
    const SolverRun run = RunSolver(dir, SFile(sizes[0], sizes[1], sizes[2], kOneMaterial));
    EXPECT_EQ(run.status, 458);
    EXPECT_EQ(Tail(run.list, 3), Fe458("", "INVALID COUNT"));
  }
}

TEST(SFileReading, EmptyBoxesSetNothingAndLaterBoxesWin) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir,
            SFile(3, 1, 1,
                  {"PARTS", "1 1 1.0 board", "2 2 0.0 a", "1 2 1 1 1 1", "/", "3 3 0.0 b", "2 3 1 1 1 1", "3 1 1 1 1 1",
                   "9 -4 5 5 5 5", "/", "/"}));
  // The boxes 3 1 and 9 -4 run backwards in i and are therefore empty. The second also has indices
  // outside the grid, yet it does not stop the run: an empty box is passed over without the range
  // check that a filled one gets.
  ASSERT_EQ(ctx.status, 0);
  const Grid& g = ctx.grid;
  EXPECT_EQ(g.MPA[g.At(1, 1, 1)], 2);
  // Cell 2 lies in the boxes of both part 2 and part 3, and the later one keeps it.
  EXPECT_EQ(g.MPA[g.At(2, 1, 1)], 3);
  EXPECT_EQ(g.MAT[g.At(3, 1, 1)], 3);
  EXPECT_EQ(g.MPA[g.At(4, 1, 1)], 0);
  EXPECT_EQ(ctx.parts.count, 3);
}

TEST(SFileReading, CoordinatesMaySpreadOverLines) {
  TempDir dir;
  SolverContext ctx;
  // Three cells need four x coordinates, here taken from three lines. Commas, three-digit
  // exponents and a d in place of e are accepted, and once the fourth value is found the rest of
  // its line is ignored.
  ReadModel(ctx, dir,
            SFile(3, 1, 1, {"CXYZ", "   0", "0.0, 1.0e-003", "2.0E-3", "3.0d-3 junk after", "0", "0 1", "0", "0 1"}));
  ASSERT_EQ(ctx.status, 0);
  EXPECT_EQ(ctx.grid.x, (std::vector<double>{0.0, 1e-3, 2e-3, 3e-3}));
  // dx counts from 1 while x counts from 0: dx[3] is x[3] - x[2].
  EXPECT_DOUBLE_EQ(ctx.grid.dx[3], 1e-3);
}

TEST(SFileReading, PropertyKinds) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir,
            SFile(1, 1, 1,
                  {"PROPERTY", "1", "boussinesq 0 0 0.025 air", "1.0 2.0", "3", "1 1 anisotropy fr4", "0.3 0.4 5.0",
                   "1 1 Anisotropy7 odd", "1 1 398 copper"}));
  EXPECT_EQ(ctx.status, 458);  // "Anisotropy7" is no keyword and no number
  TempDir dir2;
  SolverContext ok;
  ReadModel(ok, dir2,
            SFile(1, 1, 1,
                  {"PROPERTY", "1", "boussinesq 0 0 0.025 air", "1.0 2.0", "2", "1 1 anisotropy fr4", "0.3 0.4 5.0",
                   "1 1 398 copper"}));
  ASSERT_EQ(ok.status, 0);
  // Fluids and solids share one numbering, fluids first: air is 1, fr4 is 2 and copper is 3, with
  // slot 0 kept for the outside.
  EXPECT_EQ(ok.materials.count, 3);
  EXPECT_EQ(ok.materials.fluid_count, 1);
  EXPECT_EQ(ok.materials.names, (std::vector<std::string>{"Outside", "air", "fr4", "copper"}));
  EXPECT_EQ(ok.materials.kinds[2], kAnisotropicMaterial);
  EXPECT_EQ(ok.materials.conductivity[2], (std::array<double, 3>{0.3, 0.4, 5.0}));
  // A single conductivity is spread over all three directions, while the anisotropic material
  // takes its triple from a line of its own.
  EXPECT_EQ(ok.materials.conductivity[1], (std::array<double, 3>{0.025, 0.025, 0.025}));
  EXPECT_TRUE(ok.materials.IsSolid(2));
  EXPECT_FALSE(ok.materials.IsSolid(1));
}

TEST(SFileReading, FileMaterialWithoutPropFileStopsWithFe459) {
  TempDir dir;
  // No property file path is passed. The material is listed before the stop, so its line stands
  // just ahead of the message.
  const SolverRun run = RunSolver(dir, SFile(1, 1, 1, {"PROPERTY", "0", "1", "1 1 file fr4"}));
  EXPECT_EQ(run.status, 459);
  EXPECT_EQ(Tail(run.list, 3),
            (std::vector<std::string>{"        anisotropy : KAPAX,Y,Z= file input",
                                      " //FE459//.. PROP FILE IS NOT SPECIFIED.", " STOP NO.=  459"}));
}

TEST(SFileReading, SolvCommand) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir, SFile(1, 1, 1, {"SOLV", "  5 15    500   0   1.000000e-008", "/"}));
  ASSERT_EQ(ctx.status, 0);
  EXPECT_EQ(ctx.run.ITR, 500);
  EXPECT_EQ(ctx.run.EQC, 1e-8);
  // The listing must be closed before it is read back, or buffered lines could be missing from the
  // file.
  ctx.list.Close();
  const auto lines = ReadTrimmedLines(dir / "model.lst");
  const std::vector<std::string> expected = {" +++ ITERATION PARAMETERS (SOLV) +++",
                                             "   EQ.  MTD*  ITR*        OMG*        EQC*",
                                             "    T.    15   500   0.000E+00   1.000E-08"};
  // Six lines of the listing head come first, so the SOLV block starts at index 6.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 9), expected);

  // Each further line replaces the settings of the one before, and text after the fifth value is
  // ignored.
  SolverContext twice;
  ReadModel(twice, dir, SFile(1, 1, 1, {"SOLV", "5 15 500 0 1.0E-8", "5 15 2000 0 1.0E-7 extra", "/"}));
  EXPECT_EQ(twice.run.ITR, 2000);
  EXPECT_EQ(twice.run.EQC, 1e-7);

  const std::vector<std::pair<std::string, std::string>> bad = {{"5 14 1000 0 1.0E-6", "INVALID MTDS WAS SPECIFIED"},
                                                                {"4 15 1000 0 1.0E-6", "INVALID MEQS WAS SPECIFIED"},
                                                                {"5 15 1000 0", "INVALID INPUT"}};
  for (const auto& [line, detail] : bad) {
    const SolverRun run = RunSolver(dir, SFile(1, 1, 1, {"SOLV", line, "/"}));
    EXPECT_EQ(run.status, 458);
    EXPECT_EQ(Tail(run.list, 3), Fe458("SOLV", detail));
  }
  std::string cut = SFile(1, 1, 1, {"SOLV"});
  // The last six bytes are GOGO and its line end, so the file ends right after the keyword. SOLV
  // reports this as a bad line, not as an unexpected end of file.
  cut.resize(cut.size() - 6);  // without "GOGO"
  EXPECT_EQ(Tail(RunSolver(dir, cut).list, 3), Fe458("SOLV", "INVALID INPUT"));
}

TEST(SFileReading, HeatpathAndTraceCommands) {
  TempDir dir;
  SolverContext ctx;
  ReadModel(ctx, dir,
            SFile(1, 1, 1,
                  {"HEATPATH", "other", "atmosphere", "35.0", "/end", "KESTRON", "gogo",
                   "Kestron      ignored from column 17"}));
  // A line that merely begins with a slash, here /end, closes HEATPATH, and the unknown type
  // before atmosphere is passed over. The all-capitals form of the trace keyword does not switch
  // the trace on.
  ASSERT_EQ(ctx.status, 0);
  EXPECT_EQ(ctx.run.ATEMP, 35.0);
  EXPECT_FALSE(ctx.trace);  // text within the first 16 columns spoils the keyword record

  SolverContext traced;
  ReadModel(traced, dir, SFile(1, 1, 1, {"Kestron", "PARTS           text after column 16", "1 1 1.0 board", "/"}));
  ASSERT_EQ(traced.status, 0);
  EXPECT_TRUE(traced.trace);
  EXPECT_EQ(traced.parts.count, 1);
  traced.list.Close();
  const auto lines = ReadTrimmedLines(dir / "model.lst");
  EXPECT_EQ(lines[6], " +++ KESTRON COMMAND IS SELECTED (Kestron) +++");
  EXPECT_EQ(lines[7], " +++ PARTS DATA (PARTS) +++");

  ctx.list.Close();
}

TEST(SFileReading, HeatpathListing) {
  TempDir dir;
  const SolverRun run = RunSolver(dir, SFile(1, 1, 1, With(kOneMaterial, {"HEATPATH", "atmosphere", "35.0", "/"})));
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> expected = {" +++ HEAT PATH INFORMATION (HEATPATH) +++", "  LTYPE:[atmosphere]",
                                             "        ATEMP =     35.0000"};
  // The heading is searched for because its place depends on how many lines the earlier commands
  // list.
  auto at = std::find(run.list.begin(), run.list.end(), expected[0]);
  ASSERT_NE(at, run.list.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 3), expected);
}

TEST(SFileReading, LinesAfterGogoAreNeverRead) {
  TempDir dir;
  // If it were read, the second PROPERTY would stop the run with 458 on its text line, so status 0
  // shows that reading ended at GOGO.
  std::string bytes = SFile(1, 1, 1, kOneMaterial) + "PROPERTY\r\nnot a number\r\n";
  EXPECT_EQ(RunSolver(dir, bytes).status, 0);
}
