// A TIM given in the heat-sink dialog's contact list reaches the calculation: on the
// four-layer example, the sink over the CPU is raised 0.5 mm off it by hand and the
// CPU's row given a TIM; the solver input then holds the TIM between the two with the
// conductivity typed, and the CPU is cooler than with the gap left empty, the more the
// better the TIM conducts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/heat_sink_form.h"
#include "model/document.h"
#include "model/obj_cooling.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "solver/solver_entry.h"
#include "tests/support/process_state.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

using namespace heat_sink_ids;

namespace {

class SinkTimCalculated : public ProcessStateTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo"));
    for (const auto& object : doc.Layers[0]->Objects) {
      if (object->LongName == "SINK") sink = static_cast<CPartObj_Cool*>(object.get());
      if (object->LongName == "CPU") cpu = object.get();
    }
    ASSERT_TRUE(sink && cpu);
    doc.WorkFolder = dir.path().string() + "/";
    // The solver's input as it reads it.
    GetRunState().Solver = [this](const std::string& s, const std::string& lst, const std::string& hpt,
                                  const std::string& pcb, const std::string& prop) {
      std::ifstream in(s, std::ios::binary);
      deck.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return RunPcbSolver(s, lst, hpt, pcb, prop);
    };
    form.SetCurrent(sink);
    form.Fill(doc);
    form.UpdateContactList(doc);
  }

  // The row of the contact list naming `name`.
  int RowOf(const std::string& name) const {
    for (std::size_t r = 0; r < form.Rows().size(); ++r)
      if (form.Rows()[r].cells[kContactName] == name) return static_cast<int>(r);
    return -1;
  }
  // The CPU's temperature after a one-pass calculation of the board as it stands.
  double CpuTemperature() {
    RunOptions options;
    options.Passes = 1;
    const RunOutcome outcome = CalculateProject(doc, options);
    EXPECT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
    return cpu->ResultTmax;
  }

  RecordingHost host;
  TempDir dir;
  Document doc;
  RecordingDialogServices services{doc};
  HeatSinkForm form;
  CPartObj_Cool* sink = nullptr;
  CPartObj* cpu = nullptr;
  std::string deck;
};

}  // namespace

TEST_F(SinkTimCalculated, ATimTypedIntoTheListFillsTheGapInTheSolverInput) {
  // Resting on the CPU the sink touches it: no TIM has room there, and none is offered.
  const double top = cpu->PositionZ + cpu->WidthZ;
  ASSERT_DOUBLE_EQ(sink->PositionZ, top);
  int row = RowOf("CPU");
  ASSERT_GE(row, 0);
  EXPECT_FALSE(form.Rows()[row].editable[kContactTim]);
  EXPECT_FALSE(form.CommitCell(doc, services, row, kContactTim, TranslateText("$0010")));
  const double touching = CpuTemperature();
  EXPECT_EQ(deck.find("_TIM"), std::string::npos);

  // Auto-contact off and 0.5 mm of air between the two: the gap takes a TIM.
  form.form.SetChecked(kAutoContact, false);
  form.AutoContact(doc, services);
  form.form.TypeText(kDistance, std::to_string(top + 0.5));
  ASSERT_TRUE(form.Apply(doc, services));
  ASSERT_DOUBLE_EQ(sink->PositionZ, top + 0.5);
  row = RowOf("CPU");
  ASSERT_GE(row, 0);
  ASSERT_EQ(form.Rows()[row].cells[kContactState], TranslateText("$0101"));
  ASSERT_TRUE(form.Rows()[row].editable[kContactTim]);
  if (sink->objTIM[form.Rows()[row].entry]) {
    ASSERT_TRUE(form.CommitCell(doc, services, row, kContactTim, "No"));
  }
  const double empty = CpuTemperature();
  EXPECT_EQ(deck.find("SINK_CPU_TIM"), std::string::npos);

  ASSERT_TRUE(form.CommitCell(doc, services, row, kContactTim, TranslateText("$0010")));
  ASSERT_TRUE(form.CommitCell(doc, services, row, kContactTimConductivity, "3"));
  const double withTim = CpuTemperature();
  // The TIM's own material with the conductivity typed, and its block between the two.
  EXPECT_NE(deck.find("  7.870000e+003  4.420000e+002  3.000000e+000  TIM"), std::string::npos);
  EXPECT_NE(deck.find("SINK_CPU_TIM\r\n"), std::string::npos);

  ASSERT_TRUE(form.CommitCell(doc, services, row, kContactTimConductivity, "0.3"));
  const double poorTim = CpuTemperature();
  EXPECT_NE(deck.find("  7.870000e+003  4.420000e+002  3.000000e-001  TIM"), std::string::npos);

  EXPECT_LT(withTim, poorTim - 0.5);
  EXPECT_LT(poorTim, empty - 0.5);
  EXPECT_LT(touching, empty);
  std::printf("CPU: touching %.2f C; 0.5 mm gap: empty %.2f C, TIM 0.3 W/(m K) %.2f C, TIM 3 W/(m K) %.2f C\n",
              touching, empty, poorTim, withTim);
}
