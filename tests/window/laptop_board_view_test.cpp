// What the board view shows on a laptop's screen (1366 x 768) under a window manager,
// read back from the display server: a polygon wiring area on its own layer only (in
// the view and in the report's pictures), the result view of a real board with
// labels that cover none other and the copper drawn faintly over the temperatures,
// the setting view that the Output command leaves with the layer the user worked on,
// the smoke passing behind the texts, and a refused calculation leaving no figure, not
// even behind the box that tells the refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gui/app/button_bar.h"
#include "gui/app/control_strip.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/report_output.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_geometry.h"
#include "gui/view/view_input.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"
#include "import/obj_gerber.h"
#include "model/object_creation.h"
#include "model/obj_polygon.h"
#include "run/run_driver.h"
#include "shell/button_bar_logic.h"
#include "shell/camera_pose.h"
#include "tests/gui/screen_pixels.h"
#include "tests/gui/ui_script.h"
#include "tests/window/laptop_session.h"
#include "tests/window/user_input.h"
#include "tests/window/view_text_reader.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kVideo = fs::path(KALVO_TESTDATA_DIR) / "import" / "kicad_video" / "video.kalvo";

// A colour no object of the example boards has.
constexpr double kAreaColour[3] = {0.3, 0.05, 0.55};

bool Near(unsigned char byte, double value) { return std::abs(static_cast<int>(byte) - value * 255) <= 3; }

// Pixels of an image in the colour (r, g, b).
int PixelsOfColour(const wxImage& image, const double (&rgb)[3]) {
  int count = 0;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    count += Near(p[0], rgb[0]) && Near(p[1], rgb[1]) && Near(p[2], rgb[2]);
  return count;
}

// Pixels where two images of one size differ by more than a shade.
int PixelsApart(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight();
  int count = 0;
  const unsigned char *p = a.GetData(), *q = b.GetData();
  for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3) {
    bool apart = false;
    for (int c = 0; c < 3; ++c) apart = apart || std::abs(p[c] - q[c]) > 30;
    count += apart;
  }
  return count;
}

class LaptopBoardView : public LaptopSession {
 protected:
  void SetUp() override {
    LaptopSession::SetUp();
    GetRunState().Reset();
  }

  void TearDown() override {
    LaptopSession::TearDown();
    GetRunState().Reset();
  }

  // The program on a project, with one calculation pass, so that results come quickly.
  CMainFrame& Start(const fs::path& project) {
    CMainFrame& started = LaptopSession::Start(project);
    started.frameEnv.CALC_NUM = 1;
    started.ApplyFrameEnv();
    return started;
  }

  CWndGL& view() const { return *frame().boardView(); }

  // What the screen shows of the view, once a frame of the present state is drawn.
  wxImage ViewOnScreen() {
    view().Redraw();
    view().Update();
    UserInput::Pause(200);
    return ScreenPixels(view().GetScreenRect());
  }

  void ClickButton(int command) {
    CWndButtonPush& button = *frame().buttonBar()->imageButton(command);
    ASSERT_TRUE(button.buttonEnabled());
    ClickOn(button);
  }

  // Waits until no calculation runs or waits to start.
  bool Settled() {
    Document& doc = frame().doc;
    auto quietSince = std::chrono::steady_clock::now();
    return PumpUntil(
        [&] {
          if (GetRunState().RunBusy || (doc.AutoRecalc && doc.ModelChanged()))
            quietSince = std::chrono::steady_clock::now();
          return std::chrono::steady_clock::now() - quietSince > 600ms;
        },
        600s);
  }

  // Result on, through its button, with the calculation done.
  void ShowResults() {
    ClickButton(kCmdResult);
    ASSERT_TRUE(PumpUntil([&] { return frame().doc.Settings.DrawResult == 1; }, 600s));
    ASSERT_TRUE(Settled());
  }

  // The example's hottest part, a heat source smaller than its label, at the red end of
  // the colour scale, seen from above at zooms where it is smaller and larger than its
  // label: no part's face or edge runs through a label drawn, and a label beside its part
  // holds no red pixel.
  void ExpectNoPartRunsThroughALabel();
  // A part dragged past the enclosure's wall; the picture behind the box of the refusal.
  void ExpectNoFigureBehindARefusal();
};

