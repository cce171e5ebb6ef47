// Computes a project without a display: kalvo_calc PROJECT [WORK_FOLDER]. Loads the
// project, builds its analysis grid, runs every pass of the solver and prints the
// temperatures of its components. Exit status 0 only when every pass solved.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/core/language_table.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kalvo_calc PROJECT [WORK_FOLDER]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  UseBuiltInLanguageTable();
  InstallArtworkObjects();
  Document doc;
  // Imported artwork is converted into the work folder while the project loads.
  const fs::path work = argc == 3 ? fs::path(argv[2]) : fs::temp_directory_path() / "kalvo-calc";
  std::error_code ec;
  fs::create_directories(work, ec);
  doc.WorkFolder = work.string() + "/";
  if (!LoadProject(doc, argv[1])) return 1;
  if (!BuildMeshGrid(doc)) return 1;
  std::printf("%s: %zu x %zu x %zu cells\n", doc.Settings.Title.c_str(), doc.MeshX.size() - 1,
              doc.MeshY.size() - 1, doc.MeshZ.size() - 1);
  if (!RunAnalysis(doc)) return 1;
  std::printf("%-24s %12s %12s %12s\n", "component", "heat [W]", "Tmax [C]", "Tmean [C]");
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      std::printf("%-24s %12.4g %12.4f %12.4f\n", object->LongName.c_str(), object->ResultHeatSource,
                  object->ResultTmax, object->ResultTave);
    }
  }
  std::printf("result files in %s\n", doc.WorkFolder.c_str());
  return 0;
}
