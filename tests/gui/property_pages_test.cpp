// The analysis, display and other-settings pages in the running program: what they
// offer with and without a board, the message window switch, the colour scale range
// in the result picture, the pass count in the work folder, typing with Enter and Esc,
// the fast-calculation boxes that show with Shift, and pages laid out in the room
// their controls need.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/app/msg_pane.h"
#include "gui/app/property_window.h"
#include "gui/widgets/tab_rows_strip.h"
#include "model/host.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "run/warm_start.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/gui/ui_script.h"
#include "tests/support/startup_fixture.h"
#include "gui/view/gl_view.h"
#include "tests/support/project_files.h"

namespace {

enum Tab { kDisplayTab = 0, kDetail1Tab = 1, kDetail2Tab = 2 };
// Controls of the pages, by tab.
enum : int {
  kUserName = 1022,
  kMeshWidth = 1037,
  kShowMsgWindow = 1054,
  kCalcNum = 1069,  // detail 1
  kSnap = 1069,
  kInterval = 1068,
  kMinimumMesh = 1175,
  kProhibitResize = 1121,
  kAlert = 1059,  // detail 2
  kTransparency = 1019,
  kFill = 1020,
  kPartTemp = 1097,
  kPartHeat = 1098,
  kHeatVector = 1057,  // display
  kGrid = 1058,
  kMesh = 1053,
  kColorBar = 1056,
  kStandard = 1021,
  kThermo = 1022,
  kTempMin = 1503,
  kTempMax = 1504,
  kSpinMin = 1505,
  kSpinMax = 1506,
  kFast = 1181,
  kFastMaterial = 1182,
  kFastMapCheck = 1184,
  kMouseMode = 1056,  // environment
};

class PropertyPages : public MainFrameTest {
 protected:
  wxWindow* Control(int tab, int id) const { return frame_->propertyWindow()->page(tab)->FindWindow(id); }
  bool Enabled(int tab, int id) const { return Control(tab, id)->IsThisEnabled(); }
  wxTextCtrl* Field(int tab, int id) const { return dynamic_cast<wxTextCtrl*>(Control(tab, id)); }
  void ShowTab(int tab) {
    frame_->propertyWindow()->tabs()->SetSelection(tab);
    Settle(40);
  }
  // A click on a check box as the toolkit reports it.
  void Toggle(int tab, int id) {
    auto* box = dynamic_cast<wxCheckBox*>(Control(tab, id));
    box->SetValue(!box->GetValue());
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(box->GetValue());
    box->ProcessWindowEvent(click);
  }
  void PressResult() {
    wxCommandEvent press(wxEVT_BUTTON, kCmdResult);
    press.SetEventObject(frame_->buttonBar());
    frame_->buttonBar()->ProcessWindowEvent(press);
    Settle();
  }
  // How far down its page a control is, wherever the page is scrolled to.
  int DownThePage(int tab, int id) const {
    wxWindow* control = Control(tab, id);
    auto* page = dynamic_cast<wxScrolledWindow*>(control->GetParent());
    return page ? page->CalcUnscrolledPosition(control->GetPosition()).y : control->GetPosition().y;
  }
  // The control, with its page scrolled so that it is in sight.
  UiScript::Locate In(int tab, int id) const {
    return [this, tab, id] {
      wxWindow* control = Control(tab, id);
      if (auto* page = dynamic_cast<wxScrolledWindow*>(control->GetParent())) {
        int step = 1;
        page->GetScrollPixelsPerUnit(nullptr, &step);
        page->Scroll(0, page->CalcUnscrolledPosition(control->GetPosition()).y / std::max(step, 1));
      }
      return control;
    };
  }
};

class PropertyPagesOnScreen : public PropertyPages {};

// RGBA pixels of the board view (rows from the bottom, as OpenGL reads them).
struct Frame {
  int width = 400, height = 320;
  std::vector<unsigned char> rgba;
  int Count(bool (*near)(const unsigned char*)) const {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) n += near(&rgba[i]) ? 1 : 0;
    return n;
  }
  // The bottom right corner, where the legend's upper temperature is written.
  std::vector<unsigned char> LegendEnd() const {
    std::vector<unsigned char> corner;
    for (int y = 0; y < height / 10; ++y) {
      const auto row = rgba.begin() + 4 * (y * width + width * 4 / 5);
      corner.insert(corner.end(), row, row + 4 * (width / 5));
    }
    return corner;
  }
};

Frame Render(CMainFrame& frame) {
  Frame shot;
  EXPECT_TRUE(frame.boardView()->RenderOffscreen(shot.width, shot.height, shot.rgba));
  return shot;
}

