#include "solver/pcb_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/plane_team.h"
#include "tests/solver/be_bytes.h"
#include "tests/solver/solved_context.h"
#include "tests/support/temp_dir.h"

using namespace be_bytes;

namespace {

// One cell of 10 x 20 x 1 mm, k = 0.5, at 30 degrees, whose top face conducts to 20
// degrees: the flux is (20 - 30) / (0.5 x 1 mm / 0.5) = -10000 W/m2 from the frame above
// into the cell, i.e. +10000 along +z, and the face temperature is 20.
struct OneCellBoard : SolvedContext {
  OneCellBoard() : SolvedContext(1, 1, 1, 0.01, 0.02, 0.001) {
    const int m = AddMaterial("epoxy", 0.5);
    const int p = AddPart("board", m);
    SetCell(1, 1, 1, m, p, 30.0);
    const int top = AddRegion("top", kAreaRegion, {{1, 1, 2, 3}});
    AddAentGroup(kConduction, 20.0, 0.0, {top});
  }
};

std::string Lines(const std::filesystem::path& path) { return TempDir::Read(path); }

// Three planes of 4 x 3 cells with a temperature that varies along every axis: inner
// faces on all three axes, a wall under the top plane (another part) and transfer2 faces
// on top. The team of solve threads is set for as long as the board lives.
struct LayeredBoard : SolvedContext {
  explicit LayeredBoard(int threads) : SolvedContext(4, 3, 3, 1e-3, 2e-3, 0.5e-3) {
    SetSolveThreads(threads);
    const int m = AddMaterial("m", 1.5);
    AddPart("low", m);
    AddPart("high", m);
    std::vector<RegionEntry> wall, top;
    for (int k = 1; k <= 3; ++k)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i) SetCell(i, j, k, m, k == 3 ? 2 : 1, 20.0 + i + 2.5 * j + 7.0 * k);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) {
        wall.push_back({i, j, 3, -3});
        top.push_back({i, j, 4, 3});
      }
    AddAentGroup(kConduction, 0.0, 0.0, {AddRegion("wall", kAreaRegion, wall)});
    AddAentGroup(kTransfer2, 20.0, 10.0, {AddRegion("top", kAreaRegion, top)});
  }
  ~LayeredBoard() { SetSolveThreads(0); }
};

// Six by five cells in three planes, of four parts in blocks of two by two cells that
// shift from plane to plane: walls between parts on every axis inside, some entries
// named from the upper cell and some from the lower one, and transfer2 faces on top. The
// walk has more entries than the shares of four threads, and the parts' entries lie in
// many of them.
struct FourPartBoard : SolvedContext {
  explicit FourPartBoard(int threads) : SolvedContext(6, 5, 3, 1e-3, 1.5e-3, 0.4e-3) {
    SetSolveThreads(threads);
    const int m = AddMaterial("m", 2.0);
    for (const char* name : {"a", "b", "c", "d"}) AddPart(name, m);
    auto part = [](int i, int j, int k) { return 1 + ((i - 1) / 2 + (j - 1) / 2 + k) % 4; };
    for (int k = 1; k <= 3; ++k)
      for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 6; ++i) SetCell(i, j, k, m, part(i, j, k), 20.0 + 1.5 * i - 0.75 * j + 4.0 * k);
    std::vector<RegionEntry> inner, top;
    for (int k = 1; k <= 3; ++k)
      for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 6; ++i) {
          if (i > 1) inner.push_back({i, j, k, (i + j) % 2 == 0 ? 1 : -1});
          if (j > 1) inner.push_back({i, j, k, 2});
          if (k > 1) inner.push_back({i, j, k, -3});
          if (k == 3) top.push_back({i, j, 4, 3});
        }
    AddAentGroup(kConduction, 0.0, 0.0, {AddRegion("inner", kAreaRegion, inner)});
    AddAentGroup(kTransfer2, 25.0, 12.0, {AddRegion("top", kAreaRegion, top)});
  }
  ~FourPartBoard() { SetSolveThreads(0); }
};

}  // namespace