bool Crosses(const LabelCandidate& label, const LabelBox& part) {
  const bool overlap =
      label.left < part.right && part.left < label.right && label.bottom < part.top && part.bottom < label.top;
  const bool inside =
      label.left >= part.left && label.right <= part.right && label.bottom >= part.bottom && label.top <= part.top;
  return overlap && !inside;
}

void LaptopBoardView::ExpectNoPartRunsThroughALabel() {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  ShowResults();
  const CPartObj* hottest = nullptr;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (object->HasTag(tags::kPart) && object->ResultTmax < 1e19 &&
          (!hottest || object->ResultTmax > hottest->ResultTmax))
        hottest = object.get();
    }
  }
  ASSERT_NE(hottest, nullptr);
  ASSERT_GT(hottest->ResultHeatSource, 0);
  doc.Settings.GrayHalation = 0;
  doc.Settings.TempMax = hottest->ResultTmax + 0.3;
  const double cx = hottest->PositionX + hottest->WidthX / 2, cy = hottest->PositionY + hottest->WidthY / 2;
  const double height = StandardTopPose(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY).eye[2];

  int beside = 0;
  for (const double zoom : {0.5, 1.0, 1.5, 3.0, 6.0}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    CameraPose pose;
    pose.eye[0] = pose.target[0] = cx;
    pose.eye[1] = pose.target[1] = cy;
    pose.eye[2] = height / zoom;
    view().SetCamera(pose);
    const wxImage shown = ViewOnScreen();
    const int rows = shown.GetHeight();
    const std::vector<LabelCandidate> boxes = view().partLabelBoxes();
    bool hottestDrawn = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const LabelCandidate& a = boxes[i];
      for (const LabelCandidate& b : boxes)
        EXPECT_FALSE(Crosses(a, b.part)) << "a part's edge runs through label " << i;
      int white = 0, red = 0;
      for (int y = static_cast<int>(rows - a.top); y < rows - a.bottom; ++y) {
        for (int x = static_cast<int>(a.left); x < a.right; ++x) {
          if (x < 0 || y < 0 || x >= shown.GetWidth() || y >= rows) continue;
          const int r = shown.GetRed(x, y), g = shown.GetGreen(x, y), bl = shown.GetBlue(x, y);
          white += r > 240 && g > 240 && bl > 240;
          red += r > 200 && g < 60 && bl < 60;
        }
      }
      EXPECT_GT(white, 5) << "label " << i << " shows no text";
      const bool onItsPart =
          a.left >= a.part.left && a.right <= a.part.right && a.bottom >= a.part.bottom && a.top <= a.part.top;
      if (!onItsPart) {
        EXPECT_EQ(red, 0) << "label " << i << " beside its part";
      }
      if (a.temperature == SelectedPartTemperature(*hottest, doc.Display.PartTempKind)) {
        hottestDrawn = true;
        beside += !onItsPart;
      }
    }
    EXPECT_TRUE(hottestDrawn) << "the hottest part's label";
  }
  EXPECT_GT(beside, 0) << "the hottest part held its label at every zoom";
}

// The same on a large screen without a window manager.
class LargeScreenBoardView : public LaptopBoardView {
 protected:
  wxSize Screen() const override { return wxSize(1600, 1200); }
  bool Managed() const override { return false; }
};

}  // namespace

TEST_F(LaptopBoardView, NoPartRunsThroughALabelAtAnyZoom) { ExpectNoPartRunsThroughALabel(); }

TEST_F(LargeScreenBoardView, NoPartRunsThroughALabelAtAnyZoom) { ExpectNoPartRunsThroughALabel(); }

