// Release to picture: how long a user waits, after dragging a part in result mode, for
// the board view to show the temperatures of the part's new place. The program is
// started as a user starts it (its application object, its frame, the project on its
// command line), the Result button's command runs, and then a part is dragged a few
// grid steps and back, DRAGS times, by the display server's pointer (XTest). Each drag
// is timed from the moment the button is let go to the moment the first frame drawn
// after the calculation's end is on the screen (the swap of the view's buffers,
// followed by a round trip to the display server). Needs a display: run it under
// xvfb-run (-s "-screen 0 1600x1200x24").
//
//   kalvo_drag_bench PROJECT MESH_MM [DRAGS] [PART]
//
// Prints one line per drag and the min/median/max of each column:
//   wait     release to the new picture on the screen
//   start    release to the run's first trace line (the trigger's delay)
//   run      the whole run: its first trace line to the end of reading the board result
//   solver   the time inside the solver (all passes)
//   after    release to picture minus the run: what the user waits beyond the
//            calculation itself (start delay and drawing)
//   unsolved release to picture minus the solver: the above with the run's files
//            (solver input written, results read) and its checks
//   drawn    the run's end to the picture on the screen, made of:
//   toframe  the run's end to the start of the frame (the view's clearing)
//   draw     the frame's drawing, up to its buffer swap
//   swap     the swap, until the display server has the picture
//   frames   frames swapped between the release and the new picture
//   passes   passes the run took
//
// With KALVO_DRAG_PICTURES=PREFIX in the environment, the smoke over hot parts is switched
// off (it moves from frame to frame) and the new picture of each drag is written as
// PREFIX_N.rgba (the view's back buffer as swapped: RGBA rows, bottom row first), so that
// two builds can be shown to draw the same pictures byte for byte.
#include <dlfcn.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/gui/program_start.h"
#include "gui/app/button_bar.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/view/gl_view.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "run/huge_page_heap.h"
#include "run/run_driver.h"
#include "shell/button_bar_logic.h"
// Last: Xlib defines macros (None, Status) that the headers above use as names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }
double Now() { return Seconds(Clock::now()); }

// The end of every buffer swap of the process, once the display server has taken it.
std::vector<double>& Swaps() {
  static std::vector<double> swaps;
  return swaps;
}

// Where the pictures of the drags go; null: nowhere.
const char* PicturePrefix() {
  static const char* prefix = std::getenv("KALVO_DRAG_PICTURES");
  return prefix;
}

// The frames of the last swaps as read before each swap, by the swap's number.
std::map<std::size_t, std::vector<unsigned char>>& SwappedFrames() {
  static std::map<std::size_t, std::vector<unsigned char>> frames;
  return frames;
}

void ReadSwappedFrame(std::size_t swap) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto& frames = SwappedFrames();
  frames[swap] = std::move(pixels);
  // The picture is looked for soon after its swap: a few frames back are enough.
  while (frames.size() > 16) frames.erase(frames.begin());
}

void WritePicture(std::size_t swap, int drag) {
  const auto frame = SwappedFrames().find(swap);
  if (frame == SwappedFrames().end()) return;
  const std::string name = std::string(PicturePrefix()) + "_" + std::to_string(drag) + ".rgba";
  if (FILE* out = std::fopen(name.c_str(), "wb")) {
    std::fwrite(frame->second.data(), 1, frame->second.size(), out);
    std::fclose(out);
  }
}

// The start of each frame (its clearing) and of each swap, in the same order.
std::vector<double>& FrameStarts() {
  static std::vector<double> starts;
  return starts;
}
std::vector<double>& SwapStarts() {
  static std::vector<double> starts;
  return starts;
}

}  // namespace

// The toolkit's canvas swaps its buffers through this function; the executable's own
// definition comes first in the dynamic linker's order, so every swap of the view is
// seen here and handed on.
extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Swap = void (*)(Display*, GLXDrawable);
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  SwapStarts().push_back(Now());
  if (PicturePrefix()) ReadSwappedFrame(SwapStarts().size() - 1);
  real(display, drawable);
  XSync(display, False);  // on the screen, not only queued
  Swaps().push_back(Now());
}

// The view clears its colour and depth buffers first in every frame; the smoke clears
// the depth alone late in the frame, which is no frame's start.
extern "C" void glClear(GLbitfield mask) {
  using Clear = void (*)(GLbitfield);
  static const Clear real = reinterpret_cast<Clear>(dlsym(RTLD_NEXT, "glClear"));
  if (mask & GL_COLOR_BUFFER_BIT) FrameStarts().push_back(Now());
  real(mask);
}

