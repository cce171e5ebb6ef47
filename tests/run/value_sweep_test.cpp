// Every numeric key the program saves, set in turn to a number that is not one, -1, 0
// and 1e300 on a small board that holds one object of every kind: the calculation
// either gives temperatures that can be right, or stops with a message that names the
// object and the field (and, for a value the value table knows, the dialog that
// corrects it). The keys come from the project the program itself writes of the board,
// so a key added to a section is swept without a word here. A case that calculates says
// why its result can be right: the solver is given the same input as for the board
// unchanged (the key does not take part), or its temperatures are those of a board.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_picture.h"
#include "model/obj_via_block.h"
#include "model/object_creation.h"
#include "model/project_file.h"
#include "model/value_table.h"
#include "run/run_driver.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct KeyLine {
  std::size_t line;     // index in the file's lines
  std::string section;  // "[PART]"
  std::string owner;    // the section's name (LongName, LayerName), empty for [MAIN]
  std::string key;
};

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// The numeric key lines of the file, with the section and its object's name.
std::vector<KeyLine> NumericKeys(const std::vector<std::string>& lines) {
  static const std::regex keyLine(R"(^\s+(\w+)\s*=\s*(-?[0-9.]+([eE][-+]?[0-9]+)?)\s*$)");
  static const std::regex nameLine(R"(^\s+(LongName|LayerName)\s*=\s*(\S+)\s*$)");
  std::vector<KeyLine> keys;
  std::string section, owner;
  std::size_t first = 0;  // the section's first key
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '[') {
      section = lines[i];
      owner.clear();
      first = keys.size();
      continue;
    }
    std::smatch m;
    if (std::regex_match(lines[i], m, nameLine)) {
      owner = m[2];
      for (std::size_t k = first; k < keys.size(); ++k) keys[k].owner = owner;
    }
    if (section.empty() || section == "[END]" || !std::regex_match(lines[i], m, keyLine)) continue;
    keys.push_back({i, section, owner, m[1]});
  }
  return keys;
}

template <class Object>
void AddLabel(const std::vector<ValueRow<Object>>& rows, const std::string& key, std::vector<std::string>& labels) {
  for (const ValueRow<Object>& row : rows)
    if (key == row.key) labels.push_back(ValueLabelText(row.label));
}

template <class Object>
void AddSwitch(const std::vector<SwitchRow<Object>>& rows, const std::string& key, std::vector<std::string>& labels,
               std::vector<std::pair<int, int>>* ranges) {
  for (const SwitchRow<Object>& row : rows) {
    if (key != row.key) continue;
    labels.push_back(ValueLabelText(row.label));
    if (ranges) ranges->push_back({row.low, row.high});
  }
}

// The labels the value table gives the key in the section, and the values a switch
// among them allows.
std::vector<std::string> TableLabels(const std::string& section, const std::string& key,
                                     std::vector<std::pair<int, int>>* ranges) {
  const std::string tag = section.substr(1, section.size() - 2);
  std::vector<std::string> labels;
  if (tag == "MAIN") AddSwitch(BoardSwitchRows(), key, labels, ranges);
  if (tag == tags::kPart) AddSwitch(PartSwitchRows(), key, labels, ranges);
  if (tag == tags::kCool) {
    AddSwitch(SinkSwitchRows(), key, labels, ranges);
    for (const ContactSwitchRow& row : ContactSwitchRows()) {
      if (key.rfind(row.keyPrefix, 0) != 0) continue;
      labels.push_back(ValueLabelText(row.label));
      if (ranges) ranges->push_back({row.low, row.high});
    }
  }
  if (tag == tags::kViaBlock) AddSwitch(ViaSwitchRows(), key, labels, ranges);
  return labels;
}

