#include "shell/manual_pages.h"

#include <filesystem>
#include <system_error>

#include "shell/shell_paths.h"
#include "library/cabinet.h"
#include "resources/resources.h"

const std::array<ManualLanguage, 2>& ManualLanguages() {
  static const std::array<ManualLanguage, 2> languages = {{
      {"HTML_Kalvo_Jpn", "KALVO_manual_jpn", "manual/22000.cab"},
      {"HTML_Kalvo_Eng", "KALVO_manual_eng", "manual/22001.cab"},
  }};
  return languages;
}

int ExtractManualPages(const std::string& homeFolder) {
  int extracted = 0;
  for (const ManualLanguage& manual : ManualLanguages()) {
    const std::string folder = homeFolder + manual.folder;
    // The manual's folder is the program's own, as are the pages in it: a link put in
    // its place is removed (what it leads to stays as it was), never written through.
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error)))
      std::filesystem::remove(folder, error);
    const std::string destination = folder + "/";
    EnsureDirectory(destination);
    const std::string_view cabinet = FindResource(manual.resource);
    if (!cabinet.empty() && !TryExtractCabinetData(cabinet, destination)) ++extracted;
  }
  return extracted;
}

std::string ManualPagePath(const std::string& homeFolder, int uiLanguage) {
  const ManualLanguage& manual = ManualLanguages()[uiLanguage == 1 ? 1 : 0];
  return homeFolder + manual.folder + "/" + manual.pages + "/" + manual.pages + ".htm";
}
