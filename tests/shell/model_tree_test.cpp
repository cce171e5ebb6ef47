/*
 * Checks the round trip between the board model and the check tree that displays it.
 * CollectModelTreeItems turns the document into parallel lists of paths, ids, icons and check
 * bits, from which the control builds its nodes, and ApplyModelStates then brings in the states
 * held by the model and the folder memory. Clicks travel the other way: the control changes its
 * nodes first, and a separate call carries checks, selection or open folders back to the objects.
 * After a model edit the tree is stale until Rebuild has run, so tests rebuild before they look at
 * nodes again.
 */
#include "shell/model_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "import/obj_gerber.h"
#include "model/host.h"
#include "model/obj_polygon.h"
#include "model/obj_wiring_area.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class ModelTree : public ::testing::Test {
 protected:
  ModelTree() {
    // These texts become the path segments by which the tests find their rows. "Through_Hole" also
    // has to match the start of the via block names used below, or those blocks would not fall
    // under that via type.
    host_.texts = {{"$PARTS", "Part"},           {"$WIRE", "Wiring"},
                   {"$COOL2", "CoolPart"},       {"$TVIA", "Thermal via"},
                   {"$MAT0", "Cutout(BOX)"},     {"$INSLTNG", "Insulatinglayer"},
                   {"$MAT0POL", "Cutout(POL)"},  {"$PHOTO", "Photo"},
                   {"$THRHOLE", "Through_Hole"}, {"$0044B", ".%s.Extended gerber(%s)"},
                   {"$DRDATA", "DrillData"}};
  }

  // Builds the tree from the model as the pane does after every edit.
  void Rebuild() {
    // The nodes must exist before states can be applied to them, so the order of these two calls
    // matters. The flag is false for a board without layers.
    tree_.SetItems(CollectModelTreeItems(doc_), doc_.LayerCount() != 0);
    ApplyModelStates(doc_, tree_, &folders_);
  }

  // A click on a folder's open/close box, as the control and the pane handle it.
  void ToggleFolder(const std::string& key) {
    // The control flips the node first, then the open state is passed to the objects below it, and
    // last the memory records the tree. Without the last step the next Rebuild would know nothing
    // of a closed folder that has no objects to carry its state.
    tree_.ToggleExpand(Node(key).Id);
    OpenFoldersFromTree(doc_, tree_, Node(key).Id);
    folders_.Remember(tree_);
  }

  CCOLORMTREEDATA& Node(const std::string& key) {
    CCOLORMTREEDATA* found = tree_.root()->FindByText(key);
    // A reference cannot report a missing node, so a wrong key throws; GoogleTest turns that into
    // a failure of the running test and goes on with the next.
    if (!found) throw std::runtime_error("no node " + key);
    return *found;
  }

  // A click on check column 1 (the display box) of a row, as the control handles it.
  void UncheckRow(const std::string& key) {
    // The click alone changes nothing in the document; ApplyTreeChecks writes the new check states
    // to layers and objects.
    tree_.ClickSelect(Node(key).Id, 1, false, false);
    ApplyTreeChecks(doc_, tree_);
  }

  RecordingHost host_;
  Document doc_;
  ColorCheckTree tree_;
  TreeFolderMemory folders_;
};

}  // namespace