bool Hot(const unsigned char* p) { return p[0] > 200 && p[1] < 120 && p[2] < 80; }

TEST_F(PropertyPages, WithoutABoardOnlyTheMessageSwitchIsOfferedAndTheBoardBringsTheRest) {
  EXPECT_TRUE(Enabled(kDetail1Tab, kShowMsgWindow));
  EXPECT_FALSE(Enabled(kDetail1Tab, kMeshWidth));
  EXPECT_FALSE(Enabled(kDetail1Tab, kUserName));
  for (int id : {kSnap, kInterval, kMinimumMesh, kProhibitResize, kAlert}) EXPECT_FALSE(Enabled(kDetail2Tab, id)) << id;
  for (int id : {kTransparency, kFill, kPartTemp, kPartHeat, kHeatVector, kGrid, kMesh, kColorBar, kStandard, kThermo,
                 kTempMin, kTempMax, kSpinMin, kSpinMax}) {
    EXPECT_FALSE(Enabled(kDisplayTab, id)) << id;
  }

  LoadExample("one_part");
  EXPECT_TRUE(Enabled(kDetail1Tab, kMeshWidth));
  for (int id : {kSnap, kInterval, kMinimumMesh, kProhibitResize, kAlert}) EXPECT_TRUE(Enabled(kDetail2Tab, id)) << id;
  // A model without results: how it is drawn, its grid and mesh; no result items.
  for (int id : {kTransparency, kFill, kGrid, kMesh}) EXPECT_TRUE(Enabled(kDisplayTab, id)) << id;
  for (int id : {kPartTemp, kHeatVector, kColorBar, kTempMax, kSpinMax}) EXPECT_FALSE(Enabled(kDisplayTab, id)) << id;
  EXPECT_EQ(Field(kDetail1Tab, kMeshWidth)->GetValue().utf8_string(), "2");
}

TEST_F(PropertyPages, TheMessageWindowSwitchGivesThePaneItsShareOrNone) {
  EXPECT_TRUE(dynamic_cast<wxCheckBox*>(Control(kDetail1Tab, kShowMsgWindow))->GetValue());
  EXPECT_TRUE(frame_->messagePane()->IsShown());
  const int viewHeight = frame_->boardView()->GetSize().y;
  Toggle(kDetail1Tab, kShowMsgWindow);
  EXPECT_EQ(frame_->doc.Settings.ShowMsgWindow, 0);
  EXPECT_FALSE(frame_->messagePane()->IsShown());
  EXPECT_GT(frame_->boardView()->GetSize().y, viewHeight);
  Toggle(kDetail1Tab, kShowMsgWindow);
  EXPECT_TRUE(frame_->messagePane()->IsShown());
  EXPECT_EQ(frame_->ViewHeightRatio, 0.8);
  EXPECT_EQ(frame_->boardView()->GetSize().y, viewHeight);
}

TEST_F(PropertyPages, ALoadedProjectBringsItsMessageWindowSettingToTheSwitchAndThePane) {
  LoadExample("one_part");
  const std::string path = (std::filesystem::path(frame_->doc.WorkFolder) / "quiet.kalvo").string();
  frame_->doc.Settings.ShowMsgWindow = 0;
  ASSERT_TRUE(SaveProjectFile(frame_->doc, path));
  LoadExample("one_part");  // the examples keep their messages shown
  ASSERT_TRUE(frame_->messagePane()->IsShown());

  ASSERT_TRUE(LoadProjectFile(frame_->doc, path));
  Settle();
  EXPECT_FALSE(dynamic_cast<wxCheckBox*>(Control(kDetail1Tab, kShowMsgWindow))->GetValue());
  EXPECT_FALSE(frame_->messagePane()->IsShown());

  LoadExample("one_part");
  EXPECT_TRUE(dynamic_cast<wxCheckBox*>(Control(kDetail1Tab, kShowMsgWindow))->GetValue());
  EXPECT_TRUE(frame_->messagePane()->IsShown());
  std::filesystem::remove(path);
}

