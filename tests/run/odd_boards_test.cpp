// Boards a user can describe that do not fit the grid as expected: each calculates, or
// ends with a message that names the cause.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/enclosure_estimate.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

namespace {

CPartObj& Find(Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->LongName == name) return *object;
  throw std::runtime_error("no object " + name);
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

struct OddBoard {
  const char* what;
  const char* example;
  std::function<void(Document&)> change;
  bool calculates;
  const char* says;  // in the message pane (calculating) or a message box (stopping)
  const char* part;  // a component that keeps a finite result ("" for none)
  const char* left;  // a component left out, with no result ("" for none)
};

void Place(CPartObj& object, double x, double width) {
  object.PositionX = x;
  object.WidthX = width;
}

// A second component on the same place as `name`, written after it.
void CoverWithACopy(Document& doc, const std::string& name, const std::string& copyName) {
  const CPartObj& original = Find(doc, name);
  std::unique_ptr<CPartObj> copy = MakeBoardObject(tags::kPart);
  copy->CopyValues(original);
  copy->LongName = copyName;
  doc.Layers[0]->AttachObject(std::move(copy));
}

void AsThermalCircuitInStillAir(Document& doc, CPartObj& part) {
  part.ModeHeat = 1;
  static_cast<CPartObj_Part&>(part).ParameterRADRAT = 0;
  doc.Settings.RadiationTemp = 0;  // no expected rise: no convection in the first pass
}

TEST(OddBoards, CalculateOrEndWithTheirMessage) {
  const OddBoard boards[] = {
      {"a component beside the board", "one_part", [](Document& d) { Place(Find(d, "U1"), 70, 10); }, true, "", "U1",
       ""},
      // The heat that leaves the board's total with a component is named.
      {"a component narrower than the grid allows", "one_part", [](Document& d) { Place(Find(d, "U1"), 20, 0.05); },
       true,
       "U1: no cell of the analysis grid (it lies beside the grid or is narrower than its lines allow); it and its "
       "heat of 1 W are left out of the calculation",
       "", "U1"},
      {"a component under another placed after it", "one_part", [](Document& d) { CoverWithACopy(d, "U1", "U2"); },
       true, "U1: every cell of it is taken by objects placed after it; it and its heat of 1 W are left out", "U2",
       "U1"},
      {"a component without heat under another placed after it", "one_part",
       [](Document& d) {
         CoverWithACopy(d, "U1", "U2");
         Find(d, "U1").ParameterUSEHEAT = 0;
       },
       true, "U1: every cell of it is taken by objects placed after it; it is left out of the calculation", "U2", "U1"},
      {"a thermal-circuit component narrower than the grid allows", "one_part",
       [](Document& d) {
         Place(Find(d, "U1"), 20, 0.05);
         Find(d, "U1").ModeHeat = 1;
       },
       true, "U1: no cell of the analysis grid", "", "U1"},
      {"a heat sink that misses its component", "four_layer",
       [](Document& d) {
         Find(d, "SINK").PositionX = 70;
         Find(d, "SINK").PositionY = 50;
       },
       true, "SINK: the heat sink does not rest on CPU", "CPU", ""},
      {"a heated thermal circuit with no way out", "one_part",
       [](Document& d) {
         Place(Find(d, "U1"), 70, 10);
         AsThermalCircuitInStillAir(d, Find(d, "U1"));
       },
       false, "FE908", "", ""},
  };
  for (const OddBoard& board : boards) {
    SCOPED_TRACE(board.what);
    GetRunState().Reset();
    RecordingHost host;
    TempDir dir;
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + board.example + ".kalvo"));
    doc.WorkFolder = dir.path().string() + "/";
    board.change(doc);
    ASSERT_TRUE(BuildMeshGrid(doc));
    EXPECT_EQ(RunAnalysis(doc), board.calculates) << (host.messages.empty() ? "" : host.messages.front());
    if (board.calculates) {
      EXPECT_TRUE(host.messages.empty()) << host.messages.front();
      if (*board.says) EXPECT_TRUE(Contains(host.logLines, board.says));
      // Said once per calculation, not once per pass.
      int said = 0;
      for (const std::string& line : host.logLines) said += *board.says && line.find(board.says) != std::string::npos;
      EXPECT_LE(said, 1);
    } else {
      EXPECT_TRUE(Contains(host.messages, board.says));
      EXPECT_TRUE(Contains(host.messages, "U1"));
    }
    if (*board.part) {
      const CPartObj& part = Find(doc, board.part);
      EXPECT_TRUE(std::isfinite(part.ResultTmax));
      EXPECT_GT(part.ResultTmax, doc.Settings.AtmsTemp);
      EXPECT_LT(part.ResultTmax, 1000);
    }
    if (*board.left) {
      const CPartObj& part = Find(doc, board.left);
      EXPECT_EQ(part.ResultTmax, kNoResult);
      EXPECT_EQ(part.ResultTave, kNoResult);
    }
  }
  GetRunState().Reset();
}

}  // namespace