TEST_F(ModelTree, BoardWithoutObjectsShowsKindLayerAndViaTypeFolders) {
  AddLayers(doc_, 3);
  const ColorTreeItems items = CollectModelTreeItems(doc_);
  // Parts and cooling parts get folders for the two outer layers, wiring and photos for all three.
  // That gives 8 kinds, 10 layer folders and 2 via types, so index 8 is the first layer folder and
  // 18 the first via type.
  EXPECT_EQ(items.paths, (std::vector<std::string>{"Part",
                                                   "Wiring",
                                                   "CoolPart",
                                                   "Thermal via",
                                                   "Cutout(BOX)",
                                                   "Insulatinglayer",
                                                   "Cutout(POL)",
                                                   "Photo",
                                                   "Part.L1",
                                                   "Part.L3",
                                                   "Wiring.L1",
                                                   "Wiring.L2",
                                                   "Wiring.L3",
                                                   "CoolPart.L1",
                                                   "CoolPart.L3",
                                                   "Photo.L1",
                                                   "Photo.L2",
                                                   "Photo.L3",
                                                   "Thermal via.Through_Hole",
                                                   "Thermal via.IVH"}));
  EXPECT_EQ(items.iconsOpen[0], "FolderOpen");
  EXPECT_EQ(items.iconsOpen[8], "PCB_LAYER");
  EXPECT_EQ(items.iconsOpen[18], "PCB_THU");
  EXPECT_EQ(items.iconsOpen[19], "PCB_IVH");
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Folders stand for no object, hence the id -1. The check value 3 has both boxes set.
    EXPECT_EQ(items.ids[i], -1);
    EXPECT_EQ(items.checkBits[i], 3u);
  }
  Rebuild();
  EXPECT_EQ(Node("Part").Children.size(), 2u);
  // Kind and layer folders are never shown selected, and come back expanded.
  for (unsigned s : tree_.GetSelected()) EXPECT_EQ(s, 0u);
  for (unsigned e : tree_.GetExpanded()) EXPECT_EQ(e, 1u);
}

TEST_F(ModelTree, ObjectRowsPathsIdsIconsAndChecks) {
  AddLayers(doc_, 3);
  // This call gives the layers their base objects. Without it a layer from AddLayers is empty and
  // a part added first has index 0; here U7 comes after two base objects and gets index 2.
  for (auto& layer : doc_.Layers) layer->UpdateCoverageCaption(doc_);
  CPartObj& part = AddObject(doc_, 1, tags::kPart, "U7", 1, 1, 2, 2);  // a middle layer
  part.isDraw = 0;
  part.isSelect = 1;
  AddObject(doc_, 1, tags::kViaBlock, "Through_Hole.1", 1, 1, 2, 2);
  // The name is the same as on the layer before, so both blocks share one group row and differ in
  // the layer level below it.
  AddObject(doc_, 2, tags::kViaBlock, "Through_Hole.1", 1, 1, 2, 2);
  AddObject(doc_, 0, tags::kPolygonCutout, "cut", 0, 0, 1, 1);
  const ColorTreeItems items = CollectModelTreeItems(doc_);
  const auto row = [&](const std::string& path) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items.paths[i] == path) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no row " << path;
    return 0;
  };
  // Two vias of one name give one via group row.
  EXPECT_EQ(std::count(items.paths.begin(), items.paths.end(), "Thermal via.Through_Hole.1"), 1);
  EXPECT_EQ(items.iconsOpen[row("Thermal via.Through_Hole.1")], "PCB_BEER");
  const int u7 = row("Part.L2.U7");
  EXPECT_EQ(items.ids[u7], ModelTreeObjectId(1, 2, 3));
  // Ids advance by 10 per layer and by 10 times the layer count per object index: 1000 + 10 + 60 =
  // 1070 for layer 1, object 2 of a three-layer board.
  EXPECT_EQ(items.ids[u7], 1000 + 10 * 1 + 10 * 3 * 2);
  EXPECT_EQ(items.iconsOpen[u7], "PCB_PARTS");
  // A hidden object loses the bit of value 2, which is check column 1; the bit of value 1 stays.
  EXPECT_EQ(items.checkBits[u7], 1u);
  EXPECT_EQ(items.selected[u7], 1);
  EXPECT_EQ(items.iconsOpen[row("Cutout(POL).cut.L1")], "");
  EXPECT_EQ(items.iconsOpen[row("Insulatinglayer.Insulatinglayer2")], "PCB_CU0");

  Rebuild();
  // The missing middle layer level of Part is made by the control.
  EXPECT_EQ(Node("Part.L2").IconOpen, "Part");
  EXPECT_EQ(Node("Part.L2.U7").Selected, 1);
  // A via block is shown as Thermal via / Through_Hole / 1.L2, and the levels below
  // the via types come back collapsed.
  CCOLORMTREEDATA& via = Node("Thermal via.Through_Hole.1.L2");
  EXPECT_EQ(via.Label, "1.L2");
  EXPECT_EQ(via.Expanded, 0);
  EXPECT_EQ(Node("Thermal via.Through_Hole").Expanded, 1);
  // The flag is set on the node directly, so the folder memory is not told, and the rebuild brings
  // the row back closed.
  Node("Thermal via.Through_Hole.1.L2").Expanded = 1;
  Rebuild();
  EXPECT_EQ(Node("Thermal via.Through_Hole.1.L2").Expanded, 0);
}

