// Picking, handles, rotation, names, copies and selection of board objects.
#include <gtest/gtest.h>

#include "model/model_state.h"
#include "model/obj_component.h"
#include "model/obj_wiring_area.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// Each test starts with a document of two layers, index 0 named L1 and index 1 named L2. The
// fixture owns the document and the host, so the references a test keeps to its objects stay
// usable until the test ends, as long as their objects stay on the board.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The model state is global to the process, so it is reset before the test as well as after
    // it. Otherwise a test would depend on which tests ran earlier.
    GetModelState().Reset();
    AddLayers(doc, 2);
  }
  void TearDown() override { GetModelState().Reset(); }

  RecordingHost host;
  Document doc;
};

}  // namespace

TEST(HitTest, GivesTheHandleCodesOfABox) {
  CPartObj_Part box;
  box.WidthX = box.WidthY = 10;
  PickContext ctx;
  ctx.viewScale = 10;  // grip = 10 * 0.1 * 1 = 1
  const struct {
    double x, y;
    int code;
  } cases[] = {{5, 5, 1},     {0.5, 5, 2},   {9.5, 5, 3}, {5, 0.5, 4},  {5, 9.5, 5},  {0.5, 0.5, 6}, {9.5, 0.5, 7},
               {0.5, 9.5, 8}, {9.5, 9.5, 9}, {20, 20, 0}, {-0.5, 5, 2}, {10.9, 5, 3}, {11.5, 5, 0},  {-1, -1, -1}};
  for (const auto& c : cases) EXPECT_EQ(box.HitTest(c.x, c.y, ctx), c.code) << c.x << "," << c.y;

  // A negative width swaps which side is x0: the position side stays code 2.
  box.PositionX = 10;
  // The box still covers x from 0 to 10, but now runs from its position at 10 back to 0. So 9.5 is
  // the point near the position side.
  box.WidthX = -10;
  EXPECT_EQ(box.HitTest(9.5, 5, ctx), 2);
  EXPECT_EQ(box.HitTest(0.5, 5, ctx), 3);
}

// One turn maps (x, y) to (y, -x). The box over x 0..4 and y 0..2 therefore lands on x 0..2 and y
// -4..0. The position moves to the new low corner, so both widths stay positive.
TEST(Rotate90, TurnsTheBoxAboutAPoint) {
  CPartObj_Part box;
  box.WidthX = 4;
  box.WidthY = 2;
  box.Rotate90(0, 0, 1);
  EXPECT_DOUBLE_EQ(box.PositionX, 0);
  EXPECT_DOUBLE_EQ(box.PositionY, -4);
  EXPECT_DOUBLE_EQ(box.WidthX, 2);
  EXPECT_DOUBLE_EQ(box.WidthY, 4);

  // Turns count modulo 4, also below zero: 5 gives the result of 1, and -1 that of 3. Zero turns
  // leave the box alone.
  const struct {
    int turns;
    double x, y, wx, wy;
  } cases[] = {{0, 0, 0, 4, 2}, {2, -4, -2, 4, 2}, {3, -2, 0, 2, 4}, {5, 0, -4, 2, 4}, {-1, -2, 0, 2, 4}};
  for (const auto& c : cases) {
    CPartObj_Part b;
    b.WidthX = 4;
    b.WidthY = 2;
    b.Rotate90(0, 0, c.turns);
    EXPECT_DOUBLE_EQ(b.PositionX, c.x) << c.turns;
    EXPECT_DOUBLE_EQ(b.PositionY, c.y) << c.turns;
    EXPECT_DOUBLE_EQ(b.WidthX, c.wx) << c.turns;
    EXPECT_DOUBLE_EQ(b.WidthY, c.wy) << c.turns;
  }
}

