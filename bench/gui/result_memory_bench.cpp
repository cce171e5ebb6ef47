// Memory of result mode: how much the program's resident memory rises when the Result
// button is clicked on a board, against the peak of the headless calculation tool
// kalvo_calc on the same project at the same mesh width. The program is started as a
// user starts it (its application object, its frame, the project on its command line);
// the button's command runs once the board is shown. Needs a display: run it under
// xvfb-run.
//
//   kalvo_result_memory PROJECT MESH_MM
//
// prints the cells, kalvo_calc's peak, and the window's resident memory before the
// click, its peak during the calculation and what it keeps with the result shown, in
// MiB and in bytes per cell, with the ratio of the rise to kalvo_calc's peak.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/gui/program_start.h"
#include "gui/app/button_bar.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/view/gl_view.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/result_array.h"
#include "run/huge_page_heap.h"
#include "run/run_driver.h"
#include "shell/button_bar_logic.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A value of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
double StatusBytes(const std::string& wanted) {
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == wanted) {
      double kilobytes = 0;
      status >> kilobytes;
      return 1024 * kilobytes;
    }
  }
  return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory of kalvo_calc on the project, bytes; 0 when it failed.
double CalculationToolPeak(const fs::path& project, const fs::path& work) {
  const std::string tool = KALVO_CALC, file = project.string(), folder = work.string();
  char* const argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(file.c_str()),
                        const_cast<char*>(folder.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return 0;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return 1024.0 * usage.ru_maxrss;
}

void Pump(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ServeHeapFromHugePages(argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROJECT MESH_MM\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::temp_directory_path() / ("kalvo_result_memory_" + std::to_string(::getpid()));
  fs::create_directories(folder / "calc");
  const fs::path source(argv[1]);
  const fs::path project = folder / "board" / source.filename();
  if (!CopyProjectWithMesh(source, project, argv[2])) return 1;
  const double toolPeak = CalculationToolPeak(project, folder / "calc");
  if (toolPeak <= 0) {
    std::fprintf(stderr, "kalvo_calc did not calculate the board\n");
    return 1;
  }

  if (!StartToolkit("kalvo_result_memory")) return 1;
  int status = 0;
  {
    KalvoApp app;
    if (!StartProgram(app, folder, project)) return 1;
    CMainFrame& frame = *app.mainFrame();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!(frame.boardView()->HasContext() && frame.IsShownOnScreen() && !frame.doc.Layers.empty()) &&
           std::chrono::steady_clock::now() < deadline) {
      Pump(std::chrono::milliseconds(20));
    }
    Pump(std::chrono::seconds(3));  // the project read and drawn
    const Document& doc = frame.doc;
    const double before = StatusBytes("VmRSS:");
    const double heapBefore = static_cast<double>(mallinfo2().uordblks);
    ResetPeak();
    frame.buttonBar()->RunCommand(kCmdResult);
    Pump(std::chrono::seconds(3));  // the result drawn, the listeners done
    const double peak = StatusBytes("VmHWM:");
    const double held = StatusBytes("VmRSS:");
    const double heapHeld = static_cast<double>(mallinfo2().uordblks);
    const double heapFree = static_cast<double>(mallinfo2().fordblks);
    const double mappedHeld = static_cast<double>(MappedResultArrayBytes());
    // The first edit in result mode: a part moved by a grid step, calculated again once
    // the edit has ended, while the first result is held.
    Document& edited = frame.doc;
    const auto editStart = std::chrono::steady_clock::now();
    for (const auto& layer : edited.Layers) {
      for (const auto& object : layer->Objects) {
        if (!object->HasTag(tags::kPart)) continue;
        object->PositionX += edited.Settings.GridSize1;
        edited.Changes.Commit(Change::Objects);
        break;
      }
      if (edited.ModelChanged()) break;
    }
    const auto editDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
    while ((edited.ModelChanged() || GetRunState().RunBusy) && std::chrono::steady_clock::now() < editDeadline)
      Pump(std::chrono::milliseconds(5));
    const double editSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - editStart).count();
    Pump(std::chrono::seconds(2));
    const double editPeak = StatusBytes("VmHWM:");
    const double editHeld = StatusBytes("VmRSS:");
    const double editHeapHeld = static_cast<double>(mallinfo2().uordblks);
    const double editHeapFree = static_cast<double>(mallinfo2().fordblks);
    const double cells = doc.MeshX.size() > 1 ? static_cast<double>(doc.MeshX.size() - 1) * (doc.MeshY.size() - 1) *
                                                    (doc.MeshZ.size() - 1)
                                              : 0;
    if (doc.Settings.DrawResult != 1 || doc.ResultCells.ResultLinesX == 0 || cells <= 0) {
      std::fprintf(stderr, "the window shows no result\n");
      status = 1;
    } else {
      const double rise = peak - before;
      std::printf("cells %.0f (mesh %s mm)\n", cells, argv[2]);
      std::printf("kalvo_calc peak          %8.1f MiB  %6.1f bytes per cell\n", toolPeak / kMiB, toolPeak / cells);
      std::printf("window before Result     %8.1f MiB\n", before / kMiB);
      std::printf("window peak in Result    %8.1f MiB  rise %6.1f MiB, %6.1f bytes per cell, %.2f x kalvo_calc\n",
                  peak / kMiB, rise / kMiB, rise / cells, rise / toolPeak);
      std::printf("window with the result   %8.1f MiB  rise %6.1f MiB, %6.1f bytes per cell\n", held / kMiB,
                  (held - before) / kMiB, (held - before) / cells);
      std::printf("heap in use, result held %8.1f MiB more than before, %6.1f bytes per cell\n",
                  (heapHeld - heapBefore) / kMiB, (heapHeld - heapBefore) / cells);
      // Free blocks the allocator keeps (their pages may have been given back).
      std::printf("heap free blocks, result held %6.1f MiB\n", heapFree / kMiB);
      std::printf("result arrays in mappings %6.1f MiB\n", mappedHeld / kMiB);
      const double editRise = editPeak - before;
      std::printf("peak after the first edit %7.1f MiB  rise %6.1f MiB, %6.1f bytes per cell, %.2f x kalvo_calc\n",
                  editPeak / kMiB, editRise / kMiB, editRise / cells, editRise / toolPeak);
      std::printf("held after the first edit %7.1f MiB\n", editHeld / kMiB);
      std::printf("the edit calculated in    %7.2f s\n", editSeconds);
      std::printf("heap in use after the edit %6.1f MiB more than before, free blocks %6.1f MiB\n",
                  (editHeapHeld - heapBefore) / kMiB, editHeapFree / kMiB);
    }
    frame.Close(true);
    Pump(std::chrono::milliseconds(200));
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::error_code ec;
  fs::remove_all(folder, ec);
  return status;
}