TEST_F(ModelTree, WiringIconsFollowTheCoverage) {
  AddLayers(doc_, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double rate;
    const char* box;
  } cases[] = {{0, "PCB_CU0"},         {100.0 / 7, "PCB_CU0"}, {15, "PCB_CU1"},  {50, "PCB_CU3"},
               {600.0 / 7, "PCB_CU5"}, {86, "PCB_CU6"},        {100, "PCB_CU6"}, {nan, ""}};
  for (const auto& c : cases) {
    auto& box = static_cast<CPartObj_HaisenBox&>(AddObject(doc_, 0, tags::kWiringArea, "w", 0, 0, 1, 1));
    box.valRate = c.rate;
    EXPECT_EQ(ModelTreeIcon(box), c.box) << c.rate;
    auto& pol = static_cast<CPartObj_HaisenPol&>(AddObject(doc_, 0, tags::kPolygonWiring, "p", 0, 0, 1, 1));
    pol.valRate = c.rate;
    // Character 6 of "PCB_CU3" is its digit, which the polygon icon shares. The test for an empty
    // name comes first because the NaN case has no character 6.
    const std::string polygon = c.box[0] ? std::string("PCB_PL") + c.box[6] : "";
    EXPECT_EQ(ModelTreeIcon(pol), polygon) << c.rate;
  }
}

TEST_F(ModelTree, UncheckingALayersWiringFolderHidesItsWiring) {
  AddLayers(doc_, 2);
  for (auto& layer : doc_.Layers) layer->UpdateCoverageCaption(doc_);
  AddObject(doc_, 0, tags::kWiringArea, "area", 0, 0, 5, 5);
  AddObject(doc_, 0, tags::kPolygonWiring, "pol", 0, 0, 5, 5);
  CPartObj& part = AddObject(doc_, 0, tags::kPart, "U1", 0, 0, 5, 5);
  Rebuild();
  // The wiring folder drives isDrawOthers of its layer and the display flag of the wiring objects
  // on it. Parts of the same layer and wiring of the other layer must stay visible.
  UncheckRow("Wiring.L1");
  const CObjLayer& l1 = *doc_.Layers[0];
  EXPECT_EQ(l1.isDrawOthers, 0);
  EXPECT_EQ(l1.isDrawParts, 1);
  for (const auto& object : l1.Objects) {
    const bool wiring = object->HasTag(tags::kWiringArea) || object->HasTag(tags::kPolygonWiring);
    EXPECT_EQ(object->isDraw, wiring ? 0 : 1) << object->LongName;
  }
  EXPECT_EQ(doc_.Layers[1]->isDrawOthers, 1);
  EXPECT_EQ(doc_.Layers[1]->Object(0).isDraw, 1);
  // After the next rebuild the folder shows the layer's flag, and the part's box works alone.
  Rebuild();
  // The rebuilt folder takes its box from the layer's flag, so the unchecked state survives
  // although the nodes were filled anew.
  EXPECT_EQ(Node("Wiring.L1").Checks[1], 0);
  EXPECT_EQ(Node("Wiring.L2").Checks[1], 1);
  UncheckRow("Part.L1.U1");
  EXPECT_EQ(part.isDraw, 0);
  UncheckRow("Part.L1");
  EXPECT_EQ(l1.isDrawParts, 0);
}