// The labels the value table gives the key in the section.
std::vector<std::string> TableLabels(const std::string& section, const std::string& key) {
  const std::string tag = section.substr(1, section.size() - 2);
  std::vector<std::string> labels;
  if (tag == "MAIN") AddLabel(BoardValueRows(), key, labels);
  if (tag == "LAYER") AddLabel(LayerValueRows(), key, labels);
  AddLabel(ObjectValueRows(tag), key, labels);
  if (tag == tags::kPart) AddLabel(PartValueRows(), key, labels);
  if (tag == tags::kCool) {
    AddLabel(SinkValueRows(), key, labels);
    for (const ContactValueRow& row : ContactValueRows())
      if (key.rfind(row.keyPrefix, 0) == 0) labels.push_back(ValueLabelText(row.label));
  }
  if (tag == tags::kViaBlock) AddLabel(ViaValueRows(), key, labels);
  if (tag == tags::kWiringArea) AddLabel(WiringAreaValueRows(), key, labels);
  if (tag == tags::kPolygonWiring) AddLabel(WiringPolygonValueRows(), key, labels);
  for (const std::string& label : TableLabels(section, key, nullptr)) labels.push_back(label);
  return labels;
}

// The part temperatures of a solved board can be right: numbers between absolute zero
// and 2000 degrees (the board gives 1 W to an 8 mm part).
bool Plausible(const Document& doc) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || object->ResultTmax == kNoResult) continue;
      if (!std::isfinite(object->ResultTmax) || object->ResultTmax <= -273.15 || object->ResultTmax > 2000)
        return false;
    }
  return true;
}

// A two-layer board with imported copper and drill data, a component, a heat sink on it
// touching it and the board, a via block, a coverage polygon, a rectangular and a
// polygonal cut, a picture, all in an enclosure; saved by the program into `dir`.
std::string Failed(const char* step) {
  ADD_FAILURE() << "the sweep board could not be made: " << step;
  return {};
}

std::string SaveSweepBoard(const TempDir& dir) {
  for (const char* name : {"imported_copper.kalvo", "imported_copper_L1.gbr", "imported_copper.drl"})
    fs::copy_file(fs::path(KALVO_SOURCE_DIR) / "examples" / name, dir / name);
  Document doc;
  Messages messages;
  if (!LoadProject(doc, (dir / "imported_copper.kalvo").string(), messages)) return Failed("step 1");
  BoardSettings& s = doc.Settings;
  s.Case_Use = 1;
  s.Case_DX = 90, s.Case_DY = 70, s.Case_DZ = 30, s.Case_BD = 2;
  s.Case_OX = 15, s.Case_OY = 15, s.Case_OZ = 15;
  s.CurLayer = 0;
  const CPartObj& part = doc.Layers[0]->Object(2);
  Created<CPartObj_Cool> sink = CreateCoolPart(doc);
  if (!sink.ok()) return Failed("step 2");
  CPartObj_Cool& cool = *sink.object;
  cool.CoolType = 2;
  cool.UseTemperature = 2;
  cool.PositionX = part.PositionX, cool.PositionY = part.PositionY;
  cool.WidthX = part.WidthX + 4, cool.WidthY = part.WidthY;
  // Half a millimetre above the component, the gap filled by a TIM; the board, below
  // the component, is not in touch.
  cool.AutoTIM = 0;
  cool.PositionZ = part.PositionZ + part.WidthZ + 0.5;
  cool.BuildTargetList(doc.LayerCount());
  for (int e = 0; e < cool.ContactCount(); ++e) cool.objTIM[e] = cool.objName[e] == part.LongName ? 1 : 0;
  s.NewPartX = 6, s.NewPartY = 6;
  Created<CPartObj_Beer> via = CreateViaBlock(doc, kThroughHoleVia, 0, 1);
  if (!via.ok()) return Failed("step 3");
  via.object->PositionX = 45, via.object->PositionY = 25;
  if (!CreatePolygonObject(doc, kPolygonCoverage, {5, 15, 15, 5}, {25, 25, 35, 35}).ok()) return Failed("step 4");
  if (!CreatePolygonObject(doc, kPolygonBoardCut, {0, 60, 60, 4, 0}, {0, 0, 40, 40, 36}).ok()) return Failed("step 5");
  if (!CreateCutoutBox(doc, 50, 2, 56, 8).ok()) return Failed("step 6");
  // The picture's pixels are the window's to read; a grey square stands in for them.
  SetPictureImageLoader(
      [](const std::string&, std::vector<unsigned char>& rgba, int& width, int& height, std::string&) {
        width = height = 2;
        rgba.assign(16, 128);
        return true;
      });
  const bool pictured = CreatePhotoObject(doc, (dir / "picture.bmp").string()).ok();
  SetPictureImageLoader(nullptr);
  if (!pictured) return Failed("step 7");
  const std::string path = (dir / "sweep.kalvo").string();
  if (!SaveProject(doc, path, messages)) return Failed("step 8");
  return path;
}