namespace {

// Forwards everything to the program's own host and notes when the run's trace lines
// come: its first pass's start, each solve, the board result's end.
class TimingHost : public Host {
 public:
  explicit TimingHost(Host& inner) : inner_(inner) {}
  std::string TranslateText(const std::string& key, int language) override {
    return inner_.TranslateText(key, language);
  }
  int UiLanguage() const override { return inner_.UiLanguage(); }
  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return inner_.MessageBox(text, caption, buttons);
  }
  void Log(int mode, const std::string& line) override {
    const double now = Now();
    std::string text = line;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text == "*Start Kalvo Iteration 1" || text == "*Start Kalvo Iteration 0") {
      if (runStart == 0) runStart = now;
    } else if (text.rfind("*Start Kalvo Iteration", 0) == 0) {
      ++passes;
    } else if (text == "*Start solver") {
      solverStart_ = now;
    } else if (text == "*End solver") {
      solver += now - solverStart_;
    } else if (text == "*End Read PCB") {
      runEnd = now;
    }
    inner_.Log(mode, line);
  }
  void Reset() {
    runStart = runEnd = solver = 0;
    passes = 1;
  }

  double runStart = 0, runEnd = 0, solver = 0;
  int passes = 1;

 private:
  Host& inner_;
  double solverStart_ = 0;
};

void Pump(double seconds) {
  const double end = Now() + seconds;
  while (Now() < end) {
    wxTheApp->Yield(true);
    wxMilliSleep(2);
  }
}

CPartObj* FindPart(Document& doc, const std::string& name) {
  CPartObj* first = nullptr;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      auto* part = static_cast<CPartObj*>(object.get());
      if (part->LongName == name) return part;
      if (!first) first = part;
    }
  return name.empty() ? first : nullptr;
}

