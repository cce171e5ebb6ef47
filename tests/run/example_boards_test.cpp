// The whole calculation road on the bundled example boards: project file in, grid,
// solver input, solver, results back in the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/fld_records.h"
#include "run/heat_path_case.h"
#include "model/number_format.h"
#include "run/enclosure_estimate.h"
#include "run/mesh_grid.h"
#include "run/board_consistency.h"
#include "run/run_driver.h"
#include "tests/support/calculation.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

class ExampleBoards : public ProcessStateTestWithParam<const char*> {
 protected:
  // Loads the example, builds its grid and runs it in `folder`.
  testing::AssertionResult LoadAndRun(Document& doc, const fs::path& folder, double convergence = 0) {
    if (!LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + GetParam() + ".kalvo"))
      return testing::AssertionFailure() << "not loaded";
    doc.WorkFolder = folder.string() + "/";
    if (convergence > 0) doc.Settings.Syuusoku = convergence;
    return GridBuiltAndSolved(doc, options, &said);
  }

  // The passes the run made: until the temperatures settled, their files numbered.
  std::vector<PassFiles> Passes(const Document& doc) const {
    std::vector<PassFiles> passes;
    for (int pass = 1;; ++pass) {
      const PassFiles files = PassFileNames(doc.WorkFolder, doc.Settings.Title, pass, kMostPassesUntilSettled);
      if (!fs::exists(files.s)) return passes;
      passes.push_back(files);
    }
  }

  RecordingHost host;
  Messages said;  // what the runs of LoadAndRun said
  RunOptions options;
};

// The heat of a solved board as its heat-path file gives it, summed over all parts:
// what sources and thermal circuits put in, what the fluid held at the air temperature
// and fixed temperatures take out and what leaves through the walls to the outside
// (part 0).
struct HeatTotals {
  double generated = 0;
  double leaving = 0;
  double largestPartImbalance = 0;  // |in - out| of the worst part
};

std::int32_t ReadCount(CBufferedFile& file) {
  FldReadItemHeader(file);
  return FldReadIntRecord(file);
}

// Opens the file at the key record of `title`.
void SeekKey(CBufferedFile& file, const CFLDONEFILE& source, const char* title) {
  const std::int64_t offset = source.Blocks.at(0).FindTitle(title);
  ASSERT_GE(offset, 0) << title;
  ASSERT_TRUE(file.Open(source.Path, source.GetEncodingCode(), 1024));
  ASSERT_TRUE(file.Seek(offset));
  FldReadTextRecord(file);
}

HeatTotals ReadHeatTotals(const fs::path& hpt) {
  HeatTotals totals;
  CFLDONEFILE source;
  Messages said;
  EXPECT_TRUE(source.Open(hpt, said)) << hpt << ConsoleText(said);
  if (source.Blocks.empty()) return totals;
  std::vector<double> values;
  {
    CBufferedFile file;
    SeekKey(file, source, "HBAL_PARTS");
    if (::testing::Test::HasFatalFailure()) return totals;
    const std::int32_t parts = ReadCount(file);
    for (std::int32_t p = 0; p < parts; ++p) {
      double in = 0, out = 0;
      for (std::int32_t causes = ReadCount(file); causes > 0; --causes) {
        FldReadItemHeader(file);
        const std::string cause = FldReadTextRecord(file);
        values.clear();
        FldReadReals(file, values, 3);
        in += values[0];
        out += values[1];
        if (cause.rfind("heat transfer", 0) == 0) continue;
        if (p == 0) {
          // The fluid is held at the air temperature: what it takes in leaves, what it
          // gives (inside an enclosure, warmer than the ambient) comes back.
          totals.leaving += values[1] - values[0];
        } else {
          totals.generated += values[0];
          totals.leaving += values[1];
        }
      }
      totals.largestPartImbalance = std::max(totals.largestPartImbalance, std::fabs(in - out));
    }
  }
  CBufferedFile file;
  SeekKey(file, source, "HBAL_BTW_PARTS");
  if (::testing::Test::HasFatalFailure()) return totals;
  const std::int32_t parts = ReadCount(file);
  for (std::int32_t p = 0; p < parts; ++p) {
    for (std::int32_t neighbours = ReadCount(file); neighbours > 0; --neighbours) {
      FldReadItemHeader(file);
      const std::int32_t other = FldReadIntRecord(file);
      values.clear();
      FldReadReals(file, values, 3);
      if (other == 0) totals.leaving += values[1] - values[0];
    }
  }
  return totals;
}