struct Case {
  std::string value;  // as written in the file
  const char* name;
};
const Case kCases[] = {{"nan", "NaN"}, {"-1", "-1"}, {"0", "0"}, {"1e+300", "1e300"}};

// The solver input of the first pass, taken by a solver that then stops.
struct TakenInput {
  bool taken = false;
  std::string bytes;
};

void TakeSolverInput(TakenInput& input) {
  input = {};
  GetRunState().Solver = [&input](const std::string& s, const std::string&, const std::string&, const std::string&,
                                  const std::string& prop) {
    input.taken = true;
    input.bytes = TempDir::Read(s) + "\n--PROP--\n" + TempDir::Read(prop);
    return 1;
  };
}

class ValueSweep : public ProcessStateTestWithParam<std::string> {};

// The sections the sweep board is saved with, each one ctest entry.
const std::string kSections[] = {"[MAIN]", "[WINDOW]", "[LAYER]", "[GERBER]",  "[HAISENBOX]",  "[ZETUEN]",     "[PART]",
                                 "[COOL]", "[BEER]",   "[POL]",   "[MAT0POL]", "[HAISENMAT0]", "[HAISENPHOTO]"};

}  // namespace

TEST(ValueSweepBoard, HoldsEverySectionTheProgramWrites) {
  RecordingHost host;
  TempDir dir;
  const std::string path = SaveSweepBoard(dir);
  ASSERT_FALSE(path.empty());
  std::set<std::string> written;
  for (const std::string& line : Lines(path))
    if (!line.empty() && line[0] == '[' && line != "[END]") written.insert(line);
  const std::set<std::string> swept(std::begin(kSections), std::end(kSections));
  EXPECT_EQ(written, swept);
  for (const char* tag : {tags::kPart, tags::kCool, tags::kWiringArea, tags::kCutout, tags::kPicture,
                          tags::kPolygonWiring, tags::kPolygonCutout, tags::kViaBlock, tags::kInsulation})
    EXPECT_EQ(written.count(std::string("[") + tag + "]"), 1u) << tag;
}

