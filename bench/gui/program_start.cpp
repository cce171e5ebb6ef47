/*
 * Sets up a folder of the run, the toolkit and then the program itself, in that order for the last
 * two, since the program's windows need a running toolkit. Failures come back as false, but file
 * system errors while copying throw.
 */
#include "bench/gui/program_start.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "gui/app/kalvo_app.h"
#include "shell/config_store.h"
#include "shell/shell_paths.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

bool CopyProjectWithMesh(const fs::path& source, const fs::path& project, const std::string& meshMillimetres) {
  // The copy keeps file names, so `project` must end in the same name as `source`; a file already
  // there makes this throw.
  fs::copy(source.parent_path(), project.parent_path(), fs::copy_options::recursive);
  std::ifstream in(project, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t key = text.find("MeshWidth ");
  // The line is replaced up to its carriage return, which stays; without one after the key the
  // function returns false.
  const std::size_t end = key == std::string::npos ? key : text.find('\r', key);
  if (end == std::string::npos) {
    std::fprintf(stderr, "%s holds no mesh width\n", source.string().c_str());
    return false;
  }
  text.replace(key, end - key, "MeshWidth            =  " + meshMillimetres + " ");
  std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
  return true;
}

bool StartToolkit(const char* name) {
  // Static, so that the name and argument array outlive this call.
  static std::string kept;
  kept = name;
  static int argc = 1;
  static char* argv[] = {kept.data(), nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return false;
  }
  wxInitAllImageHandlers();
  return true;
}

bool StartProgram(KalvoApp& app, const fs::path& folder, const fs::path& project) {
  const ConfigStore config(folder / "config" / "Brenic" / "registry.conf");
  // Written before InitInstance, which gets the same store.
  WriteEulaAccepted(config, "kalvo", "");
  StartupInputs inputs;
  inputs.exePath = folder / "bin" / "kalvo";
  inputs.configFolder = folder / "config";
  inputs.tempFolder = folder;
  inputs.userName = "bench";
  return app.InitInstance({"kalvo", "/nosplash", project.string()}, inputs, config);
}