TEST(PcbFile, OneCellFileHasEveryKeyOfTheTableInOrder) {
  TempDir dir;
  OneCellBoard s;
  s.ctx.pcb_file = {(dir / "board.pcb").string(), true};
  ASSERT_TRUE(s.ctx.list.Open((dir / "board.lst").string()));
  PCB_FILE_WRT(s.ctx);
  s.ctx.list.Close();
  ASSERT_EQ(s.ctx.status, 0);

  const std::string expected =
      Rec("BRNC-PCB") + Rec(Int(1)) + Rec(Int(4) + Int(8)) + KeyRec("Application") + TextItem("LUMAXPCB", 8) +
      EndRec() + KeyRec("ApplicationVersion") + IntItem({1}) + EndRec() + KeyRec("ReleaseDate") + IntItem({20160412}) +
      EndRec() + KeyRec("Encoding") + TextItem("UTF-8", 32) + EndRec() + KeyRec("Elements") + IntItem({1, 1, 1}) +
      EndRec() + KeyRec("Coordinates") + IntItem({2}) + RealItem({0.0, 0.01}) + IntItem({2}) + RealItem({0.0, 0.02}) +
      IntItem({2}) + RealItem({0.0, 0.001}) + EndRec() + KeyRec("Property") + IntItem({1}) + TextItem("epoxy", 1024) +
      RealItem({0.5, 0.5, 0.5}) + EndRec() + KeyRec("Parts") + IntItem({1}) + TextItem("board", 1024) + EndRec() +
      KeyRec("MAT") + IntItem({1, 1, 1}) + IntItem({1}) + EndRec() + KeyRec("MPA") + IntItem({1, 1, 1}) + IntItem({1}) +
      EndRec() + KeyRec("EC_Scalar:TEMP") + IntItem({1, 1, 1}) + RealItem({30.0}) + EndRec() +
      KeyRec("FC_Vector:HFLX") + IntItem({1, 1, 1}) + RealItem({0.0, 0.0}) + RealItem({0.0, 0.0}) +
      RealItem({0.0, 10000.0}) + EndRec() + KeyRec("ScalarOnParts:TEMP") + IntItem({1}) + IntItem({1}) + IntItem({1}) +
      IntItem({1}) + IntItem({2}) + IntItem({3}) + RealItem({20.0}) + EndRec() + KeyRec("ScalarOnParts:HFLX") +
      IntItem({1}) + IntItem({1}) + IntItem({1}) + IntItem({1}) + IntItem({2}) + IntItem({3}) + RealItem({10000.0}) +
      EndRec() + KeyRec("DataEnd");
  EXPECT_EQ(TempDir::Read(dir / "board.pcb"), expected);

  std::string listing = " \n SAVED PCB FEILD DATA IN (" + (dir / "board.pcb").string() + ")\n";
  for (const char* key :
       {"Application", "ApplicationVersion", "ReleaseDate", "Encoding", "Elements", "Coordinates", "Property", "Parts",
        "MAT", "MPA", "EC_Scalar:TEMP", "FC_Vector:HFLX", "ScalarOnParts:TEMP", "ScalarOnParts:HFLX", "DataEnd"})
    listing += "     " + Padded(key, 32) + "\n";
  EXPECT_EQ(Lines(dir / "board.lst"), listing);
}

TEST(PcbFile, InnerFluxOnlyInsideOneSolidMaterialWithHalfWidthsOfBothCells) {
  // Cells along x: solid A (1 mm), solid A (3 mm), solid B, fluid F, fluid F.
  SolvedContext s(5, 1, 1, 1e-3, 1e-3, 1e-3);
  s.ctx.grid.dx = {0.0, 1e-3, 3e-3, 1e-3, 1e-3, 1e-3};
  const int fluid = s.AddMaterial("air", 0.025);
  s.ctx.materials.fluid_count = 1;
  const int a = s.AddMaterial("a", 2.0);
  const int b = s.AddMaterial("b", 4.0);
  s.SetCell(1, 1, 1, a, 1, 50.0);
  s.SetCell(2, 1, 1, a, 1, 40.0);
  s.SetCell(3, 1, 1, b, 1, 30.0);
  s.SetCell(4, 1, 1, fluid, 1, 25.0);
  s.SetCell(5, 1, 1, fluid, 1, 20.0);
  FaceFluxField flux = ComputeBoardFaceResults(s.ctx).flux;
  ASSERT_EQ(flux.x.size(), 6u);
  EXPECT_DOUBLE_EQ(flux.At(1, 2, 1, 1), 10.0 / (0.5e-3 / 2.0 + 1.5e-3 / 2.0));
  for (int i : {1, 3, 4, 5, 6}) EXPECT_EQ(flux.At(1, i, 1, 1), 0.0) << "x face " << i;
  for (double v : flux.y) EXPECT_EQ(v, 0.0);
  for (double v : flux.z) EXPECT_EQ(v, 0.0);
}