TEST_F(BoardTest, UniqueNamesAndCopies) {
  CPartObj& r1 = AddObject(doc, 0, "PART", "R1", 0, 0, 2, 1);
  r1.ShortName = "R";
  // Uniqueness is judged per layer: R1 is taken on the first layer and gets a number, but is free
  // on the second and comes back unchanged.
  EXPECT_EQ(CPartObj::MakeUniqueName("R1", *doc.Layers[0]), "R1[1]");
  EXPECT_EQ(CPartObj::MakeUniqueName("R1", *doc.Layers[1]), "R1");
  AddObject(doc, 0, "PART", "R1[1]", 0, 0, 1, 1);
  EXPECT_EQ(CPartObj::MakeUniqueName("R1", *doc.Layers[0]), "R1[2]");
  // Taking R1[1] off the layer frees that name again, so the copies below start at [1].
  doc.Layers[0]->Objects.pop_back();

  std::vector<CPartObj*> copies;
  // The arguments are the step in x and y, the number of copies and whether to move instead. Copy
  // k lies k steps from the original, so the second one is at (2 * 3, 2 * 1) = (6, 2).
  r1.MakeCopies(doc, copies, 3, 1, 2, false);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->LongName, "R1[1]");
  // The short name gets a number in the same way as the long one.
  EXPECT_EQ(copies[0]->ShortName, "R[1]");
  EXPECT_EQ(copies[1]->LongName, "R1[2]");
  EXPECT_EQ(copies[1]->ShortName, "R[2]");
  EXPECT_DOUBLE_EQ(copies[1]->PositionX, 6);
  EXPECT_DOUBLE_EQ(copies[1]->PositionY, 2);
  EXPECT_EQ(copies[1]->ParentLayer, "L1");
  EXPECT_EQ(host.enclosureRefreshCount, 0);

  // Copies go to the object's own layer, whichever layer is current.
  doc.Settings.CurLayer = 1;
  // With Case_Use set, copying also makes the host refresh the enclosure: its counter, still 0
  // after the first copies, goes to 1.
  doc.Settings.Case_Use = 1;
  copies.clear();
  r1.MakeCopies(doc, copies, 1, 0, 1, false);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->OwnerLayer, doc.Layers[0].get());
  // The numbers 1 and 2 belong to the copies made above, which are still on the layer.
  EXPECT_EQ(copies[0]->LongName, "R1[3]");
  EXPECT_EQ(host.enclosureRefreshCount, 1);

  // Move only shifts the object itself.
  copies.clear();
  // The count of 5 has no effect on a move: the object shifts by one step, from 0 to 1.
  r1.MakeCopies(doc, copies, 1, 1, 5, true);
  EXPECT_TRUE(copies.empty());
  EXPECT_DOUBLE_EQ(r1.PositionX, 1);

  // An object of no layer is copied onto the current one, and without one nothing is made.
  CPartObj_Part loose;
  loose.LongName = "L";
  loose.MakeCopies(doc, copies, 1, 0, 1, false);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->OwnerLayer, doc.Layers[1].get());
  copies.clear();
  // The board has two layers, so index 7 names no current layer.
  doc.Settings.CurLayer = 7;
  loose.MakeCopies(doc, copies, 1, 0, 1, false);
  EXPECT_TRUE(copies.empty());
}

// valRate is a value of the wiring area's own section, not one of the keys common to all objects,
// so copying the common part alone would lose it.
TEST_F(BoardTest, WiringAreaCopiesCarryTheirRatio) {
  auto& area = static_cast<CPartObj_HaisenBox&>(AddObject(doc, 0, "HAISENBOX", "W", 0, 0, 1, 1));
  area.valRate = 42;
  std::vector<CPartObj*> copies;
  area.MakeCopies(doc, copies, 1, 0, 1, false);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_DOUBLE_EQ(static_cast<CPartObj_HaisenBox*>(copies[0])->valRate, 42);
}

// The counter is shared by the layers, so the object on the second layer continues the numbering
// of the first. Its value is read beforehand so that the test does not rely on where it starts.
TEST_F(BoardTest, ComponentsAreNumberedInCreationOrder) {
  const int n = GetModelState().PartNumberCounter;
  EXPECT_EQ(AddObject(doc, 0, "PART", "a", 0, 0, 1, 1).PartNumber, n + 1);
  EXPECT_EQ(AddObject(doc, 0, "PART", "b", 0, 0, 1, 1).PartNumber, n + 2);
  EXPECT_EQ(AddObject(doc, 1, "PART", "c", 0, 0, 1, 1).PartNumber, n + 3);
}

