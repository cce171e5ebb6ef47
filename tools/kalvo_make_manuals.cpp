// Packs the manual pages into the cabinets the program carries:
// kalvo_make_manuals SOURCE_FOLDER DATA_FOLDER, normally
// kalvo_make_manuals resources/manual resources/data. Each language's page folder
// (SOURCE_FOLDER/KALVO_manual_jpn, .../KALVO_manual_eng) is stored with its folder name,
// so that it unpacks into a folder of that name, together with the shared style sheet
// SOURCE_FOLDER/manual.css.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/manual_pages.h"
#include "library/cabinet.h"
#include "model/file_road.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kalvo_make_manuals SOURCE_FOLDER DATA_FOLDER\n");  // developer-only
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path source = argv[1];
  const fs::path data = argv[2];
  for (const ManualLanguage& manual : ManualLanguages()) {
    const fs::path pages = source / manual.pages;
    std::vector<CabinetEntry> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(pages, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string stored = std::string(manual.pages) + "/" + fs::relative(it->path(), pages).generic_string();
      std::replace(stored.begin(), stored.end(), '/', '\\');
      entries.push_back({stored, it->path()});
    }
    entries.push_back({std::string(manual.pages) + "\\manual.css", source / "manual.css"});
    if (ec || entries.size() < 2) {
      std::fprintf(stderr, "no pages in %s\n", pages.c_str());  // developer-only
      return 1;
    }
    std::sort(entries.begin(), entries.end(),
              [](const CabinetEntry& a, const CabinetEntry& b) { return a.storedName < b.storedName; });
    const fs::path cabinet = data / manual.resource;
    MakeFolders(cabinet.parent_path());
    Messages messages;
    if (!CreateCabinet(cabinet, entries, messages)) {
      std::fputs(ConsoleText(messages).c_str(), stderr);
      return 1;
    }
    std::printf("%s: %zu files\n", cabinet.c_str(), entries.size());  // developer-only
  }
  return 0;
}
