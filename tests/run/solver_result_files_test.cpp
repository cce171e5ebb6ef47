// The solver's two result files read back by the program's readers: the validation block
// (2 x 2 x 4 cells, 1 W spread over the lower part "base", the top face cooled at
// 1000 W/m2K towards 20 degrees) is one-dimensional, so every value has a closed form.
#include <gtest/gtest.h>

#include "model/text_file.h"
#include "run/board_result_reader.h"
#include "run/fld_records.h"
#include "run/heat_path_reader.h"
#include "run/solver_file_road.h"
#include "solver/solver_entry.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct SolvedBlock {
  SolvedBlock() {
    const auto s = dir.Write("block.s", TempDir::Read(KALVO_TESTDATA_DIR "/solver/block.s"));
    HandTheSolverTheRoad();
    status = RunPcbSolver(s.string(), (dir / "block.lst").string(), hpt().string(), pcb().string(), "");
  }
  std::filesystem::path hpt() const { return dir / "block.hpt"; }
  std::filesystem::path pcb() const { return dir / "block.pcb"; }

  TempDir dir;
  int status = -1;
};

// The z face fluxes of a board result file as the solver wrote them (the program's
// reader keeps only the node vectors the view draws).
std::vector<double> FaceFluxesZ(const std::filesystem::path& pcb) {
  CBufferedFile file;
  std::vector<double> x, y, z;
  if (!file.Open(pcb, kEncodingUtf8, kResultReadBlockSize)) return z;
  FldReadHead(file);
  for (std::string key; (key = TrimTrailingBlanks(FldReadTextRecord(file))) != "DataEnd"; FldSkipItems(file)) {
    if (key != "FC_Vector:HFLX") continue;
    std::vector<std::int32_t> dims;
    FldReadInts(file, dims, 3);
    const std::size_t im = dims[0], jm = dims[1], km = dims[2];
    FldReadReals(file, x, (im + 1) * jm * km);
    FldReadReals(file, y, im * (jm + 1) * km);
    FldReadReals(file, z, im * jm * (km + 1));
    break;
  }
  return z;
}

}  // namespace

TEST(SolverResultFiles, BoardResultOfTheBlockReadsBack) {
  RecordingHost host;
  SolvedBlock block;
  ASSERT_EQ(block.status, 0);
  ResultCellField field;
  Messages said;
  ASSERT_EQ(ReadBoardResult(block.pcb(), field, said), ResultReadStatus::Ok) << ConsoleText(said);
  EXPECT_EQ(field.ResultLinesX, 3);
  EXPECT_EQ(field.ResultLinesZ, 5);
  EXPECT_EQ(field.FluxCellsZ, 4);
  const std::vector<double> fluxZ = FaceFluxesZ(block.pcb());
  ASSERT_EQ(fluxZ.size(), 2u * 2u * 5u);
  // 1 W through the 1e-4 m2 top leaves upwards: +10000 W/m2 on every top face; the faces
  // between two cells of one material carry the conducted heat as well.
  for (int n = 16; n < 20; ++n) EXPECT_NEAR(fluxZ[n], 10000.0, 1e-2) << n;
  for (int n = 12; n < 16; ++n) EXPECT_NEAR(fluxZ[n], 10000.0, 1e-2) << n;
  for (int n = 0; n < 4; ++n) EXPECT_EQ(fluxZ[n], 0.0);
  // The top faces belong to part 2 ("cap", record 1), at the surface temperature 30.
  ASSERT_EQ(field.PartFaceCount, (std::vector<int>{0, 4}));
  EXPECT_EQ(field.PartFaceDir, (ResultArray<int>{3, 3, 3, 3}));
  EXPECT_EQ(field.PartFaceK, (ResultArray<int>{5, 5, 5, 5}));
  for (double t : field.PartFaceTemp) EXPECT_NEAR(t, 30.0, 1e-4);
}

TEST(SolverResultFiles, HeatPathFileOfTheBlockReadsBackIntoThePartsList) {
  RecordingHost host;
  SolvedBlock block;
  ASSERT_EQ(block.status, 0);
  HeatPathResults results;
  Messages said;
  ASSERT_EQ(ReadHeatPathResult(block.hpt(), results, said), ResultReadStatus::Ok) << ConsoleText(said);
  ASSERT_EQ(results.PartsInfoList.size(), 2u);
  const PartsInfo& base = results.PartsInfoList[0];
  const PartsInfo& cap = results.PartsInfoList[1];
  EXPECT_EQ(base.Name, "base");
  EXPECT_EQ(cap.Name, "cap");
  EXPECT_NEAR(base.Heat, 1.0, 1e-9);  // the volume source of the lower part
  EXPECT_EQ(cap.Heat, 0.0);
  EXPECT_NEAR(base.Volume, 2e-7, 1e-20);
  // Cell centres: 60 and 50 in the base (k = 0.5), 37.5 and 32.5 in the cap (k = 2).
  EXPECT_NEAR(base.MaxTemp, 60.0, 1e-3);
  EXPECT_NEAR(base.AvgTemp, 55.0, 1e-3);
  EXPECT_NEAR(cap.MaxTemp, 37.5, 1e-3);
  EXPECT_NEAR(cap.AvgTemp, 35.0, 1e-3);
  // The cap's cooled top is its only wall: shared with the outside at 30 degrees.
  ASSERT_EQ(cap.ContactPart, (std::vector<int>{-1}));
  EXPECT_NEAR(cap.ContactMeanTemp[0], 30.0, 1e-4);
  EXPECT_TRUE(base.ContactPart.empty());
}
