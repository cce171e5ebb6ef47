// The ledger taken from what the solver read: the four-layer example's solver input is
// altered after it is written and before the solver reads it, as a writer that planned
// one thing and wrote another would leave it. The run must stop, naming the object and
// what the solver read of it, and show no result; the input as written calculates.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "model/document.h"
#include "model/part_obj.h"
#include "run/run_driver.h"
#include "solver/solver_entry.h"
#include "tests/support/process_state.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct Alteration {
  const char* what;
  const char* pattern;  // in the S file as written (lines end in CR LF)
  const char* replacement;
  const char* told;  // what the run must say
};

const Alteration kAlterations[] = {
    {"a via block's cells dropped", R"((    VIA1\r\n)[^\r]*\r\n)", "$1", "VIA1: the solver read 0 cells of it"},
    {"a via block given the insulation's material", R"((\d+ +)\d+( +0\.0 +VIA1\r\n))", "$012$2",
     "VIA1: its thermal conductivity is"},
    {"a component's heat doubled", R"(\n +1\.5 +2\r\n +REG\r\n)", "\n     3   2\r\n   REG\r\n",
     "REG: its heat is 1.5 W, the solver read 3 W"},
    {"a heat sink's contact resistance dropped", R"(transfer2 +0 *\r\n +\S+ +\S+ *\r\n( +CPU_SINK_top))",
     "conduction    0 \r\n     2.0e+001\r\n$1", "SINK, contact with CPU: joined through"},
    {"a surface left without its condition", R"(\n( +)R1_top_air\r\n +/)", "\n$1R1_top_none\r\n   /",
     "R1, top face: cooled by air"},
};

class LedgerReadBack : public ProcessStateTest {};

// The four-layer example calculated in one pass by whatever solver the run state holds;
// `rename` renames its components first.
RunOutcome CalculateExample(const std::string& rename = {}) {
  Document doc;
  if (!LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo")) {
    ADD_FAILURE() << "the example does not load";
    return {};
  }
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects)
      if (!rename.empty() && o->HasTag(tags::kPart)) o->SetNames(rename + o->LongName, rename + o->LongName);
  const TempDir dir;
  doc.WorkFolder = dir.path().string() + "/";
  RunOptions options;
  options.Passes = 1;
  RunOutcome outcome = CalculateProject(doc, options);
  EXPECT_EQ(outcome.Solved(), doc.ResultCells.FluxCellsX > 0) << "a result is shown only when solved";
  return outcome;
}

}  // namespace

TEST_F(LedgerReadBack, AnInputReadOtherwiseThanWrittenStopsTheRunNamingTheObject) {
  RecordingHost host;
  for (const Alteration& alteration : kAlterations) {
    SCOPED_TRACE(alteration.what);
    bool altered = false;
    GetRunState().Solver = [&](const std::string& s, const std::string& lst, const std::string& hpt,
                               const std::string& pcb, const std::string& prop) {
      std::ifstream in(s, std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const std::string changed = std::regex_replace(text, std::regex(alteration.pattern), alteration.replacement,
                                                     std::regex_constants::format_first_only);
      altered = changed != text;
      std::ofstream(s, std::ios::binary | std::ios::trunc) << changed;
      return RunPcbSolver(s, lst, hpt, pcb, prop);
    };
    const RunOutcome outcome = CalculateExample();
    ASSERT_TRUE(altered) << "the S file no longer holds what the alteration changes";
    EXPECT_EQ(outcome.Status, RunStatus::Refused);
    const std::string said = ConsoleText(outcome.Said);
    EXPECT_NE(said.find(alteration.told), std::string::npos) << said;
    EXPECT_NE(said.find("Please report this board"), std::string::npos) << said;
  }
  // The input as written: every object as it says.
  GetRunState().Solver = nullptr;
  const RunOutcome outcome = CalculateExample();
  ASSERT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
  for (const LedgerEntry& entry : outcome.Ledger.Entries()) {
    if (!entry.Thermal) continue;
    EXPECT_TRUE(entry.Read) << entry.Name;
    EXPECT_EQ(entry.CellsRead, entry.CellsOwned) << entry.Name;
    EXPECT_NEAR(entry.HeatRead, entry.Heat, 1e-9) << entry.Name;
  }
  // Component names that share their first 1500 characters, more than the solver keeps
  // of a region's name (256) or of a line (1024): every heat and face still reaches its
  // own component (once, REG's heat and faces went to CPU's regions without a word).
  const RunOutcome named = CalculateExample(std::string(1500, 'N'));
  EXPECT_TRUE(named.Solved()) << ConsoleText(named.Said);
}