TEST_F(BoardTest, PickGating) {
  CObjLayer& layer = *doc.Layers[0];
  // All these objects cover the same square from 0 to 10. The point (5, 5) lies inside each, so a
  // refused pick there comes from the flags and not from the position.
  CPartObj& base = AddObject(doc, 0, "HAISENBOX", "base", 0, 0, 10, 10);
  CPartObj& area = AddObject(doc, 0, "HAISENBOX", "area", 0, 0, 10, 10);
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 0, 0, 10, 10);
  CPartObj& picture = AddObject(doc, 0, "HAISENPHOTO", "pic", 0, 0, 10, 10);
  CPartObj& insulation = AddObject(doc, 0, "ZETUEN", "ins", 0, 0, 10, 10);
  CPartObj& via = AddObject(doc, 1, "BEER", "via", 0, 0, 10, 10);
  CPartObj& cool = AddObject(doc, 0, "COOL", "sink", 0, 0, 10, 10);
  // The context is made once. The layer and object flags changed below still take effect, so they
  // need no new context.
  PickContext ctx = doc.MakePickContext();

  // Nothing is marked: only what is selected or under Ctrl can be picked.
  EXPECT_FALSE(area.Pick(5, 5, ctx));
  EXPECT_FALSE(part.Pick(5, 5, ctx));
  EXPECT_FALSE(cool.Pick(5, 5, ctx));
  part.isSelect = 1;
  EXPECT_TRUE(part.Pick(5, 5, ctx));
  EXPECT_TRUE(part.Pick(10, 10, ctx));  // the border belongs to the box
  EXPECT_FALSE(part.Pick(10.01, 5, ctx));
  layer.isDrawParts = 0;
  EXPECT_FALSE(part.Pick(5, 5, ctx));  // a hidden part is never picked, even selected
  layer.isDrawParts = 1;

  // This flag opens the wiring area and the cooling object without selection, but not the
  // insulation.
  layer.UseHaisenOnly = 1;
  EXPECT_TRUE(area.Pick(5, 5, ctx));
  EXPECT_FALSE(base.Pick(5, 5, ctx));  // the layer's base area never
  EXPECT_FALSE(insulation.Pick(5, 5, ctx));
  EXPECT_FALSE(picture.Pick(5, 5, ctx));  // a picture only once selected
  picture.isSelect = 1;
  EXPECT_TRUE(picture.Pick(5, 5, ctx));
  EXPECT_TRUE(cool.Pick(5, 5, ctx));
  // While a sink is being picked, cooling objects step aside, even those the layer flag has
  // opened.
  ctx.sinkPickMode = true;
  EXPECT_FALSE(cool.Pick(5, 5, ctx));
  ctx.sinkPickMode = false;
  layer.isDrawOthers = 0;
  EXPECT_FALSE(area.Pick(5, 5, ctx));

  // A via block on layer 2 with the range "from 2 to none" counts every layer.
  EXPECT_FALSE(via.Pick(5, 5, ctx));  // current layer 1 hides its other objects
  layer.isDrawOthers = 1;
  via.LayerPosS = 2;
  via.LayerPosE = -1;
  EXPECT_TRUE(via.Pick(5, 5, ctx));
  via.LayerPosS = 1;
  via.LayerPosE = 1;
  EXPECT_FALSE(via.Pick(5, 5, ctx));
  // Ctrl opens the via that the range 1 to 1 has just kept out.
  ctx.ctrlDown = true;
  EXPECT_TRUE(via.Pick(5, 5, ctx));
}

// PickObject returns an index into the layer's Objects, or -1 when nothing takes the point. Here 0
// is the base area, 1 the other area, 2 is U1 and 3, added later, is U2.
TEST_F(BoardTest, PickObjectOrder) {
  CObjLayer& layer = *doc.Layers[0];
  AddObject(doc, 0, "HAISENBOX", "base", 0, 0, 10, 10);
  AddObject(doc, 0, "HAISENBOX", "area", 0, 0, 10, 10);
  AddObject(doc, 0, "PART", "U1", 0, 0, 10, 10);
  layer.UseHaisenOnly = 1;
  PickContext ctx = doc.MakePickContext();
  // Ctrl lets components be picked without being marked, so both kinds compete and the result
  // shows their order.
  ctx.ctrlDown = true;
  EXPECT_EQ(layer.PickObject(5, 5, ctx), 1);  // non-components first
  layer.UsePartsOnly = 1;
  EXPECT_EQ(layer.PickObject(5, 5, ctx), 2);
  // Of two equal priorities the later object wins.
  AddObject(doc, 0, "PART", "U2", 0, 0, 10, 10);
  EXPECT_EQ(layer.PickObject(5, 5, ctx), 3);
  EXPECT_EQ(layer.PickObject(50, 50, ctx), -1);
  // Priorities outside 0..8 are never picked.
  layer.Objects[3]->PickPriority = 9;
  // U2 won at this point before. With priority 9 it drops out and U1, the next candidate, is
  // found.
  EXPECT_EQ(layer.PickObject(5, 5, ctx), 2);
}