// Every file of a folder by name; the list files name the folder they were written
// in, which is put back to one marker.
std::map<std::string, std::string> ResultFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string bytes = TempDir::Read(entry.path());
    if (entry.path().extension() == ".lst") {
      for (std::size_t at; (at = bytes.find(folder)) != std::string::npos;) bytes.replace(at, folder.size(), "<work>/");
    }
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

}  // namespace

TEST_P(ExampleBoards, SolveInEveryPass) {
  TempDir dir;
  Document doc;
  ASSERT_TRUE(LoadAndRun(doc, dir.path()));
  EXPECT_TRUE(said.empty()) << ConsoleText(said);
  // Powered components end up above the ambient, with finite temperatures.
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || !object->ParameterUSEHEAT) continue;
      EXPECT_TRUE(std::isfinite(object->ResultTmax)) << object->LongName;
      EXPECT_GT(object->ResultTmax, doc.Settings.AtmsTemp) << object->LongName;
      EXPECT_LT(object->ResultTmax, 1e19) << object->LongName;
    }
  }
  for (const PassFiles& files : Passes(doc)) {
    EXPECT_NE(TempDir::Read(files.lst).find("NORMALLY FINISHED"), std::string::npos) << files.lst;
  }
}

// Solved to a tight criterion, what the parts generate leaves the board by convection,
// radiation and fixed temperatures, in every pass.
TEST_P(ExampleBoards, HeatBalanceClosesInEveryPass) {
  TempDir dir;
  Document doc;
  ASSERT_TRUE(LoadAndRun(doc, dir.path(), 1e-9));
  double powered = 0;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->ParameterUSEHEAT)
        powered += static_cast<const CPartObj_Part&>(*object).ParameterHEAT;
  for (const PassFiles& files : Passes(doc)) {
    SCOPED_TRACE(files.hpt);
    const HeatTotals totals = ReadHeatTotals(files.hpt);
    EXPECT_NEAR(totals.generated, powered, 1e-6 * powered);
    EXPECT_NEAR(totals.leaving, totals.generated, 1e-6 * totals.generated);
    EXPECT_LT(totals.largestPartImbalance, 1e-6 * totals.generated);
  }
}

// Two runs of one project, the second after the first in the same program, write the
// same bytes; only the folder named in the list files differs.
TEST_P(ExampleBoards, TwoRunsWriteIdenticalResultFiles) {
  TempDir first, second;
  Document a, b;
  ASSERT_TRUE(LoadAndRun(a, first.path()));
  ASSERT_TRUE(LoadAndRun(b, second.path()));
  const auto one = ResultFiles(a.WorkFolder);
  const auto two = ResultFiles(b.WorkFolder);
  ASSERT_EQ(one.size(), two.size());
  EXPECT_EQ(one.size(), 1 + 5 * Passes(a).size());  // PROP, and S, list, heat path, board result, project per pass
  for (const auto& [name, bytes] : one) {
    ASSERT_TRUE(two.count(name)) << name;
    EXPECT_TRUE(bytes == two.at(name)) << name << " differs between the runs";
  }
}

// The fast calculation only changes where the linear solve starts: with a coarse
// pre-run and warm starts the converged temperatures are those of a cold start.
TEST_P(ExampleBoards, FastCalculationConvergesToTheSameTemperatures) {
  TempDir coldFolder, warmFolder;
  Document cold, warm;
  ASSERT_TRUE(LoadAndRun(cold, coldFolder.path(), 1e-9));
  options.Fast.FastCalc = 1;
  ASSERT_TRUE(LoadAndRun(warm, warmFolder.path(), 1e-9));
  EXPECT_EQ(warm.MeshX, cold.MeshX);
  EXPECT_EQ(warm.Settings.MeshWidth, cold.Settings.MeshWidth);
  for (std::size_t l = 0; l < cold.Layers.size(); ++l) {
    const auto& coldObjects = cold.Layers[l]->Objects;
    const auto& warmObjects = warm.Layers[l]->Objects;
    ASSERT_EQ(coldObjects.size(), warmObjects.size());
    for (std::size_t o = 0; o < coldObjects.size(); ++o) {
      if (!coldObjects[o]->HasTag(tags::kPart)) continue;
      EXPECT_NEAR(warmObjects[o]->ResultTmax, coldObjects[o]->ResultTmax, 1e-4) << coldObjects[o]->LongName;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, ExampleBoards, ::testing::Values("one_part", "four_layer", "enclosure"),
                         [](const auto& info) { return std::string(info.param); });

// The air inside the enclosure is the estimate from the heat of the components, in the
// solver input of every pass; the board sits in that air, so the components follow
// the estimate kelvin for kelvin: more heat elsewhere in the box raises them with it.
class ProjectRoad : public ProcessStateTest {
 protected:
  // Loads the example `name`, to be calculated in `dir`.
  static void LoadExample(Document& doc, const char* name, const TempDir& dir) {
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + name + ".kalvo"));
    doc.WorkFolder = dir.path().string() + "/";
  }
};

