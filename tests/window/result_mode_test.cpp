// Result mode on a real four-layer board, the KiCad "video" board as a user builds it
// (IDF parts on both sides, Gerber copper with two planes, plated holes as vias, four
// powered parts, a heat sink, forced air in an enclosure), driven by the display
// server's pointer and keys. A part dragged by a number of grid steps lands exactly
// that far away; R turns it and Delete removes it; each of these edits is calculated
// once, after it ends, and a click that only selects calculates nothing. The
// calculations are counted in the run log, where each one starts its first pass.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "gui/app/button_bar.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"
#include "gui/widgets/image_button.h"
#include "edit/touch_tracker.h"
#include "model/obj_component.h"
#include "run/run_driver.h"
#include "tests/support/startup_fixture.h"
#include "tests/window/event_pump.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kBoard = fs::path(KALVO_TESTDATA_DIR) / "import" / "kicad_video" / "video.kalvo";
// An oblong part on the top side, clear of its neighbours.
const char kPart[] = "SOIC-28W_7.5x17.9mm_P1.27mm.U2";

class ResultModeOnARealBoard : public StartupFixture {
 protected:
  ResultModeOnARealBoard() { GetRunState().Reset(); }
  ~ResultModeOnARealBoard() override { GetRunState().Reset(); }

  void TearDown() override {
    if (app_ && app_->mainFrame()) {
      app_->mainFrame()->Close(true);
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }

  CMainFrame& frame() const { return *app_->mainFrame(); }
  Document& doc() const { return frame().doc; }
  CWndGL& view() const { return *frame().boardView(); }

  CPartObj_Part* Part() const {
    for (const auto& layer : doc().Layers)
      for (const auto& object : layer->Objects)
        if (object->HasTag(tags::kPart) && object->LongName == kPart) return static_cast<CPartObj_Part*>(object.get());
    return nullptr;
  }

  // The screen point of model point (x, y) on the part's top.
  wxPoint Screen(const CPartObj& part, double x, double y) const {
    const ScreenPoint s = view().viewCamera().ModelToScreen(x, y, part.PositionZ + part.WidthZ);
    return view().ClientToScreen(wxPoint(s.x, s.y));
  }
  wxPoint Centre(const CPartObj& part) const {
    return Screen(part, part.PositionX + part.WidthX / 2, part.PositionY + part.WidthY / 2);
  }

  // Calculations started so far: each begins its first pass with this run-log line.
  int Calculations() const {
    // The log is named after the title the board had when the program started.
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(doc().WorkFolder)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 8 && name.compare(name.size() - 8, 8, "_log.txt") == 0) text += TempDir::Read(entry.path());
    }
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      count += line.size() >= 24 && line.compare(line.size() - 24, 24, "*Start Kalvo Iteration 1") == 0;
    }
    return count;
  }

  // Waits until no calculation runs or waits to start, for longer than the trigger's
  // timer takes to start one.
  bool Settled() const {
    auto quietSince = std::chrono::steady_clock::now();
    return PumpEventsUntil(
        [&] {
          if (GetRunState().RunBusy || doc().ModelChanged()) quietSince = std::chrono::steady_clock::now();
          return std::chrono::steady_clock::now() - quietSince > 600ms;
        },
        300s);
  }

  void PressKey(int key) {
    wxUIActionSimulator keys;
    keys.Char(key);
    PumpEvents(50ms);
  }

  std::unique_ptr<KalvoApp> app_;
};

}  // namespace

TEST_F(ResultModeOnARealBoard, EveryEditIsCalculatedOnceAfterItEnds) {
  app_ = std::make_unique<KalvoApp>();
  ASSERT_TRUE(app_->InitInstance({"kalvo", "/nosplash", kBoard.string()}, inputs_, config_));
  frame().SetPosition(wxPoint(0, 0));
  ASSERT_TRUE(PumpEventsUntil([&] { return view().IsShownOnScreen() && view().HasContext() && Part(); }, 120s));
  ASSERT_EQ(doc().LayerCount(), 4);

  CWndButtonPush& result = *frame().buttonBar()->imageButton(kCmdResult);
  ASSERT_TRUE(result.buttonEnabled());
  {
    wxUIActionSimulator mouse;
    const wxRect r = result.GetScreenRect();
    mouse.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
    PumpEvents(50ms);
    mouse.MouseClick();
  }
  ASSERT_TRUE(PumpEventsUntil([&] { return doc().Settings.DrawResult == 1; }, 300s));
  ASSERT_TRUE(Settled());
  CPartObj_Part* part = Part();
  ASSERT_NE(part, nullptr);
  ASSERT_LT(part->ResultTmax, 1e19);
  int calculations = Calculations();
  ASSERT_GE(calculations, 1);

  // A click that only selects the part calculates nothing.
  wxUIActionSimulator mouse;
  mouse.MouseMove(Centre(*part));
  PumpEvents(100ms);
  mouse.MouseClick();
  ASSERT_TRUE(PumpEventsUntil([&] { return part->isSelect == 1; }, 10s));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Calculations(), calculations);

  // A drag by four steps of the snap grid (5 mm in this board, some ten pixels a
  // step), in motion events that come faster than the program takes them.
  const double pitch = doc().Settings.GridSize1;
  const int steps = 4;
  const double x0 = part->PositionX, y0 = part->PositionY;
  const wxPoint from = Centre(*part);
  const wxPoint to = Screen(*part, x0 + part->WidthX / 2 + steps * pitch, y0 + part->WidthY / 2);
  mouse.MouseDown();
  for (int k = 1; k <= 8; ++k) mouse.MouseMove(from + (to - from) * k / 8);
  mouse.MouseUp();
  ASSERT_TRUE(Settled());
  // Its corner on the grid point nearest to where the pointer took it.
  EXPECT_NEAR(part->PositionX, SnapToGrid(x0 + steps * pitch, pitch), 1e-9);
  EXPECT_NEAR(part->PositionY, SnapToGrid(y0, pitch), 1e-9);
  EXPECT_EQ(Calculations(), calculations + 1);
  calculations = Calculations();
  EXPECT_LT(part->ResultTmax, 1e19);  // the new position has its result

  // R turns the selected part a quarter; Delete removes it. One calculation each.
  const double width = part->WidthX, depth = part->WidthY;
  PressKey('R');
  ASSERT_TRUE(Settled());
  EXPECT_NEAR(part->WidthX, depth, 1e-9);
  EXPECT_NEAR(part->WidthY, width, 1e-9);
  EXPECT_EQ(Calculations(), calculations + 1);
  calculations = Calculations();

  PressKey(WXK_DELETE);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Part(), nullptr);
  EXPECT_EQ(Calculations(), calculations + 1);
}
