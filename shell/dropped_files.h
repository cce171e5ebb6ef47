#pragma once
// Files dropped on the board view: what each one is, and the order of IDF files.
#include <string>
#include <vector>

enum class DroppedKind { Project, EnvFile, Image, Idf, Other };
// By extension, letter case ignored: ".kalvo"; ".env"; ".bmp", ".png", ".jpg",
// ".jpeg"; ".emn", ".emp", ".brd", ".pro", ".lib".
DroppedKind ClassifyDroppedFile(const std::string& path);

// The IDF files of one drop in their order: the first starts new IDF data, every later
// one is added to it, and the objects are built once, after the last IDF file (other
// files dropped with them do not count).
struct IdfDropStep {
  std::string path;
  bool append = false;
  bool buildAfter = false;
};
std::vector<IdfDropStep> PlanIdfDrop(const std::vector<std::string>& files);