// The red "Temperature Error" over a part the calculation could not bring above the
// ambient is no label: the labels keep off it at every zoom, their own part's included.
TEST_F(LaptopBoardView, NoLabelCoversARedErrorText) {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  ShowResults();
  std::size_t marked = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || !(object->ResultTmax < 1e19)) continue;
      object->Label = TranslateText("$TEMPERATUREERROR");
      ++marked;
    }
  }
  ASSERT_GT(marked, 0u);
  const double height = StandardTopPose(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY).eye[2];
  for (const double zoom : {1.0, 3.0}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    CameraPose pose;
    pose.eye[0] = pose.target[0] = doc.Settings.Dialog_LayerDX / 2;
    pose.eye[1] = pose.target[1] = doc.Settings.Dialog_LayerDY / 2;
    pose.eye[2] = height / zoom;
    view().SetCamera(pose);
    ViewOnScreen();
    const std::vector<LabelBox> errors = view().partErrorBoxes();
    EXPECT_EQ(errors.size(), marked);
    const std::vector<LabelCandidate> labels = view().partLabelBoxes();
    EXPECT_FALSE(labels.empty());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const LabelCandidate& a = labels[i];
      for (const LabelBox& e : errors)
        EXPECT_FALSE(a.left < e.right && e.left < a.right && a.bottom < e.top && e.bottom < a.top)
            << "label " << i << " covers an error text";
    }
  }
}

TEST_F(LaptopBoardView, APolygonWiringAreaShowsOnItsOwnLayerOnly) {
  CMainFrame& frame = Start(kFourLayer);
  Document& doc = frame.doc;
  ASSERT_EQ(doc.LayerCount(), 4);
  // Drawn on the first layer, in a corner that no other object covers.
  frame.controlStrip()->SetActiveLayer(0, 0);
  const Created<CPartObj_Pol> made = CreatePolygonObject(doc, kPolygonCoverage, {5, 25, 25, 15, 5}, {5, 5, 20, 24, 20});
  ASSERT_TRUE(made.ok());
  made.object->ColorR = kAreaColour[0], made.object->ColorG = kAreaColour[1], made.object->ColorB = kAreaColour[2];
  doc.Changes.Commit(Change::Objects);
  ASSERT_EQ(made.object->OwnerLayerIndex(), 0);

  // With "Fill" the other layers do not show it at all; with "Transparency" they show
  // its outline only, nothing inside it.
  const ScreenPoint inside = view().viewCamera().ModelToScreen(15, 13, 0);
  for (const bool fill : {true, false}) {
    doc.FillDisplay = fill ? 1 : 0;
    for (int layer = 0; layer < 4; ++layer) {
      frame.controlStrip()->SetActiveLayer(layer, 0);
      const wxImage shown = ViewOnScreen();
      const int filled = PixelsOfColour(shown.GetSubImage(wxRect(inside.x - 5, inside.y - 5, 11, 11)), kAreaColour);
      if (layer == 0) {
        EXPECT_GT(filled, 100) << "fill " << fill;
        EXPECT_GT(PixelsOfColour(shown, kAreaColour), 2000) << "fill " << fill;
      } else {
        EXPECT_EQ(filled, 0) << "L" << layer + 1 << ", fill " << fill;
        if (fill) {
          EXPECT_EQ(PixelsOfColour(shown, kAreaColour), 0) << "L" << layer + 1;
        }
      }
    }
  }

  // The report's pictures of the parts of every layer.
  doc.FillDisplay = 1;
  const fs::path project = dir_ / "report" / "Board.kalvo";
  fs::create_directories(project.parent_path());
  const OutputReportResult report = WriteReportOfView(frame, view(), project.string());
  ASSERT_TRUE(report.ok) << report.error;
  for (int layer = 1; layer <= 4; ++layer) {
    wxImage picture;
    const fs::path path = project.parent_path() / "IMG" / "Board" / ("imgL" + std::to_string(layer) + ".bmp");
    ASSERT_TRUE(picture.LoadFile(path.string(), wxBITMAP_TYPE_BMP)) << path;
    const int shown = PixelsOfColour(picture, kAreaColour);
    if (layer == 1) {
      EXPECT_GT(shown, 500);
    } else {
      EXPECT_EQ(shown, 0) << "L" << layer;
    }
  }
}