TEST(PcbFile, ConditionFacesOverwriteAndFillThePartLists) {
  // Two cells along z of parts 1 and 2 with a conduction wall between them, a transfer2
  // group with HTRC 0 on the bottom and a face with the same part on both sides.
  SolvedContext s(1, 1, 3, 1e-3, 1e-3, 1e-3);
  const int m = s.AddMaterial("m", 1.0);
  s.AddPart("low", m);
  s.AddPart("high", m);
  s.SetCell(1, 1, 1, m, 1, 40.0);
  s.SetCell(1, 1, 2, m, 2, 30.0);
  s.SetCell(1, 1, 3, m, 2, 28.0);
  const int wall = s.AddRegion("wall", kAreaRegion, {{1, 1, 2, -3}, {1, 1, 3, 3}});
  const int bottom = s.AddRegion("bottom", kAreaRegion, {{1, 1, 1, 3}});
  s.AddAentGroup(kConduction, 0.0, 0.0, {wall});
  s.AddAentGroup(kTransfer2, 20.0, 0.0, {bottom});

  const BoardFaceResults faces = ComputeBoardFaceResults(s.ctx);
  const FaceFluxField& flux = faces.flux;
  // Face k = 2 with d = -3: first side is the lower cell (40), q = 10 / 1e-3 along +z.
  EXPECT_DOUBLE_EQ(flux.At(3, 1, 1, 2), 10000.0);
  EXPECT_EQ(flux.At(3, 1, 1, 1), 0.0);            // HTRC 0 carries nothing
  EXPECT_DOUBLE_EQ(flux.At(3, 1, 1, 3), 2000.0);  // same part both sides: flux, no entry

  const std::vector<PartFaceList>& lists = faces.lists;
  ASSERT_EQ(lists.size(), 3u);
  // Part 1: the wall (normal +3 seen from part 1, heat leaving 10000 W/m2 at 35 degrees)
  // and the bottom face (normal -3, the cell's own temperature, no flux).
  EXPECT_EQ(lists[1].faces[2], (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(lists[1].faces[3], (std::vector<std::int32_t>{3, -3}));
  EXPECT_DOUBLE_EQ(lists[1].temperature[0], 35.0);
  EXPECT_DOUBLE_EQ(lists[1].flux[0], 10000.0);
  EXPECT_EQ(lists[1].temperature[1], 40.0);
  EXPECT_EQ(lists[1].flux[1], 0.0);
  // Part 2: the wall seen from above, heat entering.
  EXPECT_EQ(lists[2].faces[3], (std::vector<std::int32_t>{-3}));
  EXPECT_DOUBLE_EQ(lists[2].temperature[0], 35.0);
  EXPECT_DOUBLE_EQ(lists[2].flux[0], -10000.0);
}

TEST(PcbFile, NoPathNoFileAndAnUnwritableFileStopsWithoutLeavingOne) {
  TempDir dir;
  OneCellBoard quiet;
  ASSERT_TRUE(quiet.ctx.list.Open((dir / "quiet.lst").string()));
  PCB_FILE_WRT(quiet.ctx);
  quiet.ctx.list.Close();
  EXPECT_EQ(Lines(dir / "quiet.lst"), "");

  OneCellBoard s;
  const auto path = dir / "no-such-folder" / "board.pcb";
  s.ctx.pcb_file = {path.string(), true};
  ASSERT_TRUE(s.ctx.list.Open((dir / "board.lst").string()));
  PCB_FILE_WRT(s.ctx);
  EXPECT_EQ(s.ctx.status, 950);
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::string listing = Lines(dir / "board.lst");
  EXPECT_NE(listing.find(" //FE950//..  RESULT FILE CANNOT BE WRITTEN (" + path.string() + ")\n"), std::string::npos)
      << listing;
  EXPECT_EQ(listing.find("     Application"), std::string::npos);
}

TEST(PcbFile, FileMadeApartWritesTheFileAndListingOfTheFileMadeInTurn) {
  TempDir dir;
  const auto pcb = dir / "board.pcb", lst = dir / "board.lst";
  // The file and listing with one solve thread (the field made as the file is written)
  // and with three (made by another thread from the start of the result phase).
  auto write = [&](int threads, bool apart) {
    LayeredBoard s(threads);
    s.ctx.pcb_file = {pcb.string(), true};
    EXPECT_TRUE(s.ctx.list.Open(lst.string()));
    StartBoardFaces(s.ctx);
    EXPECT_EQ(s.ctx.board_faces != nullptr, apart);
    PCB_FILE_WRT(s.ctx);
    s.ctx.list.Close();
    EXPECT_EQ(s.ctx.status, 0);
    EXPECT_EQ(s.ctx.board_faces, nullptr);
    return TempDir::Read(pcb) + "\n--- listing ---\n" + Lines(lst);
  };
  const std::string in_turn = write(1, false);
  EXPECT_NE(in_turn.find("FC_Vector:HFLX"), std::string::npos);
  // Two threads: the field made apart, the cell arrays written by the file's phase;
  // three: both apart.
  EXPECT_EQ(write(2, true), in_turn);
  EXPECT_EQ(write(3, true), in_turn);
}

TEST(PcbFile, RunStoppedWhileTheFileIsMadeApartWaitsForItsThreadsAndLeavesNoFile) {
  TempDir dir;
  LayeredBoard s(3);
  const auto pcb = dir / "board.pcb";
  s.ctx.pcb_file = {pcb.string(), true};
  ASSERT_TRUE(s.ctx.list.Open((dir / "board.lst").string()));
  StartBoardFaces(s.ctx);
  ASSERT_NE(s.ctx.board_faces, nullptr);
  EXPECT_TRUE(std::filesystem::exists(pcb));  // begun
  // The stop releases the grid and solution the other thread reads: it is waited for.
  StopWithMessage(s.ctx, 950, {" //FE950//..  STOPPED"});
  EXPECT_EQ(s.ctx.board_faces, nullptr);
  PCB_FILE_WRT(s.ctx);
  EXPECT_EQ(s.ctx.status, 950);
  EXPECT_FALSE(std::filesystem::exists(pcb));
}

TEST(PcbFile, SharesOfThePartsListsGiveTheFileOfOneThreadWhateverTheThreads) {
  TempDir dir;
  const auto pcb = dir / "board.pcb", lst = dir / "board.lst";
  auto write = [&](int threads) {
    FourPartBoard s(threads);
    s.ctx.pcb_file = {pcb.string(), true};
    EXPECT_TRUE(s.ctx.list.Open(lst.string()));
    StartBoardFaces(s.ctx);
    EXPECT_EQ(s.ctx.board_faces != nullptr, threads > 1);
    PCB_FILE_WRT(s.ctx);
    s.ctx.list.Close();
    EXPECT_EQ(s.ctx.status, 0);
    return TempDir::Read(pcb) + "\n--- listing ---\n" + Lines(lst);
  };
  const std::string one = write(1);
  // Every part has list entries (its walls to the others and the top).
  const std::vector<PartFaceList> lists = [] {
    FourPartBoard s(1);
    return ComputePartFaceLists(s.ctx);
  }();
  ASSERT_EQ(lists.size(), 5u);
  for (int p = 1; p <= 4; ++p) EXPECT_GT(lists[p].temperature.size(), 4u) << p;
  for (int threads : {2, 3, 4}) EXPECT_EQ(write(threads), one) << threads << " threads";
}

TEST(PcbFile, StopWhileTheThreadsOfSeveralPartsWorkLeavesNoFileWhateverTheThreads) {
  for (int threads : {2, 3, 4}) {
    TempDir dir;
    FourPartBoard s(threads);
    const auto pcb = dir / "board.pcb";
    s.ctx.pcb_file = {pcb.string(), true};
    ASSERT_TRUE(s.ctx.list.Open((dir / "board.lst").string()));
    StartBoardFaces(s.ctx);
    ASSERT_NE(s.ctx.board_faces, nullptr);
    StopWithMessage(s.ctx, 950, {" //FE950//..  STOPPED"});
    EXPECT_EQ(s.ctx.board_faces, nullptr) << threads;
    PCB_FILE_WRT(s.ctx);
    EXPECT_EQ(s.ctx.status, 950);
    EXPECT_FALSE(std::filesystem::exists(pcb)) << threads;
  }
}

TEST(PcbFile, FileThatCannotBeBegunApartIsLeftToItsPhaseWhichStops) {
  TempDir dir;
  LayeredBoard s(3);
  const auto pcb = dir / "no-such-folder" / "board.pcb";
  s.ctx.pcb_file = {pcb.string(), true};
  ASSERT_TRUE(s.ctx.list.Open((dir / "board.lst").string()));
  StartBoardFaces(s.ctx);
  EXPECT_EQ(s.ctx.board_faces, nullptr);
  PCB_FILE_WRT(s.ctx);
  EXPECT_EQ(s.ctx.status, 950);
  EXPECT_FALSE(std::filesystem::exists(pcb));
}
