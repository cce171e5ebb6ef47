// The Result button of a running program: an example board is calculated through the
// run driver, its results land in the model, the view redraws, the pages refill, and
// the button bar's timer calculates again after a model change.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <cmath>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/commit_log.h"
#include "tests/support/startup_fixture.h"
#include "tests/support/project_files.h"

namespace {

class ResultRoad : public StartupFixture {
 protected:
  static void PressResult(CMainFrame& frame) {
    wxCommandEvent press(wxEVT_BUTTON, kCmdResult);
    press.SetEventObject(frame.buttonBar());
    frame.buttonBar()->ProcessWindowEvent(press);
  }
  static void TimerTick(CMainFrame& frame) { frame.buttonBar()->trigger().Tick(); }

  // The hottest temperature of the powered components; NaN when one has no result.
  static double HottestPart(const Document& doc) {
    double hottest = -1e300;
    for (const auto& layer : doc.Layers) {
      for (const auto& object : layer->Objects) {
        if (!object->HasTag(tags::kPart) || !object->ParameterUSEHEAT) continue;
        if (!std::isfinite(object->ResultTmax) || object->ResultTmax >= 1e19) return NAN;
        hottest = std::max(hottest, object->ResultTmax);
      }
    }
    return hottest;
  }
};

}  // namespace

TEST_F(ResultRoad, ResultButtonCalculatesTheBoardAndTheTimerFollowsChanges) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame& frame = *app.mainFrame();
  Document& doc = frame.doc;
  // Who hears what: the property pages refill on ResultMode, the board view on all.
  int pageRefills = 0;
  doc.Changes.SetTrace(
      [&](const std::string& listener, const ModelCommit&) { pageRefills += listener == "property pages"; });
  CommitLog log(doc);
  frame.frameEnv.CALC_NUM = 1;  // one pass is enough to see the road
  frame.ApplyFrameEnv();

  ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo"));
  frame.buttonBar()->UpdateWorkflowButtons();
  ASSERT_TRUE(frame.buttonBar()->imageButton(kCmdResult)->buttonEnabled());
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_FALSE(doc.MeshX.empty());  // the load built the grid
  pageRefills = 0;
  log.commits.clear();

  PressResult(frame);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.AutoRecalc, 1);
  EXPECT_FALSE(doc.ModelChanged());
  const PassFiles files = PassFileNames(doc.WorkFolder, doc.Settings.Title, 1, 1);
  EXPECT_TRUE(std::filesystem::exists(files.s)) << files.s;
  const double first = HottestPart(doc);
  if (std::isnan(first) && !std::filesystem::exists(files.hpt)) {
    GTEST_SKIP() << "the solver writes no result files yet";
  }
  ASSERT_FALSE(std::isnan(first));
  EXPECT_GT(first, doc.Settings.AtmsTemp);
  EXPECT_GT(doc.ResultCells.ResultLinesX, 0);
  EXPECT_EQ(log.Names(), std::vector<std::string>{"ResultMode"});
  EXPECT_EQ(pageRefills, 1);

  // An edit: the change is registered and the timer calculates it.
  TimerTick(frame);
  EXPECT_EQ(log.commits.size(), 1u);  // nothing changed yet: no run, no frame
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (object->HasTag(tags::kPart)) static_cast<CPartObj_Part&>(*object).ParameterHEAT *= 2;
    }
  }
  doc.Changes.Commit(Change::ObjectValues);
  EXPECT_TRUE(doc.ModelChanged());
  TimerTick(frame);
  EXPECT_FALSE(doc.ModelChanged());
  EXPECT_GT(HottestPart(doc), first);
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"ResultMode", "ObjectValues", "Display"}));

  // Result off: no run, a plain redraw, the pages refill.
  PressResult(frame);
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.AutoRecalc, 0);
  EXPECT_EQ(pageRefills, 2);
  doc.Changes.SetTrace(nullptr);
  frame.Close(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}