// After Output the program is in setting mode as the view shows it, on the layer the
// user worked on, and the first Result click shows the temperatures again.
TEST_F(LaptopBoardView, OutputLeavesTheSettingViewAndResultShowsTheTemperaturesAgain) {
  // A copy of the example, so that the save dialog opens in a folder of the test's.
  fs::create_directories(dir_ / "boards");
  const fs::path project = dir_ / "boards" / "four_layer.kalvo";
  fs::copy_file(kFourLayer, project);
  // The report is handed to a stand-in of the desktop's opener.
  const fs::path opener = dir_.Write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
  chmod(opener.c_str(), 0755);
  const std::string path = std::getenv("PATH");
  setenv("PATH", ((dir_ / "bin").string() + ":" + path).c_str(), 1);

  CMainFrame& frame = Start(project);
  Document& doc = frame.doc;
  ASSERT_EQ(doc.Settings.DrawResult, 0);
  const wxImage setting = ViewOnScreen();
  ShowResults();
  const wxImage result = ViewOnScreen();
  const int pixels = setting.GetWidth() * setting.GetHeight();
  ASSERT_GT(PixelsApart(setting, result), pixels / 10) << "the temperatures look like the model";

  // The user works on the second layer; the report's pictures go through every layer.
  const int startLayer = doc.Settings.CurLayer, startSide = doc.Layers[startLayer]->UsePartsOnly ? 1 : 0;
  frame.controlStrip()->SetActiveLayer(1, 0);
  const wxString active = frame.controlStrip()->layerCombo()->GetStringSelection();
  ASSERT_FALSE(active.empty());
  const int parts = doc.Layers[1]->UsePartsOnly, wiring = doc.Layers[1]->UseHaisenOnly;

  UiScript save;
  save.AnswerFileDialog("Report.kalvo");
  save.Start();
  ClickButton(kCmdOutput);
  ASSERT_TRUE(PumpUntil([&] { return save.Done(); }, 600s));
  EXPECT_TRUE(save.Succeeded()) << save.Failure();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(dir_ / "boards" / "Report.html"); }, 600s));
  UserInput::Pause(500);
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.AutoRecalc, 0);
  EXPECT_EQ(doc.Settings.CurLayer, 1) << "the active layer changed";
  EXPECT_EQ(doc.Layers[1]->UsePartsOnly, parts);
  EXPECT_EQ(doc.Layers[1]->UseHaisenOnly, wiring);
  EXPECT_EQ(frame.controlStrip()->layerCombo()->GetStringSelection(), active) << "the layer combo";
  frame.controlStrip()->SetActiveLayer(startLayer, startSide);  // as the setting view was taken
  EXPECT_LT(PixelsApart(setting, ViewOnScreen()), pixels / 100) << "the view is not the setting view";

  ShowResults();
  EXPECT_EQ(doc.AutoRecalc, 1);
  EXPECT_LT(PixelsApart(result, ViewOnScreen()), pixels / 100) << "the view does not show the temperatures";
  setenv("PATH", path.c_str(), 1);
}

// The real board with 189 parts: every label drawn covers no other, the heat sources'
// labels are among them, each shows its white text, and the active layer's copper
// leaves the temperature colours to be read.
TEST_F(LaptopBoardView, TheResultViewOfARealBoardCanBeRead) {
  CMainFrame& frame = Start(kVideo);
  Document& doc = frame.doc;
  ShowResults();
  const wxImage shown = ViewOnScreen();
  const wxRect area = view().GetScreenRect();
  const std::vector<LabelCandidate> boxes = view().partLabelBoxes();

  int labelled = 0, heatSources = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart)) continue;
      labelled += object->ResultTmax < 1e19;
      heatSources += object->ResultHeatSource > 0 && object->ResultHeatSource < 1e19;
    }
  }
  ASSERT_GT(labelled, 50);
  ASSERT_GT(heatSources, 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_LT(static_cast<int>(boxes.size()), labelled) << "every label drawn: they cannot all fit";
  int heatLabels = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const LabelCandidate& a = boxes[i];
    heatLabels += a.heatSource;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const LabelCandidate& b = boxes[j];
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top)
          << "labels " << i << " and " << j << " overlap";
    }
    // The label's white text on the screen (y of the boxes counts from the bottom).
    int white = 0;
    for (int y = static_cast<int>(area.height - a.top); y < area.height - a.bottom; ++y) {
      for (int x = static_cast<int>(a.left); x < a.right; ++x) {
        if (x < 0 || y < 0 || x >= shown.GetWidth() || y >= shown.GetHeight()) continue;
        white += shown.GetRed(x, y) > 240 && shown.GetGreen(x, y) > 240 && shown.GetBlue(x, y) > 240;
      }
    }
    EXPECT_GT(white, 5) << "label " << i << " shows no text";
  }
  EXPECT_EQ(heatLabels, heatSources) << "a heat source without its label";

  // The copper of the active layer darkens the colours a little, never to black: the
  // dark pixels on the board are the same with the artwork shown and hidden.
  const ViewCamera camera = view().viewCamera();
  const ScreenPoint low = camera.ModelToScreen(0.1 * doc.Settings.Dialog_LayerDX, 0.1 * doc.Settings.Dialog_LayerDY, 0);
  const ScreenPoint high =
      camera.ModelToScreen(0.9 * doc.Settings.Dialog_LayerDX, 0.9 * doc.Settings.Dialog_LayerDY, 0);
  const wxRect board(wxPoint(std::min(low.x, high.x), std::min(low.y, high.y)),
                     wxPoint(std::max(low.x, high.x), std::max(low.y, high.y)));
  const auto dark = [&board](const wxImage& image) {
    int count = 0;
    for (int y = board.GetTop(); y <= board.GetBottom(); ++y)
      for (int x = board.GetLeft(); x <= board.GetRight(); ++x)
        count += std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < 128;
    return count;
  };
  auto* artwork = dynamic_cast<CObjGerber*>(doc.Layers[doc.Settings.CurLayer]->Artwork.get());
  ASSERT_NE(artwork, nullptr);
  const int withArtwork = dark(shown);
  artwork->IsShow = 0;
  const int withoutArtwork = dark(ViewOnScreen());
  artwork->IsShow = 1;
  EXPECT_LT(withArtwork - withoutArtwork, board.GetWidth() * board.GetHeight() / 200)
      << withArtwork << " dark pixels with the artwork, " << withoutArtwork << " without";
}

