#include "shell/layer_controls.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

std::string Describe(const std::vector<StackBand>& bands) {
  std::string out;
  for (const StackBand& b : bands) {
    const char* side = b.side == 1 ? "P" : b.side == 0 ? "W" : "I";
    out += side + std::to_string(b.layer + 1) + ":" + std::to_string(b.top) + "-" + std::to_string(b.bottom) + " ";
  }
  return out;
}

}  // namespace

TEST(LayerStack, BandsOfTheStackUpDiagram) {
  // Three layers in 110 pixels: t = 10.
  EXPECT_EQ(Describe(LayerStackBands(3, 0, 0, 200, 110, false, 13, 1.0)),
            "P1:10-20 W1:20-30 I1:30-50 W2:50-60 I2:60-80 W3:80-90 P3:90-100 ");
  // One layer: the diagram of the floating list and the dialogs draws nothing.
  EXPECT_TRUE(LayerStackBands(1, 0, 0, 200, 110, true, 13, 1.0).empty());
  EXPECT_TRUE(LayerStackBands(0, 0, 0, 200, 110, true, 13, 1.0).empty());
  // The docked panel shows a single layer with both parts sides.
  EXPECT_EQ(Describe(LayerPanelBands(1, 20, 150, 50, 13)), "P1:30-40 W1:40-50 P1:50-60 ");

  // One label rectangle per wiring and insulating layer: 2n - 1.
  for (const int n : {2, 3, 16}) {
    const auto bands = LayerStackBands(n, 5, 7, 300, 40 * n + 80, true, 13, 1.0);
    EXPECT_EQ(std::count_if(bands.begin(), bands.end(), [](const StackBand& b) { return b.side <= 0; }), 2 * n - 1);
    EXPECT_EQ(bands.back().bottom, 7 + (3 * n + 1) * ((40 * n + 80) / (3 * n + 2)));
  }
}

TEST(LayerStack, BarsLeaveRoomForIconsLabelsAndTheArrow) {
  const struct {
    bool icons;
    double dpi;
    int partsLeft, partsRight, wiringLeft, wiringRight;
  } cases[] = {
      // x 0, width 300: centre 150, m = 10; icons: k = 13 + 10; none: g = 40.
      {true, 1.0, 10 + 30, 150 - 23 - 30, 10, 150 - 23},
      {false, 1.0, 10 + 40 + 30, 150 - 30, 50, 150},
      {true, 1.5, 15 + 30, 150 - 19 - 15 - 30, 15, 150 - 19 - 15},
  };
  for (const auto& c : cases) {
    const int icon = static_cast<int>(13 * c.dpi);
    const auto bands = LayerStackBands(2, 0, 0, 300, 160, c.icons, icon, c.dpi);
    EXPECT_EQ(bands[0].barLeft, c.partsLeft) << c.dpi;
    EXPECT_EQ(bands[0].barRight, c.partsRight) << c.dpi;
    EXPECT_EQ(bands[1].barLeft, c.wiringLeft) << c.dpi;
    EXPECT_EQ(bands[1].barRight, c.wiringRight) << c.dpi;
  }
  const auto docked = LayerPanelBands(2, 20, 150, 160, 13);
  EXPECT_EQ(docked[0].barLeft, 33 + 15);
  EXPECT_EQ(docked[0].barRight, 150 - 15 - 10);
  EXPECT_EQ(docked[1].barLeft, 33);
  EXPECT_EQ(docked[1].barRight, 140);
}

TEST(LayerStack, HoverZonesOfTheLayerList) {
  // Two layers at factor 1 in a tall window: stack 160 - 20 = 140, c = 17, d = 20,
  // e = 10; where zones overlap the later one wins.
  const struct {
    int y, row, side;
  } cases[] = {
      {26, -1, -1}, {27, 0, 1},  {53, 0, 1},     // L1 parts: 20 + 17 - 10 .. 20 + 34
      {54, 0, 0},   {81, 0, 0},                  // L1 wiring: 20 + 51 - 17 .. 20 + 51 + 10, wins at 54
      {82, -1, -1}, {95, 1, 0},  {121, 1, 0},    // L2 wiring: 20 + 102 - 17 - 10 .. 20 + 102
      {122, 1, 1},  {149, 1, 1}, {150, -1, -1},  // L2 parts: 20 + 102 .. 20 + 119 + 10, wins at 122
  };
  for (const auto& c : cases) {
    const LayerPanelSpot spot = LayerPanelHover(2, 1.0, 600, c.y);
    EXPECT_EQ(spot.row, c.row) << c.y;
    EXPECT_EQ(spot.side, c.side) << c.y;
  }
  // A short window compresses the rows.
  EXPECT_EQ(LayerPanelStackHeight(2, 1.0, 100), 80);
  EXPECT_EQ(LayerPanelStackHeight(2, 1.0, 5), 0);
  EXPECT_EQ(LayerPanelHover(0, 1.0, 600, 50).row, -1);
}