TEST_F(PropertyPagesOnScreen, TheTemperatureRangeChangesTheLegendAndTheColours) {
  LoadExample("one_part");
  frame_->frameEnv.CALC_NUM = 1;
  frame_->ApplyFrameEnv();
  PressResult();
  ASSERT_NE(frame_->doc.Settings.DrawResult, 0);
  ASSERT_TRUE(Enabled(kDisplayTab, kTempMax));
  ShowTab(kDisplayTab);
  const Frame wide = Render(*frame_);
  EXPECT_EQ(Render(*frame_).LegendEnd(), wide.LegendEnd());  // the same picture twice

  UiScript script;
  script.Type(In(kDisplayTab, kTempMax), "30");
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  Settle();
  EXPECT_EQ(frame_->doc.Settings.TempMax, 30);
  EXPECT_EQ(Field(kDisplayTab, kTempMax)->GetValue(), "30");  // as typed
  const Frame narrow = Render(*frame_);
  EXPECT_NE(narrow.LegendEnd(), wide.LegendEnd());
  // Everything above 30 degC is drawn in the hot end of the scale.
  EXPECT_GT(narrow.Count(Hot), wide.Count(Hot) + 500);
}

TEST_F(PropertyPagesOnScreen, ThePassCountSetsTheSolverPassesInTheWorkFolder) {
  LoadExample("one_part");
  ShowTab(kDetail1Tab);
  const auto passes = [this] {
    int n = 0;
    for (int pass = 1; pass <= 4; ++pass) {
      n += std::filesystem::exists(PassFileNames(frame_->doc.WorkFolder + "/", frame_->doc.Settings.Title, pass, 2).s);
    }
    return n;
  };
  for (const char* count : {"2", "3"}) {
    UiScript script;
    script.Type(In(kDetail1Tab, kCalcNum), count);
    ASSERT_TRUE(script.RunToEnd()) << script.Failure();
    EXPECT_EQ(app_.state().CalcNum, std::stoi(count));
    PressResult();
    ASSERT_NE(frame_->doc.Settings.DrawResult, 0);
    EXPECT_EQ(passes(), std::stoi(count));
    PressResult();  // back to the model, so that the next press calculates again
  }
}

TEST_F(PropertyPagesOnScreen, EnterAndEscDoNothingAndALeftFieldShowsTheValueInForce) {
  LoadExample("one_part");
  ShowTab(kDetail1Tab);
  UiScript script;
  script.Type(In(kDetail1Tab, kMeshWidth), "2.5").Then("Enter and Esc", [] {
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    sim.Char(WXK_ESCAPE);
    return true;
  });
  script.Type(In(kDetail1Tab, kMeshWidth), "0").Click(In(kDetail1Tab, kUserName));
  script.Then("the field shows the mesh size in force",
              [this] { return Field(kDetail1Tab, kMeshWidth)->GetValue() == "2.5"; });
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_EQ(frame_->doc.Settings.MeshWidth, 2.5);
  EXPECT_TRUE(frame_->IsShown());
  EXPECT_TRUE(Control(kDetail1Tab, kMeshWidth)->IsShownOnScreen());
  EXPECT_EQ(frame_->propertyWindow()->tabs()->GetSelection(), kDetail1Tab);
}

TEST_F(PropertyPagesOnScreen, FastCalculationBoxesShowWithShiftAndStoreAtOnce) {
  CWndProp& prop = *frame_->propertyWindow();
  const int environment = CWndProp::kEnvironmentPage;
  ShowTab(environment);
  EXPECT_FALSE(Control(environment, kFast)->IsShown());
  const int mouseModeAlone = DownThePage(environment, kMouseMode);

  ShowTab(kDisplayTab);
  wxUIActionSimulator sim;
  sim.KeyDown(WXK_SHIFT);
  Settle(60);
  prop.tabs()->SetSelection(environment);
  Settle(40);
  sim.KeyUp(WXK_SHIFT);
  Settle(40);
  ASSERT_TRUE(Control(environment, kFast)->IsShown());
  EXPECT_GT(DownThePage(environment, kMouseMode), mouseModeAlone);  // room for the boxes
  EXPECT_FALSE(Enabled(environment, kFastMaterial));

  UiScript script;
  script.Click(In(environment, kFast)).Then("fast calculation on", [this] {
    return app_.state().FastCalc.FastCalc == 1;
  });
  // The last box is below the page's end on this screen: the page is turned to it first.
  script.Do([&] {
    for (wxWindow* w = Control(environment, kFastMapCheck); w; w = w->GetParent()) {
      if (auto* page = dynamic_cast<wxScrolledWindow*>(w)) {
        page->Scroll(0, page->GetVirtualSize().y);
        break;
      }
    }
  });
  script.Click(In(environment, kFastMapCheck));
  ASSERT_TRUE(script.RunToEnd()) << script.Failure();
  EXPECT_TRUE(Enabled(environment, kFastMaterial));
  EXPECT_EQ(app_.state().FastCalc.FastCalcMapCheck, 1);

  ShowTab(kDisplayTab);
  ShowTab(environment);  // without Shift
  EXPECT_FALSE(Control(environment, kFast)->IsShown());
  EXPECT_EQ(DownThePage(environment, kMouseMode), mouseModeAlone);
}

