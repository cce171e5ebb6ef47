// Files dropped on the board view and mouse navigation, sent to the view of a running
// main frame as synthesized events.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cmath>
#include <filesystem>

#include "gui/app/button_bar.h"
#include "shell/button_bar_logic.h"
#include "shell/env_settings.h"
#include "shell/shell_paths.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "model/obj_picture.h"
#include "model/project_file.h"
#include "tests/support/startup_fixture.h"
#include "gui/view/camera_flight.h"
#include "gui/view/gl_view.h"

namespace fs = std::filesystem;

namespace {

// Runs each test against a fully started program. The tests build wxWidgets events and hand them
// straight to the handlers, so positions are exact client coordinates and a handler has finished
// when the call returns. Only startup and the camera flight need the event loop turned.
class ViewInput : public StartupFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
    frame_ = app_.mainFrame();
    view_ = frame_->boardView();
    ASSERT_NE(view_, nullptr);
    // Messages of the drops land in the message pane instead of waiting for a click.
    app_.host().SetBatchMode(true);
    // The view gets its size from events, so the loop is turned until it has a width. It gives up
    // quietly after 50 turns; a test that computes with the width has to check it first.
    for (int i = 0; i < 50 && view_->viewCamera().numCX <= 0; ++i) wxTheApp->Yield(true);
  }

  // Close(true) cannot be vetoed. wxWidgets puts off deleting a closed frame until idle time,
  // hence the idle pass here, before the members of the fixture are destroyed.
  void TearDown() override {
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }

  // Calls the view's drop target directly, without a drag session. A drop counts as taken even
  // when its content is turned down with a message. The ASSERT leaves only this helper, not the
  // calling test.
  void Drop(const std::vector<fs::path>& files) {
    wxArrayString names;
    for (const fs::path& f : files) names.Add(wxString::FromUTF8(f.string()));
    auto* target = dynamic_cast<wxFileDropTarget*>(view_->GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->OnDropFiles(10, 10, names));
  }

  // Searches all the pane holds at this moment, so a text left by an earlier step would match too.
  bool PaneSays(const char* text) const {
    return frame_->messagePane()->edit()->GetValue().Find(wxString::FromUTF8(text)) != wxNOT_FOUND;
  }

  // The event carries no held-button flags, not even for a motion during a drag. What makes a drag
  // is the order of the calls: press, motion, release.
  void Mouse(wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(view_);
    view_->ProcessWindowEvent(event);
  }

  // Lets the eased camera flight run to its end.
  void FlyToRest() {
    // AnimeCur is -1 when no flight is under way. The wait ends after 2000 rounds of at least 2 ms
    // without reporting anything, so callers check the outcome themselves.
    for (int i = 0; i < 2000 && frame_->doc.Settings.AnimeCur != -1; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(2);
    }
  }

  double EyeDistance() const {
    const CameraPose p = view_->Camera();
    return std::hypot(p.eye[0] - p.target[0], p.eye[1] - p.target[1], p.eye[2] - p.target[2]);
  }

  KalvoApp app_;
  CMainFrame* frame_ = nullptr;
  CWndGL* view_ = nullptr;
};

}  // namespace

