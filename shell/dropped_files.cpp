/*
 * Sorts dropped paths by extension and turns the IDF ones into an ordered list of loading steps.
 */
#include "shell/dropped_files.h"

#include "shell/batch_export.h"

DroppedKind ClassifyDroppedFile(const std::string& path) {
  if (HasExtension(path, ".kalvo")) return DroppedKind::Project;
  if (HasExtension(path, ".env")) return DroppedKind::EnvFile;
  for (const char* ext : {".bmp", ".png", ".jpg", ".jpeg"}) {
    if (HasExtension(path, ext)) return DroppedKind::Image;
  }
  for (const char* ext : {".emn", ".emp", ".brd", ".pro", ".lib"}) {
    if (HasExtension(path, ext)) return DroppedKind::Idf;
  }
  return DroppedKind::Other;
}

std::vector<IdfDropStep> PlanIdfDrop(const std::vector<std::string>& files) {
  std::vector<IdfDropStep> steps;
  for (const std::string& path : files) {
    if (ClassifyDroppedFile(path) != DroppedKind::Idf) continue;
    // steps is empty only for the first IDF file: a.png, b.emn, c.emp gives b without append, then
    // c with append and buildAfter.
    steps.push_back({path, !steps.empty(), false});
  }
  if (!steps.empty()) steps.back().buildAfter = true;
  return steps;
}