// The pointer as a hand moves it, through the display server.
class Pointer {
 public:
  Pointer() : display_(XOpenDisplay(nullptr)) {}
  ~Pointer() {
    if (display_) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  void Move(const wxPoint& p) {
    XTestFakeMotionEvent(display_, -1, p.x, p.y, CurrentTime);
    XFlush(display_);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

struct Drag {
  double wait, start, run, solver, after, unsolved, drawn, toFrame, draw, swap;
  int frames, passes;
};

void PrintSummary(const char* name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-8s min %.3f  median %.3f  max %.3f s\n", name, values.front(), values[values.size() / 2],
              values.back());
}

// Drags the part `steps` grid steps along x and times what follows the release.
bool TimeDrag(CMainFrame& frame, TimingHost& host, Pointer& pointer, CPartObj& part, int steps, int number,
              Drag& drag) {
  Document& doc = frame.doc;
  CWndGL& view = *frame.boardView();
  auto screen = [&](double x, double y) {
    const ScreenPoint s = view.viewCamera().ModelToScreen(x, y, part.PositionZ + part.WidthZ);
    return view.ClientToScreen(wxPoint(s.x, s.y));
  };
  const double cx = part.PositionX + part.WidthX / 2, cy = part.PositionY + part.WidthY / 2;
  const wxPoint from = screen(cx, cy), to = screen(cx + steps * doc.Settings.GridSize1, cy);
  pointer.Move(from);
  Pump(0.1);
  pointer.Button(true);
  Pump(0.05);
  for (int k = 1; k <= 8; ++k) {
    pointer.Move(from + (to - from) * k / 8);
    Pump(0.03);
  }
  host.Reset();
  pointer.Button(false);
  const double release = Now();
  const std::size_t swapsBefore = Swaps().size();
  const double deadline = release + 600;
  double picture = 0;
  while (picture == 0 && Now() < deadline) {
    wxTheApp->Yield(true);
    if (host.runEnd > 0)
      for (std::size_t s = swapsBefore; s < Swaps().size(); ++s)
        if (Swaps()[s] > host.runEnd) {
          picture = Swaps()[s];
          drag.swap = picture - SwapStarts()[s];
          double frameStart = SwapStarts()[s];
          for (const double f : FrameStarts())
            if (f <= SwapStarts()[s]) frameStart = f;
          drag.draw = SwapStarts()[s] - frameStart;
          drag.toFrame = frameStart - host.runEnd;
          if (PicturePrefix()) WritePicture(s, number);
          break;
        }
    if (picture == 0) wxMilliSleep(1);
  }
  if (picture == 0 || host.runStart == 0) return false;
  drag.wait = picture - release;
  drag.start = host.runStart - release;
  drag.run = host.runEnd - host.runStart;
  drag.solver = host.solver;
  drag.after = drag.wait - drag.run;
  drag.unsolved = drag.wait - drag.solver;
  drag.drawn = picture - host.runEnd;
  drag.passes = host.passes;
  drag.frames = 0;
  for (std::size_t s = swapsBefore; s < Swaps().size() && Swaps()[s] <= picture; ++s) ++drag.frames;
  // Whatever else the release brings (listeners, frames after the first) before the next.
  Pump(1.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ServeHeapFromHugePages(argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROJECT MESH_MM [DRAGS] [PART]\n", argv[0]);
    return 2;
  }
  const int drags = argc > 3 ? std::atoi(argv[3]) : 8;
  const std::string partName = argc > 4 ? argv[4] : "SOIC-28W_7.5x17.9mm_P1.27mm.U2";
  const fs::path folder = fs::temp_directory_path() / ("kalvo_drag_bench_" + std::to_string(::getpid()));
  const fs::path project = folder / "board" / fs::path(argv[1]).filename();
  fs::create_directories(folder);
  if (!CopyProjectWithMesh(argv[1], project, argv[2])) return 1;
  if (!StartToolkit("kalvo_drag_bench")) return 1;
  int status = 0;
  {
    KalvoApp app;
    if (!StartProgram(app, folder, project)) return 1;
    CMainFrame& frame = *app.mainFrame();
    frame.SetPosition(wxPoint(0, 0));
    const double ready = Now() + 120;
    while (!(frame.boardView()->HasContext() && frame.IsShownOnScreen() && FindPart(frame.doc, partName)) &&
           Now() < ready)
      Pump(0.02);
    Pump(2);
    Host& programHost = GetHost();
    TimingHost host(programHost);
    SetHost(&host);
    if (PicturePrefix()) frame.doc.Settings.DrawAlert = 0;
    frame.buttonBar()->RunCommand(kCmdResult);
    const double calculated = Now() + 600;
    while ((frame.doc.Settings.DrawResult != 1 || GetRunState().RunBusy || frame.doc.ModelChanged()) &&
           Now() < calculated)
      Pump(0.01);
    Pump(2);
    CPartObj* part = FindPart(frame.doc, partName);
    Pointer pointer;
    if (!part || !pointer.ok() || frame.doc.ResultCells.ResultLinesX == 0) {
      std::fprintf(stderr, "no result shown, no part \"%s\" or no XTest\n", partName.c_str());
      status = 1;
    } else {
      const double cells =
          static_cast<double>(frame.doc.MeshX.size() - 1) * (frame.doc.MeshY.size() - 1) * (frame.doc.MeshZ.size() - 1);
      std::printf("%.0f cells (mesh %s mm), %zu part faces, part %s, %d drags\n", cells, argv[2],
                  frame.doc.ResultCells.PartFaceTemp.size(), part->LongName.c_str(), drags);
      std::printf("drag  wait  start    run  solver  after  unsolved  drawn  toframe  draw   swap  frames passes\n");
      std::vector<Drag> timed;
      for (int d = 0; d < drags; ++d) {
        Drag drag{};
        if (!TimeDrag(frame, host, pointer, *part, d % 2 == 0 ? 3 : -3, d + 1, drag)) {
          std::fprintf(stderr, "drag %d: no calculation or no picture after it\n", d + 1);
          status = 1;
          break;
        }
        std::printf("%4d %5.3f %6.3f %6.3f %6.3f %6.3f %9.3f %6.3f %7.3f %6.3f %6.3f %6d %6d\n", d + 1, drag.wait,
                    drag.start, drag.run, drag.solver, drag.after, drag.unsolved, drag.drawn, drag.toFrame, drag.draw,
                    drag.swap, drag.frames, drag.passes);
        std::fflush(stdout);
        timed.push_back(drag);
      }
      if (!timed.empty()) {
        auto column = [&](double Drag::*member) {
          std::vector<double> values;
          for (const Drag& drag : timed) values.push_back(drag.*member);
          return values;
        };
        PrintSummary("wait", column(&Drag::wait));
        PrintSummary("start", column(&Drag::start));
        PrintSummary("run", column(&Drag::run));
        PrintSummary("solver", column(&Drag::solver));
        PrintSummary("after", column(&Drag::after));
        PrintSummary("unsolved", column(&Drag::unsolved));
        PrintSummary("drawn", column(&Drag::drawn));
        PrintSummary("toframe", column(&Drag::toFrame));
        PrintSummary("draw", column(&Drag::draw));
        PrintSummary("swap", column(&Drag::swap));
      }
    }
    SetHost(&programHost);
    frame.Close(true);
    Pump(0.2);
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::error_code ec;
  fs::remove_all(folder, ec);
  return status;
}
