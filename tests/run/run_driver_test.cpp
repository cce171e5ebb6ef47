#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/object_factory.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct FakeSolver {
  std::vector<std::vector<std::string>> calls;
  int status = 0;
  std::function<void()> during;

  SolverEntry Entry() {
    return [this](const std::string& s, const std::string& lst, const std::string& hpt, const std::string& pcb,
                  const std::string& prop) {
      calls.push_back({s, lst, hpt, pcb, prop});
      if (during) during();
      return status;
    };
  }
};

class RunDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetRunState().Reset();
    doc.WorkFolder = dir.path().string() + "/";
    doc.Settings.Title = "b";
    doc.MeshX = {0, 10};
    doc.MeshY = {0, 10};
    doc.MeshZ = {-1, 0, 1};
    SetSolverEntry(solver.Entry());
  }
  void TearDown() override {
    SetSolverEntry(nullptr);
    GetRunState().Reset();
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
  FakeSolver solver;
};

std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

TEST(RunDriverNames, PassFilesFollowTheNumberOfPasses) {
  const PassFiles one = PassFileNames("/w/", "b", 1, 1);
  EXPECT_EQ(one.s, "/w/b.s");
  EXPECT_EQ(one.lst, "/w/b.lst");
  EXPECT_EQ(one.hpt, "/w/b.hpt");
  EXPECT_EQ(one.pcb, "/w/b.pcb");
  EXPECT_EQ(one.kalvo, "/w/b.kalvo");
  EXPECT_EQ(one.prop, "/w/b.prop");
  EXPECT_EQ(PassFileNames("/w/", "b", 0, 1).prop, "/w/b_00.prop");
  EXPECT_EQ(PassFileNames("/w/", "b", 0, 1).s, "/w/b.s");
  const PassFiles third = PassFileNames("/w/", "b", 3, 3);
  EXPECT_EQ(third.s, "/w/b_03.s");
  EXPECT_EQ(third.pcb, "/w/b_03.pcb");
  EXPECT_EQ(third.prop, "/w/b.prop");
  // A title cannot lead the files out of the work folder.
  EXPECT_EQ(PassFileNames("/w/", "../../etc/x", 1, 1).s.find("/w/"), 0u);
  EXPECT_EQ(PassFileNames("/w/", "../../etc/x", 1, 1).s.rfind('/'), 2u);
}

TEST_F(RunDriverTest, RunsEveryPassWithItsOwnFilesAndRemovesStaleResults) {
  GetRunState().CalcNum = 3;
  dir.Write("b_02.hpt", "stale");
  // The fake solver writes no results: every pass runs and says so once.
  EXPECT_FALSE(RunAnalysis(doc));
  ASSERT_EQ(solver.calls.size(), 3u);
  EXPECT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(Name(solver.calls[0][0]), "b_01.s");
  EXPECT_EQ(Name(solver.calls[2][0]), "b_03.s");
  EXPECT_EQ(Name(solver.calls[1][2]), "b_02.hpt");
  EXPECT_EQ(Name(solver.calls[2][4]), "b.prop");
  EXPECT_FALSE(std::filesystem::exists(dir / "b_02.hpt"));
  // Each pass leaves its S file and a copy of the project beside the results.
  EXPECT_TRUE(std::filesystem::exists(dir / "b_02.s"));
  EXPECT_TRUE(std::filesystem::exists(dir / "b_03.kalvo"));
  EXPECT_EQ(GetRunState().RunBusy, 0);
  EXPECT_EQ(GetRunState().CurrentPass, -1);
}

TEST_F(RunDriverTest, CoarsePreRunAddsPassZeroAndRestoresTheMeshWidth) {
  GetRunState().CalcNum = 1;
  GetRunState().Fast.FastCalc = 1;
  doc.Settings.MeshWidth = 0.1;
  std::vector<int> passes;
  solver.during = [&] { passes.push_back(GetRunState().CurrentPass); };
  RunAnalysis(doc);
  EXPECT_EQ(passes, (std::vector<int>{0, 1}));
  EXPECT_EQ(Name(solver.calls[0][4]), "b_00.prop");
  EXPECT_EQ(Name(solver.calls[1][4]), "b.prop");
  EXPECT_EQ(Name(solver.calls[0][0]), "b.s");
  EXPECT_EQ(doc.Settings.MeshWidth, 0.1);
}

TEST_F(RunDriverTest, NestedCallReturnsAtOnce) {
  GetRunState().CalcNum = 1;
  bool nested = true;
  solver.during = [&] { nested = RunAnalysis(doc); };
  RunAnalysis(doc);
  EXPECT_FALSE(nested);
  EXPECT_EQ(solver.calls.size(), 1u);
}

TEST_F(RunDriverTest, StoppedSolveIsReportedWithItsListMessage) {
  GetRunState().CalcNum = 2;
  solver.status = 458;
  solver.during = [&] { dir.Write("b_01.lst", " header\r\n//FE458//.. BAD NUMBER\r\n"); };
  doc.ResultCells.FluxCellsX = 3;  // a stale result of an earlier run
  EXPECT_FALSE(RunAnalysis(doc));
  EXPECT_EQ(solver.calls.size(), 2u);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[0].find("//FE458//.. BAD NUMBER"), std::string::npos);
  EXPECT_EQ(doc.ResultCells.FluxCellsX, 0);
}
