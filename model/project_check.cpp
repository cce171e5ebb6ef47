#include "model/project_check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "model/host.h"
#include "model/loop_keys.h"
#include "model/obj_cooling.h"
#include "model/polygon_set.h"
#include "model/project_line.h"
#include "model/property_io.h"

using namespace std::string_view_literals;

namespace {

// The keys of a polygon's loops, as the polygon kinds write them.
const LoopKeyNames kLoopKeys{"num_GRP", "num_POL", "pos_POLX", "pos_POLY"};
const char* const kContactPrefixes[] = {"objName_", "objState_", "objTIM_", "objCap_", "objMAT_", "objR_"};

// A name as the messages quote it.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The entry number k of a key "<prefix><k>" (decimal, no leading zero), 0 otherwise.
int EntryNumber(std::string_view key, std::string_view prefix) {
  if (key.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = key.substr(prefix.size());
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
  int k = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    k = k * 10 + (c - '0');
  }
  return k;
}

// Loop keys begin "num_" (counts) or "pos_" (vertices, whose case does not matter).
bool MayBeLoopKey(std::string_view key) {
  if (key.size() < 4 || key[3] != '_') return false;
  const auto lower = [&](std::size_t i) { return static_cast<char>(std::tolower(static_cast<unsigned char>(key[i]))); };
  const char a = lower(0), b = lower(1), c = lower(2);
  return (a == 'n' && b == 'u' && c == 'm') || (a == 'p' && b == 'o' && c == 's');
}

// One object section's declared counts against the keys that came.
class SectionCounts {
 public:
  void Key(const ProjectLine& line) {
    // Most keys of a section are none of these: they are passed over at their lengths
    // and first letters.
    const std::string_view key = line.key;
    if (key == "LongName"sv) name_ = line.value;
    if (key == "num_OBJ"sv) {
      declaredContacts_ = ReadIntegerKey(line.value).value;
      hasContactCount_ = true;
    }
    if (key.substr(0, 3) == "obj"sv) {
      for (const char* prefix : kContactPrefixes) {
        const int k = EntryNumber(key, prefix);
        if (k >= 1 && k <= kMaxContactEntries) heldContacts_ = std::max(heldContacts_, k);
      }
    }
    if (!MayBeLoopKey(key)) return;
    // The loop keys are read into a scratch set exactly as a polygon reads them.
    PropertyIo io = PropertyIo::Reader(key, line.value);
    ReadWriteLoopKeys(io, loops_, kLoopKeys, loopReading_);
  }

  void Tell(Messages& messages) const {
    TellContacts(messages);
    TellVertices(messages);
  }

 private:
  void TellContacts(Messages& messages) const {
    const int declared = declaredContacts_, held = heldContacts_;
    if (!hasContactCount_ || declared == held || (declared < 0 && held == 0)) return;
    const std::string d = std::to_string(declared), h = std::to_string(held);
    if (declared > held) {
      messages.Warning(FillPlaceholders(TranslateText("$CONTACTSLOST"), {Quoted(name_), d, h}), name_);
      return;
    }
    messages.Warning(FillPlaceholders(TranslateText("$CONTACTSMORE"), {Quoted(name_), d, h}), name_);
  }

  void TellVertices(Messages& messages) const {
    // Two keys per vertex, x and y.
    std::size_t declared = 0, missing = 0;
    for (std::size_t l = 0; l < loopReading_.declared.size(); ++l) {
      const std::size_t want = 2 * loopReading_.declared[l];
      const std::size_t keys = l < loopReading_.keys.size() ? loopReading_.keys[l] : 0;
      declared += loopReading_.declared[l];
      if (keys < want) missing += (want - keys + 1) / 2;
    }
    if (missing == 0) return;
    const std::string m = std::to_string(missing), d = std::to_string(declared);
    messages.Warning(FillPlaceholders(TranslateText("$VERTICESLOST"), {Quoted(name_), m, d}), name_);
  }

  std::string name_;
  bool hasContactCount_ = false;
  int declaredContacts_ = 0;
  int heldContacts_ = 0;
  PolygonSet loops_;
  LoopKeyReading loopReading_;
};

// Whether a line can matter to the check, judged on its first token as written: a
// section line or a key the check reads. Most lines of a project are other keys, and
// splitting them (which copies both tokens) would cost as much as reading the project.
bool LineMayMatter(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == line.size() || line[i] == '"' || line[i] == '=') return true;  // split it to be sure
  std::size_t end = i;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '=' && line[end] != '"' &&
         line[end] != '\r')
    ++end;
  if (end < line.size() && line[end] == '"') return true;
  const std::string_view key = line.substr(i, end - i);
  return key[0] == '[' || key == "LongName" || key == "num_OBJ" || key == "Dialog_LayerNum" || key == kProjectEndKey ||
         key.substr(0, 3) == "obj" || MayBeLoopKey(key);
}

}  // namespace

struct ProjectChecker::State {
  ProjectCheck check;
  bool inSection = false, inMain = false, inObject = false;
  std::string lastSection;
  SectionCounts counts;
};

ProjectChecker::ProjectChecker() : state_(std::make_unique<State>()) {}
ProjectChecker::~ProjectChecker() = default;

void ProjectChecker::Line(const ProjectLine& line) {
  State& s = *state_;
  const std::string_view key = line.key;
  if (key.empty()) return;
  if (key[0] == '[') {
    s.counts.Tell(s.check.lost);
    s.counts = SectionCounts();
    s.inSection = true;
    s.lastSection = line.key;
    s.inMain = line.key == "[MAIN]";
    s.check.layerSections += line.key == "[LAYER]";
    s.inObject = !s.inMain && line.key != "[WINDOW]" && line.key != "[LAYER]" && line.key != "[GERBER]";
  } else if (!s.inSection) {
    s.check.promisesEnd = s.check.promisesEnd || (line.key == kProjectEndKey && line.value == kProjectEndLine);
  } else {
    if (s.inMain && key == "Dialog_LayerNum"sv) {
      s.check.storedLayers = ReadIntegerKey(line.value).value;
      s.check.storedLayersText = std::string(line.value);
    }
    if (s.inObject) s.counts.Key(line);
  }
}

ProjectCheck ProjectChecker::Finish() {
  State& s = *state_;
  s.counts.Tell(s.check.lost);
  s.counts = SectionCounts();
  s.check.hasEndLine = s.lastSection == kProjectEndLine;
  return std::move(s.check);
}

ProjectCheck CheckProjectText(const std::string& text) {
  ProjectChecker checker;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view raw = std::string_view(text).substr(start, end - start);
    start = end + 1;
    if (LineMayMatter(raw)) checker.Line(SplitProjectLine(raw));
  }
  return checker.Finish();
}
