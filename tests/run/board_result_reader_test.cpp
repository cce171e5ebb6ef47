#include "run/board_result_reader.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "tests/support/board_result_fixture.h"
#include "tests/support/fld_fixture.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

// IM = 2, JM = KM = 1 with distinct fluxes and three part records of 0, 2 and 1 entries.
BoardResultContent SmallBoard() {
  BoardResultContent c;
  c.hfx = {10, 20, 30};      // (IM+1) x JM x KM
  c.hfy = {1, 2, 3, 4};      // IM x (JM+1) x KM
  c.hfz = {-1, -2, -3, -4};  // IM x JM x (KM+1)
  c.parts = {{}, {{1, 1, 1, -3, 40.5, 100.0}, {2, 1, 2, 3, 41.5, -50.0}}, {{3, 1, 1, 1, 30.0, 7.0}}};
  return c;
}

}  // namespace

TEST(BoardResultReader, FillsTheResultGridsFromASolverFile) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  ResultCellField field;
  ASSERT_EQ(ReadBoardResult(dir.Write("T.pcb", BoardResultFile(SmallBoard())), field, said), ResultReadStatus::Ok);
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(host.logLines, (std::vector<std::string>{"*Start Read PCB", "*End Read PCB"}));

  EXPECT_EQ(field.ResultLinesX, 3);
  EXPECT_EQ(field.ResultLinesY, 2);
  EXPECT_EQ(field.ResultLinesZ, 2);
  EXPECT_EQ(field.FluxCellsX, 2);
  EXPECT_EQ(field.FluxCellsY, 1);
  EXPECT_EQ(field.FluxCellsZ, 1);
  // Nodes 3 x 2 x 2. With one cell row in y and z, every node sees exactly one x face
  // of its column; along y, interior node columns average the two cells beside them.
  ASSERT_EQ(field.NodeFluxX.size(), 12u);
  ASSERT_EQ(field.NodeFluxY.size(), 12u);
  for (int node = 0; node < 12; ++node) {
    const int i = node % 3, j = node / 3 % 2;
    EXPECT_DOUBLE_EQ(field.NodeFluxX[node], 0.01 * static_cast<double>(10 * (i + 1))) << node;
    const double y0 = j == 0 ? 1 : 3, y1 = j == 0 ? 2 : 4;  // hfy at i' = 0, 1 of row j
    const double expectedY = i == 0 ? y0 : i == 2 ? y1 : (y0 + y1) / 2;
    EXPECT_DOUBLE_EQ(field.NodeFluxY[node], 0.01 * expectedY) << node;
  }

  EXPECT_EQ(field.PartFaceCount, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(field.PartFaceOffset, (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(field.PartFaceI, (ResultArray<int>{1, 2, 3}));
  EXPECT_EQ(field.PartFaceJ, (ResultArray<int>{1, 1, 1}));
  EXPECT_EQ(field.PartFaceK, (ResultArray<int>{1, 2, 1}));
  EXPECT_EQ(field.PartFaceDir, (ResultArray<int>{-3, 3, 1}));
  EXPECT_EQ(field.PartFaceTemp, (ResultArray<double>{40.5, 41.5, 30.0}));
}

// Bytes held in memory read as the same bytes in a file, at any block size, and a
// broken reading names the file it stands for.
TEST(BoardResultReader, BytesInMemoryReadAsTheirFile) {
  RecordingHost host;
  TempDir dir;
  const std::string whole = BoardResultFile(SmallBoard());
  const auto path = dir.Write("T.pcb", whole);
  for (const int blockSize : {7, 64, kResultReadBlockSize}) {
    SCOPED_TRACE(blockSize);
    Messages said;
    ResultCellField fromFile, fromBytes;
    ASSERT_EQ(ReadBoardResult(path, fromFile, said, blockSize), ResultReadStatus::Ok);
    ASSERT_EQ(ReadBoardResultBytes(whole, "T.pcb", fromBytes, said, blockSize), ResultReadStatus::Ok);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(fromBytes.ResultLinesX, fromFile.ResultLinesX);
    EXPECT_EQ(fromBytes.NodeFluxX, fromFile.NodeFluxX);
    EXPECT_EQ(fromBytes.NodeFluxY, fromFile.NodeFluxY);
    EXPECT_EQ(fromBytes.PartFaceTemp, fromFile.PartFaceTemp);

    for (const std::string& broken : {whole.substr(0, whole.size() - 10), std::string()}) {
      said.clear();
      EXPECT_EQ(ReadBoardResultBytes(broken, "cut.pcb", fromBytes, said, blockSize), ResultReadStatus::Broken);
      EXPECT_EQ(fromBytes.ResultLinesX, 0);
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0].where, "cut.pcb");
    }
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST(BoardResultReader, OneCellGridAndManyBlockArrays) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  BoardResultContent one;
  one.im = one.jm = one.km = 1;
  one.hfx = {5, -7};
  one.hfy = {11, 13};
  one.hfz = {0, 0};
  ResultCellField field;
  ASSERT_EQ(ReadBoardResult(dir.Write("one.pcb", BoardResultFile(one)), field, said), ResultReadStatus::Ok);
  ASSERT_EQ(field.NodeFluxX.size(), 8u);
  for (int node = 0; node < 8; ++node) {
    EXPECT_DOUBLE_EQ(field.NodeFluxX[node], node % 2 == 0 ? 0.05 : -0.07);
    EXPECT_DOUBLE_EQ(field.NodeFluxY[node], node / 2 % 2 == 0 ? 0.11 : 0.13);
  }

  // Arrays of many blocks, read through a small cache so reads cross block edges.
  BoardResultContent big;
  big.im = 20, big.jm = 15, big.km = 3;
  for (int n = 0; n < 21 * 15 * 3; ++n) big.hfx.push_back(n * 0.25);
  big.hfy.assign(20 * 16 * 3, 1.0);
  big.hfz.assign(20 * 15 * 4, 2.0);
  std::vector<PartFaceFixture> many;
  for (int e = 0; e < 600; ++e) many.push_back({1 + e % 20, 1 + e % 15, 1 + e % 4, 3, 20.0 + e, 0});
  big.parts = {{}, many};
  for (const int blockSize : {1024, 7}) {
    ASSERT_EQ(ReadBoardResult(dir.Write("big.pcb", BoardResultFile(big)), field, said, blockSize),
              ResultReadStatus::Ok);
    // The last node takes the last x face of its column; the y faces are all 1. The
    // part faces after the z fluxes read whole: those were passed over block by block.
    ASSERT_EQ(field.NodeFluxX.size(), 21u * 16u * 4u);
    EXPECT_DOUBLE_EQ(field.NodeFluxX.back(), 0.01 * 0.25 * (20 + 21 * (14 + 15 * 2)));
    EXPECT_DOUBLE_EQ(field.NodeFluxY[0], 0.01);
    ASSERT_EQ(field.PartFaceTemp.size(), 600u);
    EXPECT_EQ(field.PartFaceTemp[599], 619.0);
    EXPECT_EQ(field.PartFaceK[598], 1 + 598 % 4);
  }
  EXPECT_TRUE(said.empty());
}

TEST(BoardResultReader, KeysAreMatchedExactlyAndAbsentKeysKeepTheirMembers) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  ResultCellField field;
  field.ResultLinesX = 9;
  field.NodeFluxX = {1.0};
  field.PartFaceCount = {4};
  // Only other keys, "MAT" in the wrong case and with a suffix.
  FldFixture f;
  f.Head("BRNC-PCB", 1);
  f.KeyWith("Encoding", FldFixture().TextItem("UTF-8", 32));
  f.KeyWith("mat", FldFixture().IntItem({1, 1, 1}).IntItem({1}));
  f.KeyWith("MATX", FldFixture().IntItem({1, 1, 1}).IntItem({1}));
  f.KeyWith("Future:Key", FldFixture().RealItem({1, 2}).TextItem("x"));
  f.DataEnd();
  ASSERT_EQ(ReadBoardResult(dir.Write("a.pcb", f.bytes()), field, said), ResultReadStatus::Ok);
  EXPECT_EQ(field.ResultLinesX, 9);
  EXPECT_EQ(field.NodeFluxX, ResultArray<double>{1.0});
  EXPECT_EQ(field.PartFaceCount, std::vector<int>{4});

  // "MAT" padded to 32 characters (as written) matches; no part lists: P = 0 empties them.
  FldFixture g;
  g.Head("BRNC-PCB", 1);
  g.KeyWith("MAT", FldFixture().IntItem({4, 5, 6}).IntItem(std::vector<std::int32_t>(120, 1)));
  g.KeyWith("ScalarOnParts:TEMP", FldFixture().IntItem({0}));
  g.DataEnd();
  ASSERT_EQ(ReadBoardResult(dir.Write("b.pcb", g.bytes()), field, said), ResultReadStatus::Ok);
  EXPECT_EQ(field.ResultLinesX, 5);
  EXPECT_EQ(field.ResultLinesY, 6);
  EXPECT_EQ(field.ResultLinesZ, 7);
  EXPECT_TRUE(field.PartFaceCount.empty());
  EXPECT_TRUE(field.PartFaceOffset.empty());
  EXPECT_TRUE(field.PartFaceTemp.empty());
  EXPECT_EQ(field.NodeFluxX, ResultArray<double>{1.0});
  EXPECT_TRUE(said.empty());
}