TEST(LayerStack, ClickZonesHaveRoomForTheDisplayIcons) {
  // The indent is the scaled icon column, so the floating list's toggle zone is not
  // empty (it would be with an indent of 0).
  EXPECT_EQ(LayerListIndent(1.0), 15);
  EXPECT_EQ(LayerListIndent(1.5), 21);
  const struct {
    bool docked;
    int x;
    LayerPanelAction action;
  } cases[] = {
      {false, 134, LayerPanelAction::kNone},
      {false, 135, LayerPanelAction::kToggleDisplay},
      {false, 149, LayerPanelAction::kToggleDisplay},
      {false, 150, LayerPanelAction::kSelectSide},
      {true, 9, LayerPanelAction::kNone},
      {true, 10, LayerPanelAction::kToggleDisplay},
      {true, 26, LayerPanelAction::kToggleDisplay},
      {true, 27, LayerPanelAction::kNone},
      {true, 55, LayerPanelAction::kSelectSide},
  };
  for (const auto& c : cases) EXPECT_EQ(LayerPanelClick(c.docked, c.x, 300, 1.0), c.action) << c.docked << " " << c.x;
}

TEST(LayerCombo, EntriesNameLayerSides) {
  const struct {
    const char* text;
    bool valid;
    int layer;
    bool parts;
  } cases[] = {
      {"L1 Part", true, 0, true}, {"L2", true, 1, false}, {"L12 Part", true, 11, true}, {"L3 Wiring", true, 2, false},
      {"X1", false, -1, false},   {"", false, -1, false}, {"L", false, -1, false},
  };
  for (const auto& c : cases) {
    const LayerEntry e = ParseLayerEntry(c.text, "Part");
    EXPECT_EQ(e.valid, c.valid) << c.text;
    EXPECT_EQ(e.layer, c.layer) << c.text;
    EXPECT_EQ(e.partsSide, c.parts) << c.text;
  }
}

TEST(LayerCombo, ActiveSideAndItsEntry) {
  RecordingHost host;
  host.texts["$PARTLL"] = "L%d Part";
  Document doc;
  AddLayers(doc, 2);
  const std::vector<std::string> entries = doc.LayerComboEntries();
  ASSERT_EQ(entries, (std::vector<std::string>{"L1 Part", "L1", "L2", "L2 Part"}));
  CPartObj& part = AddObject(doc, 0, tags::kPart, "U1", 0, 0, 1, 1);
  part.isSelect = 1;

  SetActiveLayerSide(doc, 1, 1);  // "L2 Part"
  EXPECT_EQ(doc.Settings.CurLayer, 1);
  EXPECT_EQ(doc.Layers[1]->UsePartsOnly, 1);
  EXPECT_EQ(doc.Layers[1]->UseHaisenOnly, 0);
  EXPECT_EQ(part.isSelect, 0);
  EXPECT_EQ(ActiveLayerEntry(entries, doc, "Part"), 3);
  SetActiveLayerSide(doc, 1, 0);  // the wiring side: the third entry, not the fourth
  EXPECT_EQ(ActiveLayerEntry(entries, doc, "Part"), 2);

  // Ctrl on the other side makes both active: no entry names that.
  SelectLayerSide(doc, 1, 1, true);
  EXPECT_EQ(doc.Layers[1]->UsePartsOnly, 1);
  EXPECT_EQ(doc.Layers[1]->UseHaisenOnly, 1);
  EXPECT_EQ(ActiveLayerEntry(entries, doc, "Part"), -1);
  // Without Ctrl a click makes its side the only one, on the clicked layer.
  SelectLayerSide(doc, 0, 0, false);
  EXPECT_EQ(doc.Settings.CurLayer, 0);
  EXPECT_EQ(doc.Layers[0]->UseHaisenOnly, 1);
  EXPECT_EQ(doc.Layers[0]->UsePartsOnly, 0);
  EXPECT_EQ(ActiveLayerEntry(entries, doc, "Part"), 1);
  // Rows outside the layers change nothing.
  SelectLayerSide(doc, -1, 1, false);
  SelectLayerSide(doc, 2, 1, false);
  EXPECT_EQ(doc.Settings.CurLayer, 0);
}