TEST_F(ProjectRoad, EnclosureBoardSitsInTheEstimatedAir) {
  RecordingHost host;
  RunOptions options;
  options.Passes = 1;  // the coefficients of the first pass depend on no result
  double air[2] = {0, 0}, ic[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    TempDir dir;
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/enclosure.kalvo"));
    doc.WorkFolder = dir.path().string() + "/";
    doc.Settings.Case_OH = run == 0 ? 0.0 : 1.0;  // another heat source in the box
    ASSERT_TRUE(GridBuiltAndSolved(doc, options));
    const BoardSettings& s = doc.Settings;
    air[run] = s.AtmsTemp + EstimateEnclosure(s, 2.8).rise;  // IC1 2 W, Q1 0.8 W
    EXPECT_EQ(doc.CaseAirTemp, air[run]);
    const std::string deck = TempDir::Read(PassFileNames(doc.WorkFolder, s.Title, 1, 1).s);
    EXPECT_NE(deck.find(FormatText("1.0E+10    %.16g\r\n", air[run])), std::string::npos);
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects)
        if (object->LongName == "IC1") ic[run] = object->ResultTmax;
  }
  EXPECT_GT(air[0], 30.0);
  EXPECT_NEAR(ic[0], 111.3, 1.0);
  EXPECT_GT(air[1], air[0] + 3);
  EXPECT_NEAR(ic[1] - ic[0], air[1] - air[0], 0.05);
}

// With no heat anywhere every temperature is the ambient: the air inside the enclosure
// takes no rise, and the solve stops only at that field, also where a board outline
// leaves cells without material beside the board's.
TEST_F(ProjectRoad, ABoardWithoutHeatSitsAtTheAmbient) {
  struct Case {
    const char* what;
    const char* example;
    bool outline;     // half the board cut away by its outline
    bool blocksOnly;  // the thermal-circuit component made a conduction block
  };
  const Case cases[] = {
      {"two layers in an enclosure, forced air", "enclosure", false, false},
      {"the same with a board outline and conduction blocks only", "enclosure", true, true},
      {"one layer in an enclosure, natural air, a board outline", "one_part", true, false},
  };
  RecordingHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    TempDir dir;
    Document doc;
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + c.example + ".kalvo"));
    doc.WorkFolder = dir.path().string() + "/";
    BoardSettings& s = doc.Settings;
    if (c.example == std::string("enclosure")) {
      s.CoolingType = 1;
      s.CoolingTemp = 2;
    }
    if (!s.Case_Use) {
      s.Case_Use = 1;
      s.Case_DX = s.Dialog_LayerDX + 30, s.Case_DY = s.Dialog_LayerDY + 30, s.Case_DZ = 30, s.Case_BD = 2;
      s.Case_OX = s.Case_OY = s.Case_OZ = 15;
    }
    for (const auto& layer : doc.Layers) {
      for (const auto& object : layer->Objects) {
        if (!object->HasTag(tags::kPart)) continue;
        object->ParameterUSEHEAT = 0;
        if (c.blocksOnly) object->ModeHeat = 0;
      }
    }
    if (c.outline) {
      auto& outline = static_cast<CPartObj_Pol&>(*CObjLayer::CreateObject(doc, *doc.Layers[0], tags::kPolygonCutout));
      const double dx = s.Dialog_LayerDX, dy = s.Dialog_LayerDY;
      CoordinateArray x{dx / 2, dx, dx, 0, 0}, y{0, 0, dy, dy, dy / 2};
      outline.SetOutline(x, y);
    }
    // Two passes, as the Result button runs them.
    ASSERT_TRUE(GridBuiltAndSolved(doc));
    EXPECT_EQ(doc.CaseAirTemp, s.AtmsTemp);
    int parts = 0;
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects) {
        if (!object->HasTag(tags::kPart)) continue;
        ++parts;
        EXPECT_NEAR(object->ResultTmax, s.AtmsTemp, 1e-3) << object->LongName;
        EXPECT_NEAR(object->ResultTave, s.AtmsTemp, 1e-3) << object->LongName;
      }
    EXPECT_GT(parts, 0);
  }
}