TEST(BoardResultReader, AMissingFileClearsTheFieldWithoutAMessage) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  ResultCellField& field = doc.ResultCells;
  field.ResultLinesX = 3;
  field.NodeFluxX = {1.0};
  EXPECT_EQ(ReadBoardResult(dir / "none.pcb", field, said), ResultReadStatus::Missing);
  EXPECT_EQ(field.ResultLinesX, 0);
  EXPECT_TRUE(field.NodeFluxX.empty());
  EXPECT_TRUE(said.empty());
}

TEST(BoardResultReader, DamagedFilesEndWithOneMessageAndNoResult) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  const std::string whole = BoardResultFile(SmallBoard());
  std::vector<std::string> damaged;
  // Truncations at many places, among them the file without its "DataEnd".
  for (std::size_t cut = 0; cut < whole.size(); cut += 13) damaged.push_back(whole.substr(0, cut));
  // Single bytes flipped all over the file.
  for (std::size_t at = 0; at < whole.size(); at += 7) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0xA5);
    damaged.push_back(bytes);
  }
  // A part face outside the solved grid.
  BoardResultContent outside = SmallBoard();
  outside.parts[2][0].i = 4;
  damaged.push_back(BoardResultFile(outside));

  int broken = 0;
  for (const std::string& bytes : damaged) {
    ResultCellField field;
    field.ResultLinesX = 77;
    said.clear();
    const ResultReadStatus status = ReadBoardResult(dir.Write("d.pcb", bytes), field, said);
    if (status == ResultReadStatus::Ok) continue;  // a flip inside a value
    ++broken;
    EXPECT_EQ(status, ResultReadStatus::Broken);
    EXPECT_EQ(field.ResultLinesX, 0);
    EXPECT_LE(said.size(), 1u);
  }
  EXPECT_GT(broken, static_cast<int>(whole.size() / 13));

  ResultCellField field;
  said.clear();
  EXPECT_EQ(ReadBoardResult(dir.Write("t.pcb", whole.substr(0, whole.size() - 10)), field, said),
            ResultReadStatus::Broken);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"This File is not valid (not found DataEnd) "});
  EXPECT_TRUE(host.messages.empty()) << "the caller shows what the reader said";
}
