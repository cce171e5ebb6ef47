// Computes a project without a display: kalvo_calc PROJECT [WORK_FOLDER]. Loads the
// project and calculates it as the window does (the same checks, grid and solver input),
// and prints the grid and the temperatures of its components. Without a work folder a
// fresh one is made in the temporary folder; a folder another calculation is using is
// refused. Exit status 0 only when every pass solved; messages go to standard error. A
// component without a temperature of its own (left out for want of a cell) says so.
// A long read, and each long stage of the calculation, says how far it has come about
// every second; a fresh work folder of a calculation that neither solved nor left a
// solver's list file is removed again.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/guarded_main.h"
#include "shell/language_table.h"
#include "shell/progress_lines.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/project_file.h"
#include "run/freed_memory.h"
#include "run/huge_page_heap.h"
#include "run/input_checks.h"
#include "run/run_driver.h"
#include "run/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

// The folder named on the command line (made when missing), or a fresh one.
// The work folder, made when it is not there; empty with `folder` and `why` set to the
// folder that could not be made and the system's reason.
std::string WorkFolderFor(int argc, char** argv, std::string& folder, std::string& why) {
  std::error_code error;
  if (argc == 3) {
    folder = argv[2];
    const int made = MakeFolders(folder);
    if (fs::is_directory(folder, error)) return folder;
    why = std::strerror(made ? made : ENOTDIR);
    return {};
  }
  const fs::path temporary = fs::temp_directory_path(error);
  const fs::path parent = error ? fs::path("/tmp") : temporary;
  folder = (parent / "kalvo-calc-XXXXXX").string();
  int made = 0;
  const fs::path fresh = MakeUniqueFolder(parent, "kalvo-calc-", &made);
  if (!fresh.empty()) return fresh.string();
  why = std::strerror(made);
  return {};
}

// A result as printed; a part the grid left without a cell has none, and says so.
std::string Shown(const char* format, double value, bool temperature) {
  const bool calculable = temperature ? CalculableTemperature(value) : CalculableHeat(value);
  if (value == kNoResult || !calculable) return TranslateText("$CALCNORESULT");
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A line of the language table (its English: the tools run without a language of
// their own) with `args` put in.
void Print(std::FILE* to, const char* key, const std::vector<std::string>& args = {}) {
  std::fputs((FillPlaceholders(TranslateText(key), args) + "\n").c_str(), to);
}

bool HoldsListFile(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (entry->path().extension() == ".lst") return true;
  return false;
}

// The work folder this run made itself, removed when the run ends without results.
struct FreshFolder {
  std::string path;
  bool keep = false;
  ~FreshFolder() {
    std::error_code error;
    if (!path.empty() && !keep) fs::remove_all(path, error);
  }
};

}  // namespace

static int Run(int argc, char** argv, FreshFolder& fresh) {
  if (argc < 2 || argc > 3) {
    UseBuiltInLanguageTable();
    Print(stderr, "$CALCUSAGE");
    return 2;
  }
  UseBuiltInLanguageTable();
  if (argc == 3 && argv[2][0] == '\0') {
    Print(stderr, "$CALCEMPTYWORK");
    return 2;
  }
  std::string folder, why;
  const std::string work = WorkFolderFor(argc, argv, folder, why);
  if (work.empty()) {
    Print(stderr, "$CALCNOWORK", {folder, why});
    return 1;
  }
  if (argc == 2) fresh.path = work;
  const WorkFolderLock lock(work);
  if (lock.HeldElsewhere()) {
    Print(stderr, "$CALCWORKBUSY", {work});
    return 1;
  }
  if (!lock.Held()) {
    Print(stderr, "$CALCWORKUNUSABLE", {work, lock.Reason()});
    return 1;
  }
  InstallArtworkObjects();
  // Nothing here draws the artwork: it is built without the view's triangles.
  GetArtworkImportState().DisplayFaces = false;
  // The artwork's conversion frees what the reading of its drawing file, the building
  // and the coverage then take again: a layer of millions of pads costs hundreds of
  // megabytes in each step, faulted in page by page when given back between them.
  KeepFreedMemoryInProcess();
  Document doc;
  // Imported artwork is converted into the work folder while the project loads.
  doc.WorkFolder = work + "/";
  Messages messages;
  // How far a long read or stage of the calculation has come, on standard error.
  const ProgressLines lines([](const std::string& line) { std::fputs((line + "\n").c_str(), stderr); });
  const ImportProgress& progress = lines.progress();
  const bool loaded = LoadProject(doc, argv[1], messages, {}, progress);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!loaded) return 1;
  RunOptions options;
  options.Language = GetHost().UiLanguage();
  options.Progress = &progress;
  const RunOutcome outcome = CalculateProject(doc, options);
  std::fputs(ConsoleText(outcome.Said).c_str(), stderr);
  const bool solved = outcome.Solved();
  // A solve that stopped leaves its list file, which says why: the folder stays for it.
  fresh.keep = solved || (outcome.Status == RunStatus::Failed && HoldsListFile(work));
  if (doc.MeshX.size() > 1 && doc.MeshY.size() > 1 && doc.MeshZ.size() > 1)
    Print(stdout, "$CALCCELLS",
          {ShownOnTerminal(doc.Settings.Title), std::to_string(doc.MeshX.size() - 1),
           std::to_string(doc.MeshY.size() - 1), std::to_string(doc.MeshZ.size() - 1)});
  if (!solved) return 1;
  std::printf("%-24s %12s %12s %12s\n", TranslateText("$CALCCOMPONENT").c_str(), TranslateText("$CALCHEAT").c_str(),
              TranslateText("$CALCTMAX").c_str(), TranslateText("$CALCTMEAN").c_str());
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      std::printf("%-24s %12s %12s %12s\n", ShownOnTerminal(object->LongName).c_str(),
                  Shown("%.4g", object->ResultHeatSource, false).c_str(),
                  Shown("%.4f", object->ResultTmax, true).c_str(), Shown("%.4f", object->ResultTave, true).c_str());
    }
  }
  Print(stdout, "$CALCRESULTFILES", {doc.WorkFolder});
  return 0;
}

int main(int argc, char** argv) {
  ServeHeapFromHugePages(argv);
  // The folder goes once the run's lock on it is gone.
  FreshFolder fresh;
  return GuardedMain("kalvo_calc", [&] { return Run(argc, argv, fresh); });
}