// The drops build on each other: the first picture finds no layer, the project then brings the
// board, and the same picture dropped again becomes an object on it.
TEST_F(ViewInput, DroppedProjectEnvironmentAndPictureDoWhatTheyAre) {
  const fs::path picture = dir_ / "photo.png";
  wxImage image(40, 20);
  image.SetRGB(wxRect(0, 0, 40, 20), 200, 30, 30);
  ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));

  Drop({picture});  // no board yet
  EXPECT_TRUE(PaneSays("Layer not found"));

  const fs::path project = dir_ / "BOARD.KALVO";
  fs::copy_file(KALVO_SOURCE_DIR "/examples/four_layer.kalvo", project);
  // The upper-case extension must be recognised too, and the second name, for which no file was
  // created, must not keep the project from loading.
  Drop({project, dir_ / "notes.txt"});
  ASSERT_EQ(frame_->doc.LayerCount(), 4);
  EXPECT_EQ(frame_->doc.Settings.Title, "four_layer");
  EXPECT_GT(view_->Camera().eye[2], 0);  // the stored view, or the top view where none was stored

  EnvSettings env;
  FrameEnvSettings frameEnv;
  frameEnv.CALC_NUM = 3;
  frameEnv.USE_ALERT = 0;
  const fs::path envFile = dir_ / "other.env";
  ASSERT_TRUE(SaveEnvFile(envFile, env, &frameEnv));
  Drop({envFile});
  EXPECT_EQ(frame_->frameEnv.CALC_NUM, 3);
  // USE_ALERT is saved with the frame's settings but takes effect in the document, as DrawAlert.
  EXPECT_EQ(frame_->doc.Settings.DrawAlert, 0);

  const int before = frame_->doc.Layers[0]->GetObjectCount();
  Drop({picture});
  ASSERT_EQ(frame_->doc.Layers[0]->GetObjectCount(), before + 1);
  // A new object goes to the end of the layer, so the old count is its index.
  const CPartObj& photo = frame_->doc.Layers[0]->Object(before);
  EXPECT_TRUE(photo.HasTag(tags::kPicture));
  EXPECT_DOUBLE_EQ(photo.WidthX, 100);  // 2:1 into the 100 x 80 board
  EXPECT_DOUBLE_EQ(photo.WidthY, 50);
  // The 40 x 20 image can grow by 100 / 40 = 2.5 or 80 / 20 = 4; the smaller factor gives 100 x
  // 50, and centring leaves (80 - 50) / 2 = 15 below it.
  EXPECT_DOUBLE_EQ(photo.PositionY, 15);

  // IDF files start an import (tests/gui/idf_import_test.cpp); these do not exist.
  Drop({dir_ / "board.emn", dir_ / "board.emp"});
  EXPECT_TRUE(PaneSays("Cannot read the IDF file"));
  EXPECT_EQ(frame_->doc.Settings.IDFstate, 0);
}

TEST_F(ViewInput, RightDragZoomsAndBothButtonsPan) {
  ASSERT_GT(view_->viewCamera().numCX, 0);
  const double before = EyeDistance();
  Mouse(wxEVT_RIGHT_DOWN, 0, 50);
  EXPECT_TRUE(view_->RightButtonHeld());
  Mouse(wxEVT_MOTION, view_->viewCamera().numCX, 50);
  // Dragging across the whole view width, from 0 to numCX, divides the distance by 16. The
  // tolerance is scaled by the distance, as rounding errors grow with it.
  EXPECT_NEAR(EyeDistance(), before / 16, 1e-9 * before);
  Mouse(wxEVT_RIGHT_UP, view_->viewCamera().numCX, 50);
  EXPECT_FALSE(view_->RightButtonHeld());
  EXPECT_FALSE(view_->HasCapture());
  // The camera is what a saved project keeps.
  EXPECT_DOUBLE_EQ(frame_->doc.Window.vpFZ, view_->Camera().eye[2]);

  const double targetX = view_->Camera().target[0];
  Mouse(wxEVT_MIDDLE_DOWN, 100, 100);
  Mouse(wxEVT_RIGHT_DOWN, 100, 100);
  // With both buttons down the same motion shifts the target sideways.
  Mouse(wxEVT_MOTION, 150, 100);
  EXPECT_NE(view_->Camera().target[0], targetX);
  Mouse(wxEVT_MIDDLE_UP, 150, 100);
  Mouse(wxEVT_RIGHT_UP, 150, 100);
  EXPECT_FALSE(view_->HasCapture());
}

