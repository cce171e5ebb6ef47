#pragma once
// The command-line batch run of the board view: open an IDF board or a project, size
// the main window, render the four standard pictures into one BMP file and quit.
// Nobody is asked anything meanwhile: messages go to the log and standard error, and
// a run whose picture could not be made, or whose calculation failed, quits with a
// non-zero status.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/view_camera.h"

class CMainFrame;
class wxWindow;

// What the batch needs of the board view.
class BatchView {
 public:
  virtual ~BatchView() = default;
  virtual wxWindow* Window() = 0;
  // Shown on screen with its drawing set up.
  virtual bool ReadyToRender() = 0;
  // The client size the view took from its last size event (numCX, numCY).
  virtual void RecordedSize(int& cx, int& cy) = 0;
  virtual ViewCamera& Camera() = 0;
  // One frame of the current model: mode 0 after a model change, 1 a plain redraw;
  // mirrored in x when asked. `rgba` receives numCX x numCY pixels of four bytes,
  // bottom row first. False when nothing could be drawn.
  virtual bool RenderInto(int mode, bool mirrorX, std::vector<std::uint8_t>& rgba) = 0;
};

// Exit status of a batch run that could not make its picture or compute its board.
constexpr int kBatchFailed = 1;

// Runs the batch described by the program's arguments (args[0] is the program).
// Returns what the exit status should be; with "/close" it also ends the main loop
// with that status. `view` may be null when the program has no board view.
int RunBatchCommandLine(CMainFrame& frame, BatchView* view, const std::vector<std::string>& args);

// The main frame's board view as the batch uses it; null when there is none.
BatchView* BoardViewForBatch(CMainFrame& frame);