TEST_F(ModelTree, ArtworkEntriesAndTheirShowFlags) {
  // This has to come before AddLayers and MakeArtwork, since the artwork they produce is cast to
  // CObjGerber below.
  InstallArtworkObjects();
  AddLayers(doc_, 2);
  auto& art = static_cast<CObjGerber&>(*doc_.Layers[0]->Artwork);
  art.GbfLayer = 0;
  art.OrgPath = "C:\\boards\\top.gbr";
  doc_.BoardArtworks.push_back(MakeArtwork(nullptr, 1));
  // The list holds pointers, so this reference stays good when the second push_back makes the list
  // grow.
  auto& drill = static_cast<CObjGerber&>(*doc_.BoardArtworks.back());
  drill.GbfLayer = 0;
  drill.OrgPath = "/home/u/board.drl";
  drill.IsShow = 0;
  doc_.BoardArtworks.push_back(MakeArtwork(nullptr, 1));  // holds no drawing: no row
  const ColorTreeItems items = CollectModelTreeItems(doc_);
  const auto find = [&](const std::string& path) {
    return std::find(items.paths.begin(), items.paths.end(), path) - items.paths.begin();
  };
  // The path is the wiring text followed by the format ".%s.Extended gerber(%s)" filled with the
  // layer and the file name. The folder part of OrgPath is cut off for both separators, backslash
  // here and slash in the drill path. A path that is not found gives items.size(), which the
  // asserts below catch.
  const std::size_t gerber = find("Wiring.L1.Extended gerber(top.gbr)");
  const std::size_t drillRow = find("Wiring.L1.DrillData(board.drl)");
  ASSERT_LT(gerber, items.size());
  ASSERT_LT(drillRow, items.size());
  EXPECT_EQ(items.iconsOpen[gerber], "PCB_GBF1");
  EXPECT_EQ(items.checkBits[gerber], 3u);
  EXPECT_EQ(items.iconsOpen[drillRow], "PCB_GBF2");
  EXPECT_EQ(items.checkBits[drillRow], 1u);
  EXPECT_EQ(std::count_if(items.paths.begin(), items.paths.end(),
                          [](const std::string& p) { return p.find("DrillData") != std::string::npos; }),
            1);
  Rebuild();
  UncheckRow("Wiring.L1.Extended gerber(top.gbr)");
  EXPECT_EQ(art.IsShow, 0);
  // Applying the checks covers the drill row as well; it was unchecked from the start and has to
  // keep its 0.
  EXPECT_EQ(drill.IsShow, 0);
}

TEST_F(ModelTree, GroupFoldersKeepTheirStateThroughRebuilds) {
  AddLayers(doc_, 1);
  CPartObj& a = AddObject(doc_, 0, tags::kPart, "A", 0, 0, 1, 1);
  CPartObj& b = AddObject(doc_, 0, tags::kPart, "B", 0, 0, 1, 1);
  AddObject(doc_, 0, tags::kPart, "C", 0, 0, 1, 1);
  // The folder name ends with its own backslash, and the part name is joined to it, so A is found
  // under the key "グループ1\A" below the layer while C sits directly in the layer folder.
  a.FolderName = b.FolderName = "グループ1\\";
  Rebuild();
  const std::string group = "Part.L1.グループ1";
  EXPECT_EQ(Node(group).Label, "グループ1");
  EXPECT_EQ(Node(group + "\\A").Label, "A");
  // Collapsing the group folder closes both parts.
  ToggleFolder(group);
  EXPECT_EQ(a.isOpen, 0);
  EXPECT_EQ(b.isOpen, 0);
  Rebuild();
  EXPECT_EQ(Node(group).Expanded, 0);
  EXPECT_EQ(Node(group).Selected, 0);
  // Selecting one part in the view selects its closed group, shown on the folder.
  a.SetSelect(1);
  EXPECT_EQ(b.isSelect, 1);
  Rebuild();
  EXPECT_EQ(Node(group).Selected, 1);
  EXPECT_EQ(Node("Part.L1").Selected, 0);
  // A collapsed kind folder stays collapsed through the rebuilds after edits, and
  // nothing below it closes; opened again, it stays open.
  ToggleFolder("Wiring");
  Rebuild();
  EXPECT_EQ(Node("Wiring").Expanded, 0);
  EXPECT_EQ(Node(group).Expanded, 0);
  // A new part changes the list of rows, which must not disturb the remembered state of another
  // folder.
  AddObject(doc_, 0, tags::kPart, "D", 0, 0, 1, 1);
  Rebuild();
  EXPECT_EQ(Node("Wiring").Expanded, 0);
  ToggleFolder("Wiring");
  Rebuild();
  EXPECT_EQ(Node("Wiring").Expanded, 1);
  // A group folder follows its objects whatever the user left it as: an undo that
  // brings them back open shows it open.
  a.isOpen = b.isOpen = 1;
  Rebuild();
  EXPECT_EQ(Node(group).Expanded, 1);
}

