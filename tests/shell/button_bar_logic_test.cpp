#include "shell/button_bar_logic.h"

#include <gtest/gtest.h>

#include "shell/pane_layout.h"
#include "shell/startup.h"
#include "model/document.h"
#include "tests/support/commit_log.h"

namespace {

Document& BoardWithLayers(Document& doc, int layers, int current) {
  for (int i = 0; i < layers; ++i) doc.Layers.push_back(std::make_unique<CObjLayer>());
  doc.Settings.Dialog_LayerNum = layers;
  doc.Settings.isDoneInit = layers > 0 ? 1 : 0;
  doc.Settings.CurLayer = current;
  return doc;
}

std::vector<int> Enabled(const Document& doc) {
  std::vector<int> ids;
  for (const auto& [id, on] : ComputeWorkflowButtonStates(doc)) {
    if (on) ids.push_back(id);
  }
  return ids;
}

}  // namespace

TEST(WorkflowButtons, FreshBoardOnlyOffersSizeAndConstitution) {
  Document doc;
  EXPECT_EQ(Enabled(doc), std::vector<int>{kCmdSizeAndConstitution});
  doc.Settings.PreviewMode = 1;
  EXPECT_TRUE(Enabled(doc).empty());
}

TEST(WorkflowButtons, BoardWithLayersFollowsTheCurrentLayer) {
  Document doc;
  BoardWithLayers(doc, 4, 1);
  CObjLayer& layer = *doc.Layers[1];
  layer.UsePartsOnly = 1;
  auto states = ComputeWorkflowButtonStates(doc);
  for (int id : {kCmdSizeAndConstitution, kCmdEnvironment, kCmdCutPcb, kCmdResult, kCmdOutput, kCmdToCfd, kCmdManual,
                 kCmdEnclosure, kCmdPartsList, kCmdLibrary, kCmdPreview, kCmdParts}) {
    EXPECT_TRUE(states[id]) << id;
  }
  EXPECT_FALSE(states[kCmdHeatSink]);  // a middle layer
  EXPECT_FALSE(states[kCmdWiring]);
  EXPECT_FALSE(states[kCmdThermalVia]);

  layer.UsePartsOnly = 0;
  layer.UseHaisenOnly = 1;
  layer.isDrawOthers = 1;
  doc.Settings.CurLayer = 3;
  states = ComputeWorkflowButtonStates(doc);
  EXPECT_FALSE(states[kCmdWiring]);  // layer 3's flags now count
  doc.Layers[3]->UseHaisenOnly = 1;
  states = ComputeWorkflowButtonStates(doc);
  EXPECT_TRUE(states[kCmdWiring]);
  EXPECT_TRUE(states[kCmdThermalVia]);
  EXPECT_TRUE(states[kCmdHeatSink]);  // the last layer
  EXPECT_FALSE(states[kCmdParts]);

  const std::vector<int> modelMode = Enabled(doc);
  doc.Settings.DrawResult = 1;  // result mode keeps the workflow open: edits re-run
  doc.AutoRecalc = 1;
  EXPECT_EQ(Enabled(doc), modelMode);

  doc.Settings.PreviewMode = 1;  // result mode or not, the preview locks the workflow
  EXPECT_EQ(Enabled(doc), std::vector<int>{kCmdPreview});

  doc.Settings.PreviewMode = 0;
  doc.Settings.CurLayer = 9;  // a damaged project: no layer, no crash
  states = ComputeWorkflowButtonStates(doc);
  EXPECT_FALSE(states[kCmdParts]);
  EXPECT_TRUE(states[kCmdResult]);
}

TEST(ImageButtons, GeometryShrinksOnNarrowScreens) {
  const auto wide = ImageButtonGeometry(1.0, 1280);
  ASSERT_EQ(wide.size(), 13u);
  EXPECT_EQ(wide[0].x, 20);
  EXPECT_EQ(wide[12].x, 896);
  EXPECT_EQ(wide[12].width, 73);
  EXPECT_EQ(wide[12].height, 73);
  const auto narrow = ImageButtonGeometry(1.0, 1000);
  EXPECT_EQ(narrow[12].x, 728);
  EXPECT_EQ(narrow[12].width, 59);
  EXPECT_EQ(narrow[12].height, 73);
  EXPECT_EQ(narrow[12].y, 20);
  EXPECT_EQ(ImageButtonGeometry(1.5, 2000)[1].x, 30 + 109);
}

TEST(WorkflowButtons, CommandsWithoutTheirDialogStayDisabled) {
  Document doc;
  BoardWithLayers(doc, 2, 0);
  doc.Layers[0]->UsePartsOnly = 1;
  doc.Layers[0]->UseHaisenOnly = 1;
  const auto byModel = ComputeWorkflowButtonStates(doc);
  const auto shown = EnabledWorkflowButtons(doc);
  ASSERT_EQ(shown.size(), byModel.size());
  for (const auto& [id, on] : shown) {
    EXPECT_EQ(on, byModel.at(id) && CommandBuilt(id)) << id;
  }
  // What this version can do: the board size dialog, the calculation, the 3-D preview, the
  // manual, undo and redo.
  for (int id : {kCmdSizeAndConstitution, kCmdResult, kCmdPreview, kCmdManual, kCmdUndo, kCmdRedo}) {
    EXPECT_TRUE(CommandBuilt(id)) << id;
  }
  EXPECT_FALSE(CommandBuilt(0));
}

// In the window the program opens on a monitor of any width and DPI factor, every
// image button lies inside the strip the bar sits in: the buttons narrow on screens
// that cannot hold the full row.
TEST(ImageButtons, TheBarFitsItsStripAtEveryDisplayFactor) {
  for (double f : {1.0, 1.25, 1.5, 2.0}) {
    for (int monitorWidth : {1024, 1280, 1600, 1920, 2560, 3840}) {
      const int monitorHeight = monitorWidth * 9 / 16;
      const ScreenRect monitor{0, 0, monitorWidth, monitorHeight};
      const StartupWindow window = ComputeStartupWindow({monitor}, 10, 10, monitor, f);
      PaneLayoutInput in;
      in.client = {0, 0, window.width, window.height - 40};  // less a menu bar and borders
      in.dpiFactor = f;
      in.stripHeight = static_cast<int>(100 * f);
      in.rightColumnWidth = static_cast<int>(150 * f);
      const PaneLayout layout = ComputePaneLayout(in);
      const PanePlacement strip = PlacePane(layout.buttonStrip, layout.g);
      const ButtonRect bar = ButtonBarSize(f, monitorWidth);
      for (const ButtonRect& b : ImageButtonGeometry(f, monitorWidth)) {
        EXPECT_LE(b.x + b.width, std::min(strip.width, bar.width)) << f << " " << monitorWidth;
        EXPECT_LE(b.y + b.height, std::min(strip.height, bar.height)) << f << " " << monitorWidth;
      }
    }
  }
}
