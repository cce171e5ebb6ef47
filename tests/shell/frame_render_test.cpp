// The frame render's bookkeeping of a model change: model version, grid, immediate
// re-run in result mode, undo step.
#include "shell/frame_render.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "model/messages.h"

namespace {

// A grid builder that can give the grid another line, and a run that clears the
// changed flag as the real one does.
class GridServices : public DocumentServices {
 public:
  // The extra line goes one past the last, or at 0 when there is none, so {0, 10} becomes {0, 10,
  // 11}. MeshY is left alone, which makes the X line count the part of the grid that can differ
  // from the result.
  void BuildMeshGrid(Document& doc) override {
    ++grids;
    if (addLine) doc.MeshX.push_back(doc.MeshX.empty() ? 0.0 : doc.MeshX.back() + 1.0);
  }
  // Copying the current model version makes doc.ModelChanged() false again, so a case where the
  // run took place expects chg 0.
  void RunAnalysis(Document& doc) override {
    ++runs;
    doc.CalculatedVersion = doc.Changes.Version();
  }

  bool addLine = false;
  int grids = 0;
  int runs = 0;
};

class FakeView : public BoardViewPort {
 public:
  void Redraw(int mode) override { frames.push_back(mode); }
  bool MouseButtonHeld() const override { return held; }
  bool TouchActive() const override { return touch; }

  bool held = false;
  bool touch = false;
  std::vector<int> frames;
};

class FrameRenderTest : public ::testing::Test {
 protected:
  FrameRenderTest() {
    doc.WorkFolder = dir.path().string() + "/";
    doc.ProjectName = "board";
    AddLayers(doc, 2);
    doc.SetServices(&services);
  }
  // The document is detached before any member goes. Members are destroyed in reverse order, so
  // services, declared ahead of doc, also outlives it.
  ~FrameRenderTest() override { doc.SetServices(nullptr); }

  RecordingHost host;
  TempDir dir;
  GridServices services;
  FakeView view;
  Document doc;
  Messages said;
};

// In the mode 0 rows a grid that existed is rebuilt once. A run follows when a result is shown, no
// button is held, and either the line counts differ or a touch is active. Holding the button or a
// camera in flight (animeCur 4) suppresses the undo step but not the rebuild.
struct RenderCase {
  const char* name;
  int mode;
  bool hasGrid;  // the grid has been built before
  int drawResult;
  bool gridChanges;      // the rebuild gives the grid another line count
  bool resultElsewhere;  // the result shown was solved on other lines
  bool touch;
  bool held;
  int animeCur;
  // Expected:
  int grids, runs, changed;
  bool snapshot;
};

const RenderCase kCases[] = {
    // name                      mode grid res  lines  other  touch  held  anime  grids runs chg snap
    {"no grid yet", 0, false, 1, true, false, false, false, -1, 0, 0, 1, true},
    {"model display", 0, true, 0, true, false, false, false, -1, 1, 0, 1, true},
    {"result, same lines", 0, true, 1, false, false, false, false, -1, 1, 0, 1, true},
    {"result, other lines", 0, true, 1, true, false, false, false, -1, 1, 1, 0, true},
    {"result of other lines", 0, true, 1, false, true, false, false, -1, 1, 1, 0, true},
    {"result, touch down", 0, true, 1, false, false, true, false, -1, 1, 1, 0, true},
    {"button held", 0, true, 0, false, false, false, true, -1, 1, 0, 1, false},
    {"result, held, other lines", 0, true, 1, true, false, false, true, -1, 1, 0, 1, false},
    {"camera flying", 0, true, 0, false, false, false, false, 4, 1, 0, 1, false},
    {"camera came to rest", 2, true, 1, true, false, false, false, 4, 0, 0, 0, true},
    {"camera drag not released", 2, true, 1, true, false, false, true, -1, 0, 0, 0, false},
    {"plain redraw", 1, true, 1, true, false, true, false, -1, 0, 0, 0, false},
};

}  // namespace

TEST_F(FrameRenderTest, RegistersWhatTheModeSays) {
  for (const RenderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    services.grids = services.runs = 0;
    services.addLine = c.gridChanges;
    doc.MeshX = c.hasGrid ? std::vector<double>{0, 10} : std::vector<double>{};
    doc.MeshY = doc.MeshX;
    // The grid has two X lines here, so 3 makes the shown result disagree even when the rebuild
    // adds nothing. With gridChanges it works the other way round: the result has 2 lines and the
    // rebuilt grid has 3.
    doc.ResultCells.ResultLinesX = c.resultElsewhere ? 3 : static_cast<int>(doc.MeshX.size());
    doc.ResultCells.ResultLinesY = static_cast<int>(doc.MeshY.size());
    // Starting from a model that counts as solved means that a changed state after the call was
    // caused by RenderFrame alone.
    doc.CalculatedVersion = doc.Changes.Version();
    doc.Settings.DrawResult = c.drawResult;
    doc.Settings.AnimeCur = c.animeCur;
    doc.Settings.Title = c.name;  // every case saves other text
    view.touch = c.touch;
    view.held = c.held;
    view.frames.clear();
    // All rows share one document and its counter keeps growing, so the step is measured as a
    // difference.
    const int before = doc.Undo.Counter();

    RenderFrame(doc, c.mode, &view, said);

    EXPECT_EQ(services.grids, c.grids);
    EXPECT_EQ(services.runs, c.runs);
    EXPECT_EQ(doc.ModelChanged(), c.changed != 0);
    EXPECT_EQ(doc.Undo.Counter() - before, c.snapshot ? 1 : 0);
    EXPECT_EQ(view.frames, std::vector<int>{c.mode});
  }
}

TEST_F(FrameRenderTest, UndoStepOnlyWhenTheSavedTextDiffers) {
  RenderFrame(doc, kRenderModelChanged, &view, said);
  EXPECT_EQ(doc.Undo.Counter(), 1);
  // The saved text equals that of the last step, so neither this call nor the camera move after it
  // adds one.
  RenderFrame(doc, kRenderModelChanged, &view, said);  // nothing changed in between
  RenderFrame(doc, kRenderCameraMoved, &view, said);
  EXPECT_EQ(doc.Undo.Counter(), 1);
  doc.Settings.Title = "moved";
  RenderFrame(doc, kRenderModelChanged, &view, said);
  EXPECT_EQ(doc.Undo.Counter(), 2);
  EXPECT_TRUE(host.undoEnabled);
}

// With a null view there is no button or touch state to ask for. The rebuild, the run and the undo
// step still take place as with an idle view.
TEST_F(FrameRenderTest, WithoutAViewTheChangeIsStillRegistered) {
  doc.MeshX = doc.MeshY = {0, 10};
  doc.Settings.DrawResult = 1;
  services.addLine = true;
  RenderFrame(doc, kRenderModelChanged, nullptr, said);
  EXPECT_EQ(services.grids, 1);
  EXPECT_EQ(services.runs, 1);
  EXPECT_EQ(doc.Undo.Counter(), 1);
}