// Parts far over their limit smoke in result mode, zoomed on the board's upper left so
// that the smoke rises to the window's top. What is read through it keeps its pixels:
// the part labels, the mode's hint and the ambient temperatures show the same with the
// smoke as without it, while the smoke darkens the board around them.
TEST_F(LaptopBoardView, TheSmokePassesBehindTheLabelsAndTheHint) {
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "enclosure.kalvo");
  Document& doc = frame.doc;
  ShowResults();
  int smoking = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPart) || !(object->ResultTmax < 1e19)) continue;
      static_cast<CPartObj_Part&>(*object).ParameterLIMITT = doc.Settings.AtmsTemp - 500;
      ++smoking;
    }
  }
  ASSERT_GT(smoking, 0);
  CameraPose pose;
  pose.eye[0] = pose.target[0] = doc.Settings.Dialog_LayerDX / 3;
  pose.eye[1] = pose.target[1] = doc.Settings.Dialog_LayerDY * 0.6;
  pose.eye[2] = StandardTopPose(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY).eye[2] / 2;
  view().SetCamera(pose);
  doc.Settings.DrawAlert = 1;
  ViewOnScreen();
  UserInput::Pause(4000);  // the smoke rises
  ASSERT_TRUE(view().SmokeFramePending()) << "no smoke";
  const wxImage smoky = ViewOnScreen();
  const std::vector<LabelBox> boxes = view().smokeFreeBoxes();
  doc.Settings.DrawAlert = 0;
  const wxImage clear = ViewOnScreen();
  ASSERT_EQ(smoky.GetSize(), clear.GetSize());
  const int rows = clear.GetHeight();
  // Pixels of `box` grown by `margin` (rows counted from the bottom) that the smoke changed.
  const auto changed = [&](const LabelBox& box, int margin) {
    int count = 0;
    for (int y = static_cast<int>(rows - box.top) - margin; y < rows - box.bottom + margin; ++y) {
      for (int x = static_cast<int>(box.left) - margin; x < box.right + margin; ++x) {
        if (x < 0 || y < 0 || x >= clear.GetWidth() || y >= rows) continue;
        bool apart = false;
        for (int c = 0; c < 3; ++c) {
          const unsigned char* p = smoky.GetData() + 3 * (y * clear.GetWidth() + x);
          const unsigned char* q = clear.GetData() + 3 * (y * clear.GetWidth() + x);
          apart = apart || std::abs(p[c] - q[c]) > 3;
        }
        count += apart;
      }
    }
    return count;
  };
  ASSERT_GT(PixelsApart(smoky, clear), 500) << "the smoke does not show";
  // The labels, the hint line and the two ambient temperatures.
  ASSERT_EQ(boxes.size(), view().partLabelBoxes().size() + 3);
  int reached = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(changed(boxes[i], 0), 0) << "text box " << i << " of " << boxes.size() << " under the smoke";
    reached += changed(boxes[i], 12) > 0;
  }
  EXPECT_GT(reached, 0) << "the smoke came near no text";
}