TEST_F(ModelTree, LabelClicksSelectObjectsAndLogUnlessQuiet) {
  AddLayers(doc_, 2);
  CPartObj& u1 = AddObject(doc_, 0, tags::kPart, "U1", 0, 0, 1, 1);
  CPartObj& u2 = AddObject(doc_, 1, tags::kPart, "U2", 0, 0, 1, 1);
  CPartObj& cool = AddObject(doc_, 0, tags::kCool, "S", 0, 0, 1, 1);
  Rebuild();
  const int id = Node("Part.L1.U1").Id;
  // Column -1 is a click on the label, which selects instead of checking. SelectObjectsFromTree
  // then carries the tree's selection to the objects and logs the clicked id.
  tree_.ClickSelect(id, -1, false, false);
  SelectObjectsFromTree(doc_, tree_, id);
  EXPECT_EQ(u1.isSelect, 1);
  EXPECT_EQ(u2.isSelect, 0);
  ASSERT_FALSE(host_.logLines.empty());
  EXPECT_EQ(host_.logLines.back(), "SEL " + std::to_string(id) + " 0");
  // A layer folder selects every object below it, on its own layer only.
  const int folder = Node("Part.L2").Id;
  tree_.ClickSelect(folder, -1, false, false);
  SelectObjectsFromTree(doc_, tree_, folder);
  // A plain click replaces the earlier selection, so U1 on the other layer has to lose its mark.
  EXPECT_EQ(u1.isSelect, 0);
  EXPECT_EQ(u2.isSelect, 1);
  EXPECT_EQ(cool.isSelect, 0);

  const std::size_t lines = host_.logLines.size();
  // The switch is global, so it is set back below, or later tests in the same program would miss
  // their log lines. All three calls made in between have to leave the line count as it was.
  GetLogSwitches().QuietLog = 1;
  SelectObjectsFromTree(doc_, tree_, folder);
  OpenFoldersFromTree(doc_, tree_, folder);
  TreeContextTarget target;
  EXPECT_TRUE(FindTreeContextTarget(doc_, "Part.L2.U2", target));
  GetLogSwitches().QuietLog = 0;
  EXPECT_EQ(host_.logLines.size(), lines);
  EXPECT_EQ(target.layer, 1);
  EXPECT_EQ(target.object, 0);
}

TEST_F(ModelTree, ContextTargetOfABaseObjectIsItsCentre) {
  AddLayers(doc_, 2);
  for (auto& layer : doc_.Layers) layer->UpdateCoverageCaption(doc_);
  CPartObj& base = doc_.Layers[1]->Object(0);
  base.PositionX = 0, base.WidthX = 100;
  base.PositionY = 0, base.WidthY = 80;
  // The part is the last object added to the layer, so its index is the object count less one,
  // whatever number of base objects comes before it.
  AddObject(doc_, 1, tags::kPart, "U1", 10, 10, 4, 6);
  TreeContextTarget target;
  ASSERT_TRUE(FindTreeContextTarget(doc_, base.GetTreePath(), target));
  EXPECT_EQ(target.layer, 1);
  EXPECT_EQ(target.object, 0);
  // The centre is position plus half the width: 0 + 100 / 2 = 50 in X and 0 + 80 / 2 = 40 in Y.
  EXPECT_DOUBLE_EQ(target.centre[0], 50);
  EXPECT_DOUBLE_EQ(target.centre[1], 40);
  ASSERT_TRUE(FindTreeContextTarget(doc_, "Part.L2.U1", target));
  EXPECT_EQ(target.object, doc_.Layers[1]->GetObjectCount() - 1);
  EXPECT_FALSE(FindTreeContextTarget(doc_, "Part.L2.nothing", target));
}
