#pragma once
// What the window benchmarks that run the whole program share: a copy of a project
// with the mesh width of the run, the toolkit started without the program's own
// application object, and the program started on the copy as a user starts it (the
// agreement accepted, its configuration and temporary files in a folder of the run).
#include <filesystem>
#include <string>

class KalvoApp;

// Copies the folder of `source` (its artwork files beside it) to the folder of `project`
// and sets the mesh width of the copy's text; false when the project holds none.
bool CopyProjectWithMesh(const std::filesystem::path& source, const std::filesystem::path& project,
                         const std::string& meshMillimetres);

// Starts the toolkit under `name`; false (said on standard error) without a display.
bool StartToolkit(const char* name);

// Starts the program on `project`, its configuration and temporary files below `folder`.
bool StartProgram(KalvoApp& app, const std::filesystem::path& folder, const std::filesystem::path& project);
