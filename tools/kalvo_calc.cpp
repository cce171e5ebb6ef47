// Computes a project without a display: kalvo_calc PROJECT [WORK_FOLDER]. Loads the
// project and calculates it as the window does (the same checks, grid and solver input),
// and prints the grid and the temperatures of its components. Without a work folder a
// fresh one is made in the temporary folder; a folder another calculation is using is
// refused. Exit status 0 only when every pass solved; messages go to standard error. A
// component without a temperature of its own (left out for want of a cell) says so.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/language_table.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/project_file.h"
#include "run/input_checks.h"
#include "run/run_driver.h"
#include "run/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

// The folder named on the command line (made when missing), or a fresh one.
std::string WorkFolderFor(int argc, char** argv) {
  if (argc == 3) {
    std::error_code error;
    fs::create_directories(argv[2], error);
    return fs::is_directory(argv[2], error) ? fs::path(argv[2]).string() : std::string();
  }
  std::string pattern = (fs::temp_directory_path() / "kalvo-calc-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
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

}  // namespace

int main(int argc, char** argv) {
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
  const std::string work = WorkFolderFor(argc, argv);
  if (work.empty()) {
    Print(stderr, "$CALCNOWORK", {argc == 3 ? argv[2] : ""});
    return 1;
  }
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
  Document doc;
  // Imported artwork is converted into the work folder while the project loads.
  doc.WorkFolder = work + "/";
  Messages messages;
  const bool loaded = LoadProject(doc, argv[1], messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  if (!loaded) return 1;
  RunOptions options;
  options.Language = GetHost().UiLanguage();
  const RunOutcome outcome = CalculateProject(doc, options);
  std::fputs(ConsoleText(outcome.Said).c_str(), stderr);
  const bool solved = outcome.Solved();
  if (doc.MeshX.size() > 1 && doc.MeshY.size() > 1 && doc.MeshZ.size() > 1)
    Print(stdout, "$CALCCELLS",
          {doc.Settings.Title, std::to_string(doc.MeshX.size() - 1), std::to_string(doc.MeshY.size() - 1),
           std::to_string(doc.MeshZ.size() - 1)});
  if (!solved) return 1;
  std::printf("%-24s %12s %12s %12s\n", TranslateText("$CALCCOMPONENT").c_str(), TranslateText("$CALCHEAT").c_str(),
              TranslateText("$CALCTMAX").c_str(), TranslateText("$CALCTMEAN").c_str());
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      std::printf("%-24s %12s %12s %12s\n", object->LongName.c_str(),
                  Shown("%.4g", object->ResultHeatSource, false).c_str(),
                  Shown("%.4f", object->ResultTmax, true).c_str(), Shown("%.4f", object->ResultTave, true).c_str());
    }
  }
  Print(stdout, "$CALCRESULTFILES", {doc.WorkFolder});
  return 0;
}