// A calculation refused after one that succeeded (the enclosure made narrower than the
// board) leaves no figure of the one before on the screen: no part label, no colour
// scale, and no "Temperature inside enclosure" line; the ambient temperature, a setting,
// stays.
TEST_F(LaptopBoardView, ARefusedCalculationClearsEveryResultFigureAndTheEnclosureAir) {
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "enclosure.kalvo");
  Document& doc = frame.doc;
  ASSERT_EQ(doc.Settings.Case_Use, 1);
  doc.Settings.DrawAlert = 0;  // no moving smoke between the frames compared
  ShowResults();
  CWndGL& shown = view();
  // The ambient temperatures hang from the top right in two lines, the enclosure's air
  // in the second: the dark pixels in the right half of each line's band.
  const auto darkInLine = [&](const ViewFrame& picture, int line) {
    const ViewCamera camera = shown.viewCamera();
    const int step = static_cast<int>(0.05 * camera.numCY / (2 * camera.OrthoHalfH));
    int dark = 0;
    for (int y = line * step; y < (line + 1) * step && y < picture.height(); ++y) {
      for (int x = picture.width() / 2; x < picture.width(); ++x) {
        const unsigned char* p = picture.At(x, y);
        dark += p[0] < 128 && p[1] < 128 && p[2] < 128;
      }
    }
    return dark;
  };
  ViewFrame before;
  ASSERT_TRUE(before.Grab(shown));
  ASSERT_GT(darkInLine(before, 0), 20) << "no ambient temperature";
  const int airInk = darkInLine(before, 1);
  ASSERT_GT(airInk, 100) << "no air inside the enclosure: " << doc.CaseAirTemp;
  ASSERT_FALSE(shown.partLabelBoxes().empty());
  ASSERT_GT(doc.ResultCells.ResultLinesX, 0);

  // As the enclosure dialog's Apply does, and in result mode that calculates; the
  // refusal is told in a box.
  std::string refusal;
  UiScript answer;
  answer.ReadMessageBox(refusal).AnswerMessageBox(true);
  answer.Start();
  doc.Settings.Case_DX = doc.Settings.Dialog_LayerDX / 2;
  doc.Changes.Commit(Change::Settings);
  ASSERT_TRUE(PumpUntil([&] { return answer.Done(); }, 600s));
  ASSERT_TRUE(answer.Succeeded()) << answer.Failure();
  EXPECT_NE(refusal.find("80"), std::string::npos) << refusal;
  ASSERT_TRUE(Settled());
  EXPECT_EQ(doc.ResultCells.ResultLinesX, 0) << "the calculation was not refused";
  ViewFrame after;
  ASSERT_TRUE(after.Grab(shown));
  // (the line above reaches into its band with a descender or two)
  EXPECT_LT(darkInLine(after, 1), airInk / 20) << "the enclosure's air of the last result stays";
  EXPECT_GT(darkInLine(after, 0), 20) << "the ambient temperature went";
  EXPECT_TRUE(shown.partLabelBoxes().empty()) << "part labels with the last result's temperatures";
  // The colour scale and its end figures are gone with the result: the frame is the same
  // with the scale switched off.
  doc.Settings.DrawColorBar = 0;
  ViewFrame noScale;
  ASSERT_TRUE(noScale.Grab(shown));
  doc.Settings.DrawColorBar = 1;
  int apart = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) apart += std::memcmp(after.At(x, y), noScale.At(x, y), 3) != 0;
  EXPECT_EQ(apart, 0) << "a colour scale without a result";
}

