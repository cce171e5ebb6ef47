// Loads and saves projects without a display, for checking project files by hand.
//   kalvo_modeltool roundtrip IN OUT   load IN and save it as OUT; fails (status 1),
//                                      naming each, when a section, key or value of
//                                      IN is not in OUT as it was
//   kalvo_modeltool dump IN            list the layers and objects of IN
// Imported artwork is loaded as the program loads it, converted in a work folder of
// its own that is removed at the end. What loading and saving say goes to standard
// error; questions are answered Yes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/guarded_main.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/file_road.h"
#include "model/project_file.h"
#include "model/project_line.h"
#include "model/terminal_text.h"
#include "model/text_file.h"
#include "shell/language_table.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kalvo_modeltool roundtrip IN OUT | dump IN\n");  // developer-only
  return 2;
}

// Text from a file as the terminal may show it, alive until the end of the statement.
const char* Shown(const std::string& text, std::string&& shown = {}) {
  shown = ShownOnTerminal(text);
  return shown.c_str();
}

void Dump(const Document& doc) {
  // Names come from the file: they reach the terminal escaped.
  std::printf("Title=%s layers=%d\n", Shown(doc.Settings.Title),
              doc.LayerCount());  // developer-only
  for (const auto& layer : doc.Layers) {
    std::printf("%s z=%g copper=%g insulation=%g objects=%d\n", Shown(layer->LayerName),
                layer->PositionZmax,  // developer-only
                layer->WidthHaisenZ, layer->WidthZetuenZ, layer->GetObjectCount());
    for (const auto& object : layer->Objects) {
      std::printf("  %s %s at (%g, %g, %g) size (%g, %g, %g)\n", object->TypeTag.c_str(),
                  Shown(object->LongName),  // developer-only
                  object->PositionX, object->PositionY, object->PositionZ, object->WidthX, object->WidthY,
                  object->WidthZ);
    }
  }
}

// One section of a project file: its line and its keys with their values (the last
// one of a key given twice).
struct Section {
  std::string name;
  std::string title;  // what names it in a message: "[PART] 3"
  std::map<std::string, std::string> values;
};

// The sections of a project file in file order.
std::vector<Section> ReadSections(const std::string& path) {
  std::vector<Section> sections;
  std::map<std::string, int> seen;
  std::string text;
  if (!ReadWholeTextFile(text, path)) return sections;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const ProjectLine line = SplitProjectLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.key.empty()) continue;
    if (line.key[0] == '[') {
      sections.push_back({line.key, line.key + " " + std::to_string(++seen[line.key]), {}});
    } else if (!sections.empty()) {
      sections.back().values[line.key] = line.value;
    }
  }
  return sections;
}

// The file a value names when it is a path: a relative one (also written with '\')
// from the folder of the project that holds it.
fs::path NamedFile(std::string value, const fs::path& folder) {
  std::replace(value.begin(), value.end(), '\\', '/');
  const fs::path path(value);
  return path.is_absolute() ? path : folder / path;
}

// The same value: the same text, the same number written otherwise, or the same
// file named from each project's own folder (a project saved elsewhere names its
// artwork files by other paths).
bool SameValue(const std::string& a, const fs::path& folderA, const std::string& b, const fs::path& folderB) {
  if (a == b) return true;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  if (!a.empty() && !b.empty() && *endA == '\0' && *endB == '\0') return x == y;
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(NamedFile(a, folderA), NamedFile(b, folderB), error);
}

// Whether `out` holds every section of `in` (the n-th of a name against the n-th)
// with every key and value; otherwise names each difference on standard error.
bool KeepsEveryValue(const std::string& in, const std::string& out) {
  const std::vector<Section> before = ReadSections(in), after = ReadSections(out);
  std::error_code error;
  const fs::path folderIn = fs::absolute(in, error).parent_path(), folderOut = fs::absolute(out, error).parent_path();
  std::map<std::string, const Section*> written;
  for (const Section& s : after) written[s.title] = &s;
  int differences = 0;
  for (const Section& s : before) {
    const auto found = written.find(s.title);
    if (found == written.end()) {
      std::fprintf(stderr, "%s: section %s lost\n", Shown(out), Shown(s.title));  // developer-only
      ++differences;
      continue;
    }
    for (const auto& [key, value] : s.values) {
      const auto kept = found->second->values.find(key);
      if (kept == found->second->values.end()) {
        std::fprintf(stderr, "%s: section %s lost the key %s (value \"%s\")\n", Shown(out),
                     Shown(s.title),  // developer-only
                     Shown(key), Shown(value));
        ++differences;
      } else if (!SameValue(value, folderIn, kept->second, folderOut)) {
        std::fprintf(stderr, "%s: section %s key %s was \"%s\", is \"%s\"\n", Shown(out), Shown(s.title),
                     Shown(key),  // developer-only
                     Shown(value), Shown(kept->second));
        ++differences;
      }
    }
  }
  return differences == 0;
}

// A work folder of its own for the artwork conversions, removed at the end.
class WorkFolder {
 public:
  WorkFolder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error) path_ = MakeUniqueFolder(temporary, "kalvo-modeltool-").string();
  }
  ~WorkFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  std::string Path() const { return path_.empty() ? std::string() : path_ + "/"; }

 private:
  std::string path_;
};

}  // namespace

static int Run(int argc, char** argv) {
  // What the readers say comes in the table's English.
  UseBuiltInLanguageTable();
  if (argc < 3) return Usage();
  const bool dump = std::strcmp(argv[1], "dump") == 0 && argc == 3;
  const bool roundtrip = std::strcmp(argv[1], "roundtrip") == 0 && argc == 4;
  if (!dump && !roundtrip) return Usage();
  InstallArtworkObjects();
  // Nothing here draws the artwork: it is built without the view's triangles.
  GetArtworkImportState().DisplayFaces = false;
  const WorkFolder work;
  Document doc;
  doc.WorkFolder = work.Path();
  Messages messages;
  const bool loaded = LoadProject(doc, argv[2], messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!loaded) return 1;
  if (dump) {
    Dump(doc);
    return 0;
  }
  messages.clear();
  const bool saved = SaveProject(doc, argv[3], messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!saved) return 1;
  return KeepsEveryValue(argv[2], argv[3]) ? 0 : 1;
}

int main(int argc, char** argv) {
  return GuardedMain("kalvo_modeltool", [&] { return Run(argc, argv); });
}
