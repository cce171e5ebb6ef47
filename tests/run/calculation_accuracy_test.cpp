// Every pass of a calculation, started cold or from an earlier field, against a direct
// solve of the same assembled system: at the examples' criterion (the default) the
// temperatures lie within 0.05 K of it, and the heat the parts generate leaves the
// system within 0.1 %.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "solver/context.h"
#include "solver/solver_callbacks.h"
#include "solver/solver_entry.h"
#include "tests/support/assembled_system.h"
#include "tests/support/keeping_callbacks.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"
#include "tests/support/calculation.h"

namespace fs = std::filesystem;

namespace {

struct SolvedPass {
  std::string s, prop;
  std::vector<double> solution;
};

double PoweredHeat(const Document& doc) {
  double heat = 0;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->ParameterUSEHEAT)
        heat += static_cast<const CPartObj_Part&>(*object).ParameterHEAT;
  return heat;
}

class CalculationAccuracy : public ProcessStateTestWithParam<std::pair<const char*, double>> {
 protected:
  void SetUp() override {
    InstallArtworkObjects();
    doc.WorkFolder = dir.path().string() + "/";  // imported artwork is converted there as the project loads
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + GetParam().first + ".kalvo"));
    doc.Settings.MeshWidth = GetParam().second;
    ASSERT_TRUE(GridBuilt(doc));
  }
  // Runs the analysis and compares every pass with the direct solve of its system.
  void RunAndCompare(const char* start) {
    std::vector<SolvedPass> passes;
    GetRunState().Solver = [&](const std::string& s, const std::string& lst, const std::string& hpt,
                               const std::string& pcb, const std::string& prop) {
      SolverCallbacks* run = GetSolverCallbacks();
      KeepingCallbacks keeping(*run);
      SetSolverCallbacks(&keeping);
      const int status = RunPcbSolver(s, lst, hpt, pcb, prop);
      SetSolverCallbacks(run);
      passes.push_back({s, prop, keeping.solution});
      return status;
    };
    ASSERT_TRUE(Solved(RunAnalysis(doc, options)));
    const double generated = PoweredHeat(doc);
    for (const SolvedPass& pass : passes) {
      SCOPED_TRACE(std::string(start) + ", " + fs::path(pass.s).filename().string());
      SolverContext ctx;
      AssembleSFile(ctx, pass.s, (dir / "direct.lst").string(), pass.prop);
      ASSERT_EQ(ctx.status, 0);
      const std::vector<double> direct = BandedSolve(ctx.matrix);
      ASSERT_EQ(pass.solution.size(), direct.size());
      double worst = 0;
      for (std::size_t r = 0; r < direct.size(); ++r) worst = std::max(worst, std::fabs(pass.solution[r] - direct[r]));
      EXPECT_LT(worst, 0.05);
      // The residuals of all rows add up to the heat that enters and does not leave.
      const std::vector<double> product = Product(ctx.matrix, pass.solution);
      double imbalance = 0;
      for (std::size_t r = 0; r < product.size(); ++r) imbalance += ctx.matrix.RHS[r] - product[r];
      EXPECT_LT(std::fabs(imbalance), 1e-3 * generated);
    }
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
  RunOptions options;
};

TEST_P(CalculationAccuracy, ColdAndWarmStartedPassesMeetTheDirectSolve) {
  // With fast calculation and nothing kept yet the first pass starts cold, the second
  // from the first; after an edit in result mode both start from the last field.
  options.Fast.FastCalc = 1;
  options.Fast.FastCalcCoarse = 0;
  RunAndCompare("first run");
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart)) static_cast<CPartObj_Part&>(*object).ParameterHEAT *= 1.2;
  RunAndCompare("after an edit");
}

// Small grids keep the direct solves short: the four-layer board and the enclosure on a
// coarser mesh than their own.
INSTANTIATE_TEST_SUITE_P(Examples, CalculationAccuracy,
                         ::testing::Values(std::make_pair("one_part", 2.0), std::make_pair("four_layer", 5.0),
                                           std::make_pair("enclosure", 4.0), std::make_pair("imported_copper", 2.0)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
