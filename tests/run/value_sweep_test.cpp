// Every numeric key of a small project, set in turn to a number that is not one, -1, 0
// and 1e300: the calculation either gives temperatures that can be right, or stops with
// a message that names the object and the field (and, for a value the value table
// knows, the dialog that corrects it). The keys that calculate are listed with why.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "run/value_table.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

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

// The labels the value table gives the key in the section.
std::vector<std::string> TableLabels(const std::string& section, const std::string& key) {
  const std::string tag = section.substr(1, section.size() - 2);
  std::vector<std::string> labels;
  if (tag == "MAIN") AddLabel(BoardValueRows(), key, labels);
  if (tag == "LAYER") AddLabel(LayerValueRows(), key, labels);
  AddLabel(ObjectValueRows(tag), key, labels);
  if (tag == tags::kPart) AddLabel(PartValueRows(), key, labels);
  if (tag == tags::kCool) AddLabel(SinkValueRows(), key, labels);
  if (tag == tags::kViaBlock) AddLabel(ViaValueRows(), key, labels);
  if (tag == tags::kWiringArea) AddLabel(WiringAreaValueRows(), key, labels);
  if (tag == tags::kPolygonWiring) AddLabel(WiringPolygonValueRows(), key, labels);
  return labels;
}

// The part temperatures of a solved board can be right: numbers between absolute zero
// and 2000 degrees (the board in the fixtures gives 1 W to a 10 mm part).
bool Plausible(const Document& doc) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || object->ResultTmax == kNoResult) continue;
      if (!std::isfinite(object->ResultTmax) || object->ResultTmax <= -273.15 || object->ResultTmax > 2000)
        return false;
    }
  return true;
}

struct Case {
  std::string value;  // as written in the file
  const char* name;
};
const Case kCases[] = {{"nan", "NaN"}, {"-1", "-1"}, {"0", "0"}, {"1e+300", "1e300"}};

class ValueSweep : public ProcessStateTest {};

}  // namespace

TEST_F(ValueSweep, EveryNumericKeyCalculatesPlausiblyOrIsRefusedByName) {
  RecordingHost host;
  host.language = 1;
  const std::string source = std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo";
  const std::vector<std::string> lines = Lines(source);
  const std::vector<KeyLine> keys = NumericKeys(lines);
  ASSERT_GT(keys.size(), 100u);
  std::map<std::string, std::vector<std::string>> calculated;  // "[PART] ParameterHEAT" -> cases
  int refused = 0;
  for (const KeyLine& key : keys) {
    for (const Case& c : kCases) {
      const std::string where = key.section + " " + key.key + " = " + c.name;
      SCOPED_TRACE(where);
      ResetProcessState();
      TempDir dir;
      std::vector<std::string> edited = lines;
      const std::size_t eq = edited[key.line].find('=');
      edited[key.line] = edited[key.line].substr(0, eq + 1) + "  " + c.value + " ";
      const std::string path = (dir / "sweep.kalvo").string();
      {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : edited) out << line << "\r\n";
      }
      Document doc;
      Messages loading;
      if (!LoadProject(doc, path, loading)) {
        ++refused;
        continue;
      }
      doc.WorkFolder = dir.path().string() + "/";
      const RunOutcome outcome = CalculateProject(doc, RunOptions());
      const std::string said = ConsoleText(outcome.Said);
      if (outcome.Solved()) {
        EXPECT_TRUE(Plausible(doc)) << "calculated to temperatures no board can have";
        calculated[key.section + " " + key.key].push_back(c.name);
        continue;
      }
      ++refused;
      // The message names the object (the board for [MAIN]) and the field.
      const std::string owner = key.owner.empty() ? "Board" : key.owner;
      // A number an integer key could not hold is named with its section, as the file has it.
      EXPECT_TRUE(said.find(owner) != std::string::npos || said.find(key.section) != std::string::npos) << said;
      // A switch (an integer key the table does not hold) brings other values into use:
      // the refusal then names the one that cannot take part.
      const std::vector<std::string> labels = TableLabels(key.section, key.key);
      bool named = said.find(key.key) != std::string::npos ||
                   (labels.empty() && said.find("The project cannot be calculated: " + owner) != std::string::npos);
      for (const std::string& label : TableLabels(key.section, key.key))
        named = named || said.find(label) != std::string::npos;
      EXPECT_TRUE(named) << said;
    }
  }
  std::ostringstream list;
  for (const auto& [key, cases] : calculated) {
    list << key << ":";
    for (const std::string& c : cases) list << " " << c;
    list << "\n";
  }
  RecordProperty("calculated", list.str());
  std::printf("%zu keys, %d cases refused; calculated:\n%s", keys.size(), refused, list.str().c_str());
}