TEST_P(ValueSweep, EveryNumericKeyCalculatesPlausiblyOrIsRefusedByName) {
  RecordingHost host;
  host.language = 1;
  TempDir dir;
  const std::string source = SaveSweepBoard(dir);
  ASSERT_FALSE(source.empty());
  const std::vector<std::string> lines = Lines(source);
  const std::string path = (dir / "case.kalvo").string();
  const std::string work = dir.path().string() + "/";
  TakenInput input;
  const auto calculate = [&](const std::vector<std::string>& file, bool realSolver, Document& doc) {
    ResetProcessState();
    if (!realSolver) TakeSolverInput(input);
    WriteLines(path, file);
    Messages loading;
    if (!LoadProject(doc, path, loading)) return std::optional<RunOutcome>();
    doc.WorkFolder = work;
    return std::optional<RunOutcome>(CalculateProject(doc, RunOptions()));
  };
  // The board unchanged: the solver's input every case is compared with.
  {
    Document doc;
    const std::optional<RunOutcome> outcome = calculate(lines, false, doc);
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(input.taken) << "the sweep board itself is refused: " << ConsoleText(outcome->Said);
  }
  const std::string unchanged = input.bytes;

  // Each key once per section kind: a second layer or wiring area holds the same keys.
  std::set<std::string> seen;
  std::map<std::string, std::vector<std::string>> sameInput, calculated;  // "ParameterHEAT" -> cases
  int refused = 0, swept = 0;
  for (const KeyLine& key : NumericKeys(lines)) {
    if (key.section != GetParam() || !seen.insert(key.key).second) continue;
    ++swept;
    // A switch is also tried with the values just beside its choices, and one far off.
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    std::vector<std::pair<int, int>> ranges;
    TableLabels(key.section, key.key, &ranges);
    for (const auto& [low, high] : ranges)
      for (const int v : {low - 1, high + 1, high + 5})
        if (v != -1 && v != 0) cases.push_back({std::to_string(v), nullptr});
    for (const Case& c : cases) {
      SCOPED_TRACE(key.section + " " + key.owner + " " + key.key + " = " + (c.name ? c.name : c.value));
      std::vector<std::string> edited = lines;
      const std::size_t eq = edited[key.line].find('=');
      edited[key.line] = edited[key.line].substr(0, eq + 1) + "  " + c.value + " ";
      Document doc;
      std::optional<RunOutcome> outcome = calculate(edited, false, doc);
      if (!outcome) {
        ++refused;
        continue;
      }
      if (input.taken && input.bytes == unchanged) {
        sameInput[key.key].push_back(c.name ? c.name : c.value);
        continue;
      }
      if (input.taken) {
        Document solved;
        outcome = calculate(edited, true, solved);
        ASSERT_TRUE(outcome.has_value());
        if (outcome->Solved()) {
          EXPECT_TRUE(Plausible(solved)) << "calculated to temperatures no board can have";
          calculated[key.key].push_back(c.name ? c.name : c.value);
          continue;
        }
      }
      ++refused;
      const std::string said = ConsoleText(outcome->Said);
      // The message names the object (the board for [MAIN]) and the field.
      // The enclosure's values are the enclosure's, named with the dialog that sets them
      // where the box does not hold the board.
      const bool enclosure = key.key.rfind("Case_", 0) == 0;
      const std::string owner = enclosure ? "nclosure" : key.owner.empty() ? "Board" : key.owner;
      // A number an integer key could not hold is named with its section, as the file has it.
      EXPECT_TRUE(said.find(owner) != std::string::npos || said.find(key.section) != std::string::npos) << said;
      // A switch (an integer key the table does not hold) brings other values into use:
      // the refusal then names the one that cannot take part.
      // A value among a switch's choices is a board of its own: its refusal may be one
      // between objects, which names them.
      std::vector<std::string> labels = TableLabels(key.section, key.key);
      const int read = std::atoi(c.value.c_str());
      for (const auto& [low, high] : ranges)
        if (c.value != "nan" && read >= low && read <= high) labels.clear();
      bool named = said.find(key.key) != std::string::npos || (labels.empty() && said.find(owner) != std::string::npos);
      for (const std::string& label : labels) named = named || said.find(label) != std::string::npos;
      named = named || (enclosure && said.find("the Enclosure setting dialog") != std::string::npos);
      EXPECT_TRUE(named) << said;
    }
  }
  EXPECT_GT(swept, 0);
  std::ostringstream list;
  const auto print = [&list](const char* why, const std::map<std::string, std::vector<std::string>>& keys) {
    for (const auto& [key, cases] : keys) {
      list << "  " << key << ":";
      for (const std::string& c : cases) list << " " << c;
      list << " (" << why << ")\n";
    }
  };
  print("does not take part: the solver's input is the board's", sameInput);
  print("calculated to the temperatures of a board", calculated);
  RecordProperty("calculated", list.str());
  std::printf("%s: %d keys, %d cases refused; calculated:\n%s", GetParam().c_str(), swept, refused, list.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Sections, ValueSweep, ::testing::ValuesIn(kSections),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(1, info.param.size() - 2);
                         });