// Thermal-circuit components give and take their heat through the faces of the cells
// they keep, and every part's balance closes. TA stands against the heat sink's side
// (the sink once took that face as one to the air: its heat went to the air inside TA
// and was booked to TA, which never received it); TB, drawn over TA, takes TA's cells
// where they overlap (TA's node was once joined to the board under TB as well, and its
// heat there booked to TB).
TEST_F(ProjectRoad, ThermalCircuitsAgainstASinkOrOverEachOtherKeepEveryPartsBalance) {
  RecordingHost host;
  TempDir dir;
  Document doc;
  ASSERT_NO_FATAL_FAILURE(LoadExample(doc, "four_layer", dir));
  doc.Settings.Syuusoku = 1e-9;
  // The sink stands on CPU from x 33 to 57, y 28 to 52, z 2 to 10.
  const struct {
    const char* name;
    double x0, y0, x1, y1, height, heat;
  } circuits[] = {{"TA", 21, 30, 33, 50, 4, 0.6}, {"TB", 15, 36, 27, 44, 2, 0.3}};
  for (const auto& c : circuits) {
    std::unique_ptr<CPartObj> made = MakeBoardObject(tags::kPart);
    auto& part = static_cast<CPartObj_Part&>(*made);
    part.SetNames(c.name, c.name);
    part.ParentLayer = doc.Layers[0]->LayerName;
    part.PositionX = c.x0, part.PositionY = c.y0, part.PositionZ = 0;
    part.WidthX = c.x1 - c.x0, part.WidthY = c.y1 - c.y0, part.WidthZ = c.height;
    part.ModeHeat = 1;
    part.ParameterUSEHEAT = 1, part.ParameterHEAT = c.heat, part.ParameterCAP = 10;
    part.ParameterThetaJT = 5, part.ParameterThetaJB = 2;
    doc.Layers[0]->AttachObject(std::move(made));
  }
  RunOptions options;
  options.Passes = 1;
  Messages said;
  ASSERT_TRUE(GridBuiltAndSolved(doc, options, &said));
  const HeatTotals totals = ReadHeatTotals(PassFileNames(doc.WorkFolder, doc.Settings.Title, 1, 1).hpt);
  EXPECT_NEAR(totals.generated, 4 + 1.5 + 0.2 + 0.1 + 0.6 + 0.3, 1e-6);
  EXPECT_NEAR(totals.leaving, totals.generated, 1e-6 * totals.generated);
  EXPECT_LT(totals.largestPartImbalance, 1e-6 * totals.generated);
}

// The example was made in English: its heat sink touches "PCB". Run in Japanese, that
// entry is still the board, not a component the sink misses, and working out the contacts
// again keeps one board entry; a contact that names no component is still told.
TEST_F(ProjectRoad, TheBoardContactOfAProjectMadeInTheOtherLanguageIsTheBoard) {
  RecordingHost host;
  host.language = 0;
  Document doc;
  ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo"));
  CPartObj_Cool* sink = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->HasTag(tags::kCool)) sink = static_cast<CPartObj_Cool*>(object.get());
  ASSERT_NE(sink, nullptr);
  ASSERT_EQ(sink->objName.at(0), "PCB");
  ResolveSinkTargets(doc);
  for (const std::string& line : ObjectRelationNotes(doc)) EXPECT_EQ(line.find("SINK"), std::string::npos) << line;

  sink->BuildTargetList(doc.LayerCount());
  EXPECT_EQ(std::count_if(sink->objName.begin(), sink->objName.end(), [](const std::string& n) { return n == "基板"; }),
            0);
  EXPECT_EQ(sink->objName.at(0), "PCB");

  sink->objName.at(1) = "CPU9";
  ResolveSinkTargets(doc);
  const std::vector<std::string> notes = ObjectRelationNotes(doc);
  EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                          [](const std::string& n) { return n.find("CPU9") != std::string::npos; }));
}