// A part dragged in result mode past the enclosure's wall: the edit stands, its
// calculation is refused in a box, and while the box asks for an answer the view behind
// it already shows the board as the drag left it with no figure of the result before:
// every pixel that the result's figures and colours made differ from the picture after
// the answer shows that picture, unless the box covers it.
void LaptopBoardView::ExpectNoFigureBehindARefusal() {
  CMainFrame& frame = Start(fs::path(KALVO_SOURCE_DIR) / "examples" / "enclosure.kalvo");
  Document& doc = frame.doc;
  doc.Settings.DrawAlert = 0;  // no moving smoke between the frames compared
  ShowResults();
  CPartObj* q1 = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->LongName == "Q1") q1 = object.get();
  ASSERT_NE(q1, nullptr);
  ASSERT_LT(q1->ResultTmax, 1e19);
  // Seen from far enough above that the enclosure's right wall is in the view.
  const double wall = doc.Settings.Case_DX - doc.Settings.Case_OX - 2 * doc.Settings.Case_BD;
  CameraPose pose = StandardTopPose(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY);
  pose.eye[0] = pose.target[0] = wall / 2;
  pose.eye[2] *= 1.5;
  view().SetCamera(pose);
  const wxImage before = ViewOnScreen();
  ASSERT_FALSE(view().partLabelBoxes().empty());
  const auto screenAt = [&](double x, double y) {
    const ScreenPoint s = view().viewCamera().ModelToScreen(x, y, q1->PositionZ + q1->WidthZ);
    return view().ClientToScreen(wxPoint(s.x, s.y));
  };
  const double cx = q1->PositionX + q1->WidthX / 2, cy = q1->PositionY + q1->WidthY / 2;
  const wxPoint from = screenAt(cx, cy), to = screenAt(wall + q1->WidthX / 2 + 1, cy);
  ASSERT_TRUE(view().GetScreenRect().Contains(to)) << "the wall is out of the view";

  std::string refusal;
  wxImage behind;
  std::size_t labelsBehind = 99;
  UiScript answer;
  answer.ReadMessageBox(refusal)
      .Then("the view drawn", [pause = StepPause(500ms)]() mutable { return pause.Over(); })
      .Do([&] {
        behind = ScreenPixels(view().GetScreenRect());
        labelsBehind = view().partLabelBoxes().size();
      })
      .AnswerMessageBox(true);
  answer.Start();
  input_.Drag(from, to);
  ASSERT_TRUE(PumpUntil([&] { return answer.Done(); }, 600s));
  ASSERT_TRUE(answer.Succeeded()) << answer.Failure();
  EXPECT_NE(refusal.find("Q1"), std::string::npos) << refusal;
  EXPECT_GT(q1->PositionX + q1->WidthX, wall) << "the drag did not take the part past the wall";
  ASSERT_TRUE(Settled());
  EXPECT_EQ(doc.ResultCells.ResultLinesX, 0) << "the calculation was not refused";
  const wxImage after = ViewOnScreen();
  EXPECT_TRUE(view().partLabelBoxes().empty());
  EXPECT_EQ(labelsBehind, 0u) << "part labels of the result before the drag behind the box";

  ASSERT_TRUE(behind.IsOk());
  ASSERT_EQ(behind.GetSize(), after.GetSize());
  ASSERT_EQ(before.GetSize(), after.GetSize());
  const auto near = [](const wxImage& a, const wxImage& b, int i) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a.GetData()[3 * i + c] - b.GetData()[3 * i + c]) > 30) return false;
    return true;
  };
  int changed = 0, shownAfter = 0, shownBefore = 0;
  for (int i = 0; i < after.GetWidth() * after.GetHeight(); ++i) {
    if (near(before, after, i)) continue;
    ++changed;
    if (near(behind, after, i)) ++shownAfter;
    else if (near(behind, before, i)) ++shownBefore;  // else the box covers it
  }
  ASSERT_GT(changed, after.GetWidth() * after.GetHeight() / 50) << "the result did not show before the drag";
  EXPECT_GT(shownAfter, changed / 3) << "the box covers most of what changed";
  EXPECT_LT(shownBefore, changed / 100) << shownBefore << " of " << changed
                                        << " pixels behind the box show the result before the drag";
}

TEST_F(LaptopBoardView, BehindTheRefusalOfAnEditTheViewShowsTheEditedBoardWithoutFigures) {
  ExpectNoFigureBehindARefusal();
}

TEST_F(LargeScreenBoardView, BehindTheRefusalOfAnEditTheViewShowsTheEditedBoardWithoutFigures) {
  ExpectNoFigureBehindARefusal();
}
