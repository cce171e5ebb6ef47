// Loads and saves projects without a display, for checking project files by hand.
//   kalvo_modeltool roundtrip IN OUT   load IN and save it as OUT; fails (status 1)
//                                      when OUT holds fewer sections of a kind than IN
//   kalvo_modeltool dump IN            list the layers and objects of IN
// Imported artwork is loaded as the program loads it, converted in a work folder of
// its own that is removed at the end. What loading and saving say goes to standard
// error; questions are answered Yes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/project_file.h"
#include "model/project_line.h"
#include "model/text_file.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kalvo_modeltool roundtrip IN OUT | dump IN\n");
  return 2;
}

void Dump(const Document& doc) {
  std::printf("Title=%s layers=%d\n", doc.Settings.Title.c_str(), doc.LayerCount());
  for (const auto& layer : doc.Layers) {
    std::printf("%s z=%g copper=%g insulation=%g objects=%d\n", layer->LayerName.c_str(),
                layer->PositionZmax, layer->WidthHaisenZ, layer->WidthZetuenZ,
                layer->GetObjectCount());
    for (const auto& object : layer->Objects) {
      std::printf("  %s %s at (%g, %g, %g) size (%g, %g, %g)\n", object->TypeTag.c_str(),
                  object->LongName.c_str(), object->PositionX, object->PositionY,
                  object->PositionZ, object->WidthX, object->WidthY, object->WidthZ);
    }
  }
}

// How many sections of each name a project file holds.
std::map<std::string, int> SectionCounts(const std::string& path) {
  std::map<std::string, int> counts;
  std::string text;
  if (!ReadWholeTextFile(text, path)) return counts;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const ProjectLine line = SplitProjectLine(std::string_view(text).substr(start, end - start));
    if (!line.key.empty() && line.key[0] == '[') ++counts[line.key];
    start = end + 1;
  }
  return counts;
}

// `out` holds every section counted in `before`; otherwise names what was lost.
bool KeepsEverySection(const std::map<std::string, int>& before, const std::string& out) {
  const std::map<std::string, int> after = SectionCounts(out);
  bool kept = true;
  for (const auto& [name, count] : before) {
    const auto found = after.find(name);
    const int left = found == after.end() ? 0 : found->second;
    if (left >= count) continue;
    std::fprintf(stderr, "%s: %d of %d %s section(s) lost\n", out.c_str(), count - left, count, name.c_str());
    kept = false;
  }
  return kept;
}

// A work folder of its own for the artwork conversions, removed at the end.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "kalvo-modeltool-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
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

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const bool dump = std::strcmp(argv[1], "dump") == 0 && argc == 3;
  const bool roundtrip = std::strcmp(argv[1], "roundtrip") == 0 && argc == 4;
  if (!dump && !roundtrip) return Usage();
  InstallArtworkObjects();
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
  const std::map<std::string, int> before = SectionCounts(argv[2]);
  messages.clear();
  const bool saved = SaveProject(doc, argv[3], messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!saved) return 1;
  return KeepsEverySection(before, argv[3]) ? 0 : 1;
}