// Many small unheated parts under a coarse grid (a fine imported board) are left out,
// and parts beyond the edge of a board given too small a size: each kind is one note
// that names the first ten and counts the rest, instead of a line each.
TEST_F(ProjectRoad, ManyPartsLeftOutOrOffTheBoardAreToldInOneCountedNote) {
  RecordingHost host;
  TempDir dir;
  Document doc;
  ASSERT_NO_FATAL_FAILURE(LoadExample(doc, "one_part", dir));
  const CPartObj* model = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->HasTag(tags::kPart)) model = object.get();
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < 15; ++i) {
    std::unique_ptr<CPartObj> made = MakeBoardObject(tags::kPart);
    made->CopyValues(*model);
    made->SetNames("TINY" + std::to_string(i), "TINY" + std::to_string(i));
    made->ParentLayer = doc.Layers[0]->LayerName;
    made->PositionX = 2 + 2.5 * i, made->PositionY = 2;
    made->WidthX = made->WidthY = 0.05, made->WidthZ = 1;
    made->ParameterUSEHEAT = 0;
    doc.Layers[0]->AttachObject(std::move(made));
  }
  for (int i = 0; i < 12; ++i) {
    std::unique_ptr<CPartObj> made = MakeBoardObject(tags::kPart);
    made->CopyValues(*model);
    made->SetNames("OFF" + std::to_string(i), "OFF" + std::to_string(i));
    made->ParentLayer = doc.Layers[0]->LayerName;
    made->PositionX = doc.Settings.Dialog_LayerDX - 1, made->PositionY = 5 + 2 * i;
    made->WidthX = made->WidthY = 1.5;
    doc.Layers[0]->AttachObject(std::move(made));
  }
  Messages said;
  RunOptions options;
  options.Passes = 1;
  ASSERT_TRUE(GridBuiltAndSolved(doc, options, &said));
  const struct {
    const char* words;
    const char* first;
    const char* last;
    const char* more;
  } kinds[] = {
      {"no cell of the analysis grid", "TINY0: no cell", "TINY14", "... and 5 more."},
      {"reaches beyond the edge of the board", "OFF0 reaches", "OFF11", "... and 2 more."},
  };
  for (const auto& kind : kinds) {
    std::vector<std::string> told;
    for (const std::string& text : said.Texts())
      if (text.find(kind.words) != std::string::npos) told.push_back(text);
    ASSERT_EQ(told.size(), 1u) << ConsoleText(said);
    EXPECT_NE(told[0].find(kind.first), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find(kind.last), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(kind.more), std::string::npos) << told[0];
  }
}

TEST_F(ProjectRoad, PolygonWiringOfALoadedProjectCoversItsCells) {
  RecordingHost host;
  TempDir dir;
  std::string cells;
  for (int round = 0; round < 2; ++round) {
    Document doc;
    ASSERT_TRUE(LoadProjectFile(
        doc, round == 0 ? std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo" : (dir / "poly.kalvo").string()));
    if (round == 0) {
      auto made = MakeBoardObject(tags::kPolygonWiring);
      auto& pol = static_cast<CPartObj_HaisenPol&>(*made);
      CoordinateArray x{5, 25, 25, 5}, y{5, 5, 20, 20};
      pol.ParentLayer = doc.Layers[0]->LayerName;
      doc.Layers[0]->AttachObject(std::move(made));
      pol.SetOutline(x, y);
      pol.valRate = 80;
      ASSERT_TRUE(SaveProjectFile(doc, (dir / "poly.kalvo").string()));
      continue;
    }
    ASSERT_TRUE(GridBuilt(doc));
    const auto& pol = static_cast<const CPartObj_Pol&>(*doc.Layers[0]->Objects.back());
    ASSERT_TRUE(pol.HasTag(tags::kPolygonWiring));
    EXPECT_FALSE(pol.CellRects.empty());
  }
}