// At the frame's default size every tab of the property window is in sight with its
// whole text, on as many rows as the window's width needs, and a click on it brings
// its page: the last one too, which the toolkit's own tabs hid behind scroll arrows.
TEST_F(PropertyPagesOnScreen, EveryTabIsInSightAndAClickAwayAtTheDefaultSize) {
  CWndProp& prop = *frame_->propertyWindow();
  EXPECT_EQ(frame_->GetSize().x, std::min(wxDisplay(0u).GetGeometry().width, 1150));
  Settle(60);
  const TabRowsStrip& strip = *prop.tabStrip();
  const wxSize room = strip.GetClientSize();
  EXPECT_LE(strip.GetPosition().x + room.x, prop.GetClientSize().x);
  const std::vector<TabPlace> places = strip.places();
  ASSERT_EQ(places.size(), prop.tabs()->GetPageCount());
  EXPECT_GT(places.back().y, 0) << "the tabs fit on one row: the test shows nothing";
  for (std::size_t tab = 0; tab < places.size(); ++tab) {
    const TabPlace& place = places[tab];
    EXPECT_LE(place.x + place.width, room.x) << tab;
    EXPECT_LE(place.y + place.height, room.y) << tab;
    EXPECT_GE(place.width, strip.GetTextExtent(prop.tabs()->GetPageText(tab)).x) << tab;
  }
  for (int tab = static_cast<int>(places.size()) - 1; tab >= 0; --tab) {
    const TabPlace& place = places[tab];
    ClickAt(prop.tabStrip(), wxPoint(place.x + place.width / 2, place.y + place.height / 2));
    EXPECT_EQ(prop.tabs()->GetSelection(), tab);
    EXPECT_TRUE(prop.page(tab)->IsShownOnScreen()) << tab;
  }
}

}  // namespace

// The toolkit's complaints that it had to distribute less room than a check box or a
// scroll bar needs, counted from the moment the first counter is made; every message
// still goes where it would go.
class LayoutComplaints {
 public:
  LayoutComplaints() : from_(Seen()) {
    static const bool installed = (g_log_set_writer_func(&LayoutComplaints::Write, nullptr, nullptr), true);
    (void)installed;
  }
  int Count() const { return Seen() - from_; }

 private:
  static int& Seen() {
    static int seen = 0;
    return seen;
  }
  static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    for (gsize i = 0; i < count; ++i) {
      if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0 &&
          std::strstr(static_cast<const char*>(fields[i].value), "gtk_box_gadget_distribute"))
        ++Seen();
    }
    return g_log_writer_default(level, fields, count, data);
  }
  int from_;
};

class PropertyPagesRoom : public StartupFixture {};

// Started, the program lays its settings pages out in the room their controls need: a
// check box whose text is longer than the property window is wide shows it shortened
// with "...", keeping the whole text as its label, and no page starts smaller than its
// scroll bars.
TEST_F(PropertyPagesRoom, ChecksAndScrollBarsAreNeverGivenLessRoomThanTheyNeed) {
  LayoutComplaints complaints;
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame& frame = *app.mainFrame();
  CWndProp& prop = *frame.propertyWindow();
  int narrowed = 0;
  std::function<void(wxWindow*)> checkBoxesIn = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) checkBoxesIn(child);
    auto* box = dynamic_cast<wxCheckBox*>(window);
    if (!box || !box->IsShownOnScreen()) return;
    SCOPED_TRACE(box->GetLabel().utf8_string());
    EXPECT_LE(box->GetBestSize().x, box->GetSize().x);
    if (box->GetTextExtent(box->GetLabel()).x > box->GetSize().x) ++narrowed;
  };
  for (std::size_t tab = 0; tab < prop.tabs()->GetPageCount(); ++tab) {
    prop.tabs()->SetSelection(tab);
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(2);
    }
    checkBoxesIn(prop.page(static_cast<int>(tab)));
  }
  EXPECT_GT(narrowed, 0) << "no check box text is longer than the window: the test shows nothing";
  const wxWindow* deleteAtEnd = prop.page(CWndProp::kEnvironmentPage)->FindWindow(1072);
  ASSERT_NE(deleteAtEnd, nullptr);
  EXPECT_EQ(deleteAtEnd->GetLabel().utf8_string(), TranslateText("$DELTMPONEND"));
  EXPECT_EQ(complaints.Count(), 0);
  frame.Close(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}