TEST_F(ViewInput, PreviewFliesToThe3DPoseAndBack) {
  BoardSettings& s = frame_->doc.Settings;
  s.Dialog_LayerDX = 100, s.Dialog_LayerDY = 80;
  view_->SetStandardView(0, 0);
  const double topEyeZ = view_->Camera().eye[2];
  wxCommandEvent press(wxEVT_BUTTON, kCmdPreview);  // the button bar's preview command
  frame_->buttonBar()->ProcessWindowEvent(press);
  EXPECT_EQ(s.PreviewMode, 1);
  // No event has been handled since the press, so the flight still stands at its first step.
  EXPECT_EQ(s.AnimeCur, 0);
  FlyToRest();
  ASSERT_EQ(s.AnimeCur, -1);
  EXPECT_DOUBLE_EQ(view_->Camera().eye[0], -20);  // target (50, 40, 0) + (-70, -70, 70)
  EXPECT_DOUBLE_EQ(view_->Camera().eye[1], -30);
  EXPECT_DOUBLE_EQ(view_->Camera().up[2], 1);
  ToggleBoardPreview(*view_);
  EXPECT_EQ(s.PreviewMode, 0);
  FlyToRest();
  EXPECT_DOUBLE_EQ(view_->Camera().eye[2], topEyeZ);
  EXPECT_DOUBLE_EQ(view_->Camera().up[1], 1);
}

TEST_F(ViewInput, StandardViewBecomesThePoseThePreviewReturnsTo) {
  BoardSettings& s = frame_->doc.Settings;
  s.Dialog_LayerDX = 100, s.Dialog_LayerDY = 80;
  view_->SetStandardView(0, 0);
  ToggleBoardPreview(*view_);
  FlyToRest();
  ASSERT_EQ(s.AnimeCur, -1);
  // The board grew while the preview was on: the standard view follows it.
  s.Dialog_LayerDX = 200;
  // Called while the preview shows the 3D pose, this must replace the remembered pose that the
  // next toggle flies back to.
  view_->SetStandardView(0, 0);
  ToggleBoardPreview(*view_);
  FlyToRest();
  EXPECT_DOUBLE_EQ(view_->Camera().eye[2], 120);  // 0.6 x the new width, not the old top view
  // The middle of the new width, 200 / 2.
  EXPECT_DOUBLE_EQ(view_->Camera().target[0], 100);
}

TEST_F(ViewInput, AWrittenProjectKeepsTheCameraOfTheView) {
  // A camera change that no navigation reported: the project text still sees it.
  CameraPose pose = view_->Camera();
  pose.eye[2] = 123.5;
  pose.target[0] = -7;
  view_->SetCamera(pose);
  // ProjectText is given only the document, so the view's current camera has to reach the text
  // through it.
  const std::string text = ProjectText(frame_->doc);
  // Padding and the blank before the line end belong to the project format and are compared too.
  EXPECT_NE(text.find("        vpFZ                 =  123.5 \n"), std::string::npos);
  EXPECT_NE(text.find("        vpTX                 =  -7 \n"), std::string::npos);
  EXPECT_NE(text.find("        numCX                =  " + std::to_string(view_->viewCamera().numCX) + " \n"),
            std::string::npos);
}

TEST_F(ViewInput, AFrameSeesATouchGestureUnderWayUntilItEnds) {
  const EditActivity* port = &frame_->services();
  const auto pan = [this](bool start, bool end) {
    wxPanGestureEvent event(view_->GetId());
    event.SetEventObject(view_);
    event.SetGestureStart(start);
    event.SetGestureEnd(end);
    event.SetDelta(wxPoint(5, 0));
    view_->ProcessWindowEvent(event);
  };
  EXPECT_FALSE(port->TouchUnderWay());
  pan(true, false);
  EXPECT_TRUE(port->TouchUnderWay());
  // An update that is neither start nor end must leave the gesture under way.
  pan(false, false);
  EXPECT_TRUE(port->TouchUnderWay());
  pan(false, true);
  EXPECT_FALSE(port->TouchUnderWay());
}