TEST_F(BoardTest, ClosedGroupsSelectAndFindAsAWhole) {
  host.texts["$PARTS"] = "Parts";
  CPartObj& a = AddObject(doc, 0, "PART", "A", 0, 0, 1, 1);
  CPartObj& b = AddObject(doc, 0, "PART", "B", 0, 0, 1, 1);
  CPartObj& c = AddObject(doc, 0, "PART", "C", 0, 0, 1, 1);
  CPartObj& other = AddObject(doc, 1, "PART", "D", 0, 0, 1, 1);
  // Folder names end in a backslash, so a tree path can append the object's name directly. C sits
  // in a subfolder of the group.
  a.FolderName = b.FolderName = "G1\\";
  c.FolderName = "G1\\sub\\";
  other.FolderName = "G1\\";
  for (CPartObj* o : {&a, &b, &c, &other}) o->isOpen = 0;
  EXPECT_EQ(a.GetTreePath(), "Parts.L1.G1\\A");

  // Selecting one member of a closed group also selects those in its subfolders, as C shows.
  a.SetSelect(1);
  EXPECT_TRUE(b.isSelect && c.isSelect);
  EXPECT_FALSE(other.isSelect);  // another layer
  doc.Layers[0]->ClearSelection();
  EXPECT_FALSE(a.isSelect || b.isSelect || c.isSelect);

  std::vector<int> found;
  // The group is named without its closing backslash, and the result holds indices into the
  // layer's Objects.
  doc.Layers[0]->FindObjectsByTreePath("Parts.L1.G1", found);
  EXPECT_EQ(found, (std::vector<int>{0, 1, 2}));
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(doc.Layers[0]->GetObjectCentreByTreePath("Parts.L1.G1", x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, 0.5);
  for (CPartObj* o : {&a, &b, &c}) o->isOpen = 1;
  // The vector still holds three indices from the call above, so an empty result also shows that
  // the call clears it first.
  doc.Layers[0]->FindObjectsByTreePath("Parts.L1.G1", found);
  EXPECT_TRUE(found.empty());
  a.SetSelect(1);
  EXPECT_FALSE(b.isSelect);  // an open group selects one object only

  doc.Layers[0]->ClearSelection();
  // A layer's path reaches its objects even though their groups are open.
  doc.Layers[0]->SelectByTreePath("Parts.L1");
  EXPECT_TRUE(a.isSelect && b.isSelect && c.isSelect);
  doc.Layers[0]->SetVisibleByTreePath("Parts.L1.G1\\B", 0);
  EXPECT_EQ(b.isDraw, 0);
  EXPECT_EQ(a.isDraw, 1);
}

// The parts of a path depend on the kind. Wiring areas put the layer before the name, while cuts
// and vias put the name first. Insulation uses its text again with the layer number, so the
// object's own name Z does not appear.
TEST_F(BoardTest, TreePathsByKind) {
  host.texts = {{"$WIRE", "Wire"}, {"$MAT0", "Cut"}, {"$INSLTNG", "Ins"}, {"$TVIA", "Via"}};
  EXPECT_EQ(AddObject(doc, 1, "HAISENBOX", "W", 0, 0, 1, 1).GetTreePath(), "Wire.L2.W");
  EXPECT_EQ(AddObject(doc, 1, "HAISENMAT0", "C", 0, 0, 1, 1).GetTreePath(), "Cut.C.L2");
  EXPECT_EQ(AddObject(doc, 1, "BEER", "V", 0, 0, 1, 1).GetTreePath(), "Via.V.L2");
  EXPECT_EQ(AddObject(doc, 1, "ZETUEN", "Z", 0, 0, 1, 1).GetTreePath(), "Ins.Ins2");
}
