// The program on a laptop's screen (1366 x 768) under a window manager, as a new user
// meets it there: the title and menu bars take room, windows are placed by the
// manager, and every key press and click comes through the display server.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "model/document.h"
#include "tests/support/startup_fixture.h"
#include "tests/window/user_input.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    UserInput::Pause(5);
  }
  return true;
}

const fs::path kFourLayer = fs::path(KALVO_SOURCE_DIR) / "examples" / "four_layer.kalvo";

class LaptopScreen : public StartupFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1366, 768)) << "KALVO_TEST_SCREEN=1366x768 is not set";
    ASSERT_TRUE(WaitForWindowManager(0)) << "KALVO_TEST_WINDOW_MANAGER=openbox is not set";
    ASSERT_TRUE(input_.ok()) << "the display has no XTest";
  }

  void TearDown() override {
    if (app_ && app_->mainFrame()) {
      app_->mainFrame()->Close(true);
      PumpUntil([] { return g_pMainFrame == nullptr; }, 10s);
    }
  }

  // Starts the program with a project on its command line, as a user does from a
  // file manager, and waits until the board is on screen.
  CMainFrame& Start(const fs::path& project) {
    app_ = std::make_unique<CVTPCBApp>();
    EXPECT_TRUE(app_->InitInstance({"kalvo", "/nosplash", project.string()}, inputs_, config_));
    CMainFrame& frame = *app_->mainFrame();
    EXPECT_TRUE(PumpUntil([&] {
      return !app_->host().batchMode() && frame.boardView()->HasContext() && frame.IsShownOnScreen();
    }));
    UserInput::Pause(300);  // the window manager's placement
    return frame;
  }

  // The screen point showing model point (x, y) on the board's top.
  wxPoint OnBoard(double x, double y) const {
    CWndGL& view = *app_->mainFrame()->boardView();
    const ScreenPoint s = CameraOf(view).ModelToScreen(x, y, 0);
    return view.ClientToScreen(wxPoint(s.x, s.y));
  }

  std::unique_ptr<CVTPCBApp> app_;
  UserInput input_;
};

int ObjectsOnLayer(const Document& doc, int layer) { return doc.Layers[layer]->GetObjectCount(); }

}  // namespace

TEST_F(LaptopScreen, CtrlVPastesTheCopiedPartEveryTime) {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  ASSERT_EQ(doc.Settings.CurLayer, 0);
  // The CPU with its heat sink on top, about (45, 40) on the first layer: a click
  // selects the sink, the object in front.
  input_.Click(OnBoard(45, 40));
  const auto selected = [&doc] {
    int count = 0;
    for (const auto& object : doc.Layers[0]->Objects) count += object->isSelect;
    return count;
  };
  ASSERT_TRUE(PumpUntil([&] { return selected() == 1; }, 5s));
  input_.Chord("Control_L", "c");

  const int before = ObjectsOnLayer(doc, 0);
  int pasted = 0;
  for (int i = 0; i < 10; ++i) {
    input_.MoveTo(OnBoard(15 + 7 * i, 70));
    input_.Chord("Control_L", "v");
    if (PumpUntil([&] { return ObjectsOnLayer(doc, 0) == before + pasted + 1; }, 5s)) ++pasted;
  }
  EXPECT_EQ(pasted, 10);
  EXPECT_EQ(ObjectsOnLayer(doc, 0), before + 10);
}
