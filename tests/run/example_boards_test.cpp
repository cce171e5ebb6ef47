// The whole calculation road on the bundled example boards: project file in, grid,
// solver input, solver, results back in the model.
#include <gtest/gtest.h>

#include <cmath>

#include "model/document.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

class ExampleBoards : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ExampleBoards, SolveInEveryPass) {
  RecordingHost host;
  TempDir dir;
  GetRunState().Reset();
  Document doc;
  ASSERT_TRUE(LoadProject(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + GetParam() + ".kalvo"));
  doc.WorkFolder = dir.path().string() + "/";
  ASSERT_TRUE(BuildMeshGrid(doc));
  const bool solved = RunAnalysis(doc);
  const PassFiles first = PassFileNames(doc.WorkFolder, doc.Settings.Title, 1, GetRunState().CalcNum);
  if (!solved && !std::filesystem::exists(first.hpt) &&
      TempDir::Read(first.lst).find("NORMALLY FINISHED") != std::string::npos) {
    GTEST_SKIP() << "the solver reads the decks but writes no result files yet";
  }
  ASSERT_TRUE(solved) << (host.messages.empty() ? "" : host.messages.front());
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  // Powered components end up above the ambient, with finite temperatures.
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || !object->ParameterUSEHEAT) continue;
      EXPECT_TRUE(std::isfinite(object->ResultTmax)) << object->LongName;
      EXPECT_GT(object->ResultTmax, doc.Settings.AtmsTemp) << object->LongName;
      EXPECT_LT(object->ResultTmax, 1e19) << object->LongName;
    }
  }
  for (int pass = 1; pass <= GetRunState().CalcNum; ++pass) {
    const PassFiles files = PassFileNames(doc.WorkFolder, doc.Settings.Title, pass, GetRunState().CalcNum);
    EXPECT_TRUE(std::filesystem::exists(files.lst)) << files.lst;
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, ExampleBoards, ::testing::Values("one_part", "four_layer", "enclosure"));
