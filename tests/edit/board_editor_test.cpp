#include "edit/board_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "edit/object_dialogs.h"
#include "model/document.h"
#include "model/obj_polygon.h"
#include "tests/support/commit_log.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

class FakeClipboard : public TextClipboard {
 public:
  bool HasText() override { return has; }
  std::string GetText() override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    has = true;
  }
  std::string text;
  bool has = false;
};

// The dialogs a test says exist, recording what the view asks of them.
class FakeDialogs : public ObjectDialogs {
 public:
  FakeDialogs() { SetObjectDialogs(this); }
  ~FakeDialogs() override { SetObjectDialogs(nullptr); }
  bool Available(ObjectDialog) const override { return available; }
  bool Visible(ObjectDialog which) const override { return visible && which == shown; }
  void Open(ObjectDialog which, CPartObj* object) override {
    shown = which;
    opened = object;
    ++opens;
  }
  void Follow(ObjectDialog which, CPartObj& object) override { followed = &object; }
  bool NewWiringRatioRefused() const override { return ratioRefused; }

  bool available = true;
  bool visible = false;
  ObjectDialog shown = ObjectDialog::PartSettings;
  CPartObj* opened = nullptr;
  CPartObj* followed = nullptr;
  int opens = 0;
  bool ratioRefused = false;
};

class BoardEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    AddLayerStack(doc, 4);
    doc.Settings.GridSize1 = 0.5;
    doc.Settings.Dialog_LayerDX = 100;
    doc.Settings.Dialog_LayerDY = 80;
    for (auto& layer : doc.Layers) layer->UsePartsOnly = 1;
    camera.numCX = 1000;
    camera.numCY = 800;
    camera.boardW = 100;
    camera.boardH = 80;
    camera.SetProjection();
    camera.SetStandardView();
  }

  EditPointer At(double x, double y, bool ctrl = false) const {
    const ScreenPoint s = camera.ModelToScreen(x, y, 0);
    return {s.x, s.y, ctrl};
  }
  EditCursor Move(double x, double y, bool ctrl = false) { return editor.MouseMove(camera, At(x, y, ctrl)); }
  void Press(double x, double y, bool ctrl = false) {
    Move(x, y, ctrl);
    editor.LeftDown(camera, At(x, y, ctrl), true);
  }
  void Release(double x, double y, bool ctrl = false) { editor.LeftUp(camera, At(x, y, ctrl), true); }
  void Click(double x, double y, bool ctrl = false) {
    Press(x, y, ctrl);
    Release(x, y, ctrl);
  }
  void Drag(double x0, double y0, double x1, double y1) {
    Press(x0, y0);
    Move(x1, y1);
    Release(x1, y1);
  }
  CObjLayer& Layer(int i) { return *doc.Layers[i]; }
  CPartObj& Last(int layer) { return Layer(layer).Object(Layer(layer).GetObjectCount() - 1); }

  RecordingHost host;
  Document doc;
  CommitLog log{doc};
  BoardEditState state;
  FakeClipboard clipboard;
  ViewCamera camera;
  BoardEditor editor{doc, state, clipboard};
};

}  // namespace

TEST_F(BoardEditing, RectanglesStartAndEndOnGridPoints) {
  state.OpeMode = kModeWiringRect;
  const int before = Layer(0).GetObjectCount();
  // (A pixel is about 0.12 mm here: the points lie that far from where snapping turns.)
  Press(10.42, 5.43);
  EXPECT_EQ(state.WiringRectOn, 1);
  EXPECT_DOUBLE_EQ(state.WiringRect[0], 10.5);
  EXPECT_DOUBLE_EQ(state.WiringRect[1], 5.5);
  Release(10.42, 5.43);
  EXPECT_EQ(Layer(0).GetObjectCount(), before);  // no width: nothing made
  EXPECT_EQ(state.WiringRectOn, 0);

  Drag(20.1, 15.1, 10.42, 5.43);
  ASSERT_EQ(Layer(0).GetObjectCount(), before + 1);
  const CPartObj& area = Last(0);
  EXPECT_EQ(area.TypeTag, "HAISENBOX");
  EXPECT_DOUBLE_EQ(area.PositionX, 10.5);
  EXPECT_DOUBLE_EQ(area.PositionY, 5.5);
  EXPECT_DOUBLE_EQ(area.WidthX, 9.5);
  EXPECT_DOUBLE_EQ(area.WidthY, 9.5);
  EXPECT_EQ(log.commits.back(), ChangeSet(Change::Objects));  // the new object is an edit of its own

  state.OpeMode = kModeCutoutRect;
  Drag(40.1, 40.1, 50.2, 45.4);
  const CPartObj& cutout = Last(0);
  EXPECT_EQ(cutout.TypeTag, "HAISENMAT0");
  EXPECT_DOUBLE_EQ(cutout.WidthX, 10);
  EXPECT_DOUBLE_EQ(cutout.WidthY, 5.5);
}

// A rectangle dragged along a line makes nothing, but its rubber band must leave the
// screen: the release redraws the view.
TEST_F(BoardEditing, ARectangleWithoutHeightMakesNothingAndTakesItsBandAway) {
  for (const int mode : {kModeWiringRect, kModeCutoutRect}) {
    SCOPED_TRACE(mode);
    state.OpeMode = mode;
    const int before = Layer(0).GetObjectCount();
    Press(40.1, 40.1);
    Move(60.2, 40.1);
    EXPECT_EQ(state.WiringRectOn + state.CutoutRectOn, 1);
    log.commits.clear();
    Release(60.2, 40.1);
    EXPECT_EQ(Layer(0).GetObjectCount(), before);
    EXPECT_EQ(state.WiringRectOn + state.CutoutRectOn, 0);
    ASSERT_FALSE(log.commits.empty());
    EXPECT_EQ(log.commits.back(), ChangeSet(Change::Display));  // a plain redraw: no edit to keep
  }
}

// While the wiring dialog refuses its ratio, a rectangle or polygon drawn in the view
// makes no area (it would take the last ratio that was accepted, not the one shown).
TEST_F(BoardEditing, NoWiringAreaIsDrawnWhileItsRatioIsRefused) {
  FakeDialogs dialogs;
  const int before = Layer(0).GetObjectCount();
  const auto drawBoth = [&] {
    state.OpeMode = kModeWiringRect;
    Drag(10.1, 10.1, 20.1, 20.1);
    state.OpeMode = kModeWiringPolygon;
    for (const auto& [x, y] : {std::pair{40.0, 40.0}, {60.0, 40.0}, {60.0, 60.0}, {40.0, 40.0}}) Click(x, y);
  };
  dialogs.ratioRefused = true;
  drawBoth();
  EXPECT_EQ(Layer(0).GetObjectCount(), before);
  EXPECT_TRUE(state.PolX.empty());
  ASSERT_FALSE(log.commits.empty());
  EXPECT_EQ(log.commits.back(), ChangeSet(Change::Display));  // the band and the polygon leave the screen

  dialogs.ratioRefused = false;
  drawBoth();
  EXPECT_EQ(Layer(0).GetObjectCount(), before + 2);
}

TEST_F(BoardEditing, ASelectionIsDraggedTogetherBySnappedSteps) {
  CPartObj& a = AddObject(doc, 0, "PART", "A", 10, 10, 5, 5);
  CPartObj& b = AddObject(doc, 0, "PART", "B", 30, 10, 5, 5);
  CPartObj& c = AddObject(doc, 0, "PART", "C", 60, 10, 5, 5);
  a.isSelect = b.isSelect = 1;
  EXPECT_EQ(Move(12.5, 12.5), EditCursor::Move);
  Press(12.5, 12.5);
  Move(20.45, 12.6);
  Release(20.45, 12.6);
  EXPECT_DOUBLE_EQ(a.PositionX, 18);
  EXPECT_DOUBLE_EQ(b.PositionX, 38);
  EXPECT_DOUBLE_EQ(a.PositionY, 10);
  EXPECT_EQ(log.commits.back(), ChangeSet(Change::ObjectValues));

  // A press on an object that is not selected selects it alone.
  Click(62, 12);
  EXPECT_EQ(c.isSelect, 1);
  EXPECT_EQ(a.isSelect + b.isSelect, 0);
  // A press on free space clears the selection.
  Click(80, 70);
  EXPECT_EQ(c.isSelect, 0);
}

// Motion that came while a calculation held the program may never arrive as a step of
// its own: the part lands where the button is released. A step that stays on its grid
// point and a click that only selects change nothing that is calculated.
TEST_F(BoardEditing, ADragEndsWhereItIsReleasedAndIdleStepsChangeNothing) {
  CPartObj& a = AddObject(doc, 0, "PART", "A", 10, 10, 5, 5);
  const auto changes = [this] {
    return std::count_if(log.commits.begin(), log.commits.end(),
                         [](ChangeSet commit) { return commit.Any(kModelChanges); });
  };
  Press(12.5, 12.5);
  Move(12.6, 12.55);
  EXPECT_EQ(changes(), 0);
  EXPECT_EQ(a.isSelect, 1);
  Release(32.5, 22.5);
  EXPECT_DOUBLE_EQ(a.PositionX, 30);
  EXPECT_DOUBLE_EQ(a.PositionY, 20);
  EXPECT_EQ(changes(), 1);

  log.commits.clear();
  Click(32.5, 22.5);
  Click(80, 70);  // free space: the selection goes
  EXPECT_EQ(a.isSelect, 0);
  EXPECT_EQ(changes(), 0);
  EXPECT_EQ(log.commits.back(), ChangeSet(Change::Selection));  // the undo check
}

// What the calculation waits for: the drag is under way from the press to the release,
// and the commit of the release is heard with the drag over; a press the view lost
// (another window took the mouse) ends it too.
TEST_F(BoardEditing, TheDragIsUnderWayFromPressToRelease) {
  AddObject(doc, 0, "PART", "A", 10, 10, 5, 5);
  std::vector<bool> heard;
  const ChangeSubscription listening =
      doc.Changes.Listen("drag check", kModelChanges, ListenerStage::Model,
                         [&](const ModelCommit&) { heard.push_back(editor.DragUnderWay()); });
  EXPECT_FALSE(editor.DragUnderWay());
  Press(12.5, 12.5);
  EXPECT_TRUE(editor.DragUnderWay());
  Move(22.5, 12.5);
  EXPECT_TRUE(editor.DragUnderWay());
  Release(32.5, 22.5);
  EXPECT_FALSE(editor.DragUnderWay());
  ASSERT_FALSE(heard.empty());
  EXPECT_FALSE(heard.back());  // the release's commit

  Press(32.5, 22.5);
  editor.PressLost();
  EXPECT_FALSE(editor.DragUnderWay());
}

TEST_F(BoardEditing, CtrlClickTogglesWithinThreePixels) {
  CPartObj& a = AddObject(doc, 0, "PART", "A", 10, 10, 10, 10);
  CPartObj& b = AddObject(doc, 0, "PART", "B", 30, 10, 10, 10);
  a.isSelect = 1;
  EditPointer p = At(35, 15, true);
  editor.MouseMove(camera, p);
  editor.LeftDown(camera, p, true);
  EXPECT_EQ(b.isSelect, 0);  // Ctrl keeps the press from selecting
  p.x += 3;
  editor.LeftUp(camera, p, true);
  EXPECT_EQ(b.isSelect, 1);
  EXPECT_EQ(a.isSelect, 1);

  p = At(35, 15, true);
  editor.MouseMove(camera, p);
  editor.LeftDown(camera, p, true);
  p.y += 4;
  editor.LeftUp(camera, p, true);
  EXPECT_EQ(b.isSelect, 1);  // moved 4 pixels: not a click
}

TEST_F(BoardEditing, TheLeftEdgeStopsWhereTheObjectWouldBeTooNarrow) {
  state.GridPitch = 10;  // grip 1 mm; least size max(0.45, 1) = 1 mm
  CPartObj& part = AddObject(doc, 0, "PART", "A", 10, 10, 10, 10);
  Press(10.2, 15);
  EXPECT_EQ(state.HandleCode, 2);
  Move(5.2, 15);
  EXPECT_DOUBLE_EQ(part.PositionX, 5);
  EXPECT_DOUBLE_EQ(part.WidthX, 15);
  Move(19.6, 15);  // 0.4 mm left: refused, the box stays
  EXPECT_DOUBLE_EQ(part.PositionX, 5);
  EXPECT_DOUBLE_EQ(part.WidthX, 15);
  Move(18.8, 15);
  EXPECT_DOUBLE_EQ(part.PositionX, 19);
  EXPECT_DOUBLE_EQ(part.WidthX, 1);
  Release(18.8, 15);
  EXPECT_DOUBLE_EQ(part.PositionY, 10);
  EXPECT_DOUBLE_EQ(part.WidthY, 10);
}

TEST_F(BoardEditing, PolygonsEndOnTheirFirstOrLastPointARightClickOrADoubleClick) {
  state.OpeMode = kModeWiringPolygon;
  const auto points = [&](const std::vector<std::pair<double, double>>& clicks) {
    for (const auto& [x, y] : clicks) Click(x, y);
  };
  struct Case {
    const char* ending;
    std::function<void()> end;
    std::size_t vertices;  // 0: no polygon
  };
  const Case cases[] = {
      {"first point", [&] { Click(10, 10); }, 3},
      {"last point", [&] { Click(20, 20); }, 3},
      {"right click", [&] { editor.RightDown(camera, At(40, 40)); }, 4},  // the moving point stays
      {"double click",
       [&] {
         Press(30, 5);
         Release(30, 5);
         editor.LeftDoubleClick(camera, At(30, 5));
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    const int before = Layer(0).GetObjectCount();
    points({{10, 10}, {20, 10}, {20, 20}});
    Move(40, 40);
    c.end();
    EXPECT_EQ(state.numPolMode, 0);
    ASSERT_EQ(Layer(0).GetObjectCount(), before + 1);
    const auto& pol = static_cast<const CPartObj_Pol&>(Last(0));
    EXPECT_EQ(pol.Loops.x[0].size(), c.vertices);
    EXPECT_EQ(state.OpeMode, kModeWiringPolygon);  // the mode stays for the next one
  }

  // Two fixed points: a right click drops them, a click on the last point makes nothing.
  const int before = Layer(0).GetObjectCount();
  points({{60, 10}, {70, 10}});
  editor.RightDown(camera, At(75, 10));
  EXPECT_EQ(state.numPolMode, 0);
  points({{60, 10}, {70, 10}, {70, 10}});
  EXPECT_EQ(state.numPolMode, 0);
  EXPECT_EQ(Layer(0).GetObjectCount(), before);
}

TEST_F(BoardEditing, APolygonFlagReadFromAProjectStartsANewPolygon) {
  state.OpeMode = kModeBoardPolygon;
  state.numPolMode = 1;  // as a project saved mid-polygon brings it back: no points
  Click(10, 10);
  EXPECT_EQ(state.numPolMode, 1);
  EXPECT_EQ(state.PolX.size(), 2u);
  Click(50, 10);
  Click(50, 40);
  Click(10, 10);  // the first point: the board outline is made, the mode returns
  EXPECT_EQ(Last(0).TypeTag, "MAT0POL");
  EXPECT_EQ(state.OpeMode, kModeSelect);
}

TEST_F(BoardEditing, ObjectsOfOtherLayersArePickedOnlyWhereTheyReach) {
  CPartObj& via = AddObject(doc, 2, "BEER", "V", 10, 10, 10, 10);
  via.LayerPosS = 2;
  via.LayerPosE = 3;
  doc.Layers[2]->UseHaisenOnly = 1;
  Move(15, 15);
  EXPECT_EQ(state.PickObj, -1);
  Move(15, 15, true);  // Ctrl picks anything
  EXPECT_EQ(state.PickLayer, 2);
  via.isSelect = 1;
  Move(15, 15);
  EXPECT_EQ(state.PickLayer, 2);
  via.isSelect = 0;
  doc.Settings.CurLayer = 2;
  Move(15, 15);
  EXPECT_EQ(state.PickLayer, 2);
}

TEST_F(BoardEditing, KeysDeleteTurnCopyAndPaste) {
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 0, 0, 10, 4);
  part.isSelect = 1;
  editor.KeyUp(kKeyR, camera, At(0, 0));
  EXPECT_DOUBLE_EQ(part.PositionX, 3);
  EXPECT_DOUBLE_EQ(part.PositionY, -3);

  // Ctrl is taken from the last key press: C released after Ctrl still copies.
  editor.KeyDown(true);
  editor.KeyUp(kKeyC, camera, At(0, 0));
  EXPECT_NE(clipboard.text.find("[PART]\r\n"), std::string::npos);
  EXPECT_EQ(host.logLines.back(), "COPY");
  part.isSelect = 0;
  editor.KeyUp(kKeyV, camera, At(50.2, 40.1));
  const CPartObj& pasted = Last(0);
  EXPECT_EQ(pasted.LongName, "U1[1]");
  EXPECT_NEAR(pasted.PositionX + pasted.WidthX / 2, 50.2, 0.1);

  Layer(0).Object(0).isSelect = 1;  // the base wiring area
  const int count = Layer(0).GetObjectCount();
  editor.KeyUp(kKeyDelete, camera, At(0, 0));
  EXPECT_EQ(Layer(0).GetObjectCount(), count - 1);
  EXPECT_EQ(editor.TakeMessages().Texts(), std::vector<std::string>{"$ERRDELLAYER"});
  EXPECT_TRUE(editor.TakeMessages().empty()) << "taken once";
  EXPECT_EQ(host.logLines[host.logLines.size() - 1], "key=.");
  EXPECT_EQ(log.commits.back(), Change::Objects | Change::Selection);
  // A control key is traced by its code; keys are traced in the run log only.
  editor.KeyUp(17, camera, At(0, 0));
  EXPECT_EQ(host.logLines.back(), "key=#17");
  for (const std::string& line : host.paneLines) EXPECT_EQ(line.find("key="), std::string::npos) << line;
}

TEST_F(BoardEditing, PasteWithoutLayersDoesNothing) {
  Document empty;
  BoardEditState emptyState;
  BoardEditor onEmpty(empty, emptyState, clipboard);
  clipboard.SetText("\r\n[PART]\r\n        LongName             =  U9 \r\n");
  onEmpty.KeyDown(true);
  onEmpty.KeyUp(kKeyV, camera, At(10, 10));
  std::vector<MenuEntry> entries;
  EXPECT_FALSE(onEmpty.RequestContextMenu(camera, 10, 10, {10, 10}, entries));
  EXPECT_TRUE(onEmpty.TakeMessages().empty());
}

TEST_F(BoardEditing, TheMenuOpensOnAClickNotOnAZoomAndSelectsItsObject) {
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 10, 10, 10, 10);
  const EditPointer p = At(15, 15);
  std::vector<MenuEntry> entries;
  EXPECT_FALSE(editor.RequestContextMenu(camera, p.x + 4, p.y, {p.x, p.y}, entries));
  state.OpeMode = kModeWiringPolygon;
  EXPECT_FALSE(editor.RequestContextMenu(camera, p.x, p.y, {p.x, p.y}, entries));
  state.OpeMode = kModeSelect;
  ASSERT_TRUE(editor.RequestContextMenu(camera, p.x + 3, p.y - 3, {p.x, p.y}, entries));
  EXPECT_EQ(part.isSelect, 1);
  EXPECT_EQ(state.MenuObj, Layer(0).GetObjectCount() - 1);
  EXPECT_EQ(state.MenuCommandDone, 1);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().text, "$PROPTHISPARTS");
  // A left press while the menu was open only closes it.
  Click(80, 70);
  EXPECT_EQ(part.isSelect, 1);
  EXPECT_EQ(state.MenuCommandDone, 0);
}

TEST_F(BoardEditing, MenuCommandsMoveAddAndOpenDialogs) {
  FakeDialogs dialogs;
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 10, 10, 10, 10);
  std::vector<MenuEntry> entries;
  const EditPointer p = At(15, 15);
  ASSERT_TRUE(editor.RequestContextMenu(camera, p.x, p.y, {p.x, p.y}, entries));
  editor.RunMenuCommand(kMenuPartSetting, camera, p);
  EXPECT_EQ(dialogs.opened, &part);
  EXPECT_EQ(dialogs.shown, ObjectDialog::PartSettings);

  editor.RunMenuCommand(kMenuMoveToLayer + 3, camera, p);
  EXPECT_EQ(part.OwnerLayer, doc.Layers[3].get());

  // Free space: a new part with its corner on the grid point of the menu.
  Layer(0).UsePartsOnly = 1;
  const EditPointer free = At(40.2, 30.3);
  ASSERT_TRUE(editor.RequestContextMenu(camera, free.x, free.y, {free.x, free.y}, entries));
  EXPECT_EQ(entries.front().id, kMenuAddPartHere);
  editor.RunMenuCommand(kMenuAddPartHere, camera, free);
  const CPartObj& added = Last(0);
  EXPECT_EQ(added.TypeTag, "PART");
  EXPECT_DOUBLE_EQ(added.PositionX, 40);
  EXPECT_DOUBLE_EQ(added.PositionY, 30.5);
  EXPECT_EQ(added.isSelect, 1);
  EXPECT_EQ(dialogs.opened, &added);
  EXPECT_EQ(state.MenuCommandDone, 0);
}

TEST_F(BoardEditing, MoveByMouseSelectsTheObjectAndSwitchesTheLayerToItsSide) {
  Layer(0).UsePartsOnly = 0;
  Layer(0).UseHaisenOnly = 1;
  CPartObj& part = AddObject(doc, 0, "PART", "U1", 10, 10, 10, 10);
  const int index = Layer(0).GetObjectCount() - 1;
  // A part on the wiring side is found only by the context search.
  const std::vector<MenuEntry> entries = editor.BuildContextMenu(0, 0, index);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().id, kMenuMovePartByMouse);
  editor.RunMenuCommand(kMenuMovePartByMouse, camera, At(15, 15));
  EXPECT_EQ(part.isSelect, 1);
  EXPECT_EQ(Layer(0).UsePartsOnly, 1);
  EXPECT_EQ(Layer(0).UseHaisenOnly, 0);
  EXPECT_EQ(log.Count(Change::ActiveLayer), 1);  // the layer controls show the side
  // Now the left button drags it.
  Drag(15, 15, 25, 15);
  EXPECT_DOUBLE_EQ(part.PositionX, 20);
}

// In result mode with the copper side of the layer active a press on a part picks
// nothing; the user is told why and what to do, once per press.
TEST_F(BoardEditing, APressOnAPartHeldBackByTheCopperSideInResultModeSaysWhy) {
  AddObject(doc, 0, "PART", "U1", 20, 20, 10, 10, 0, 1);
  Layer(0).UsePartsOnly = 0;
  Layer(0).UseHaisenOnly = 1;
  Click(25, 25);  // setting mode: as before, nothing said
  EXPECT_TRUE(editor.TakeMessages().empty());
  doc.Settings.DrawResult = 1;
  Click(25, 25);
  EXPECT_EQ(editor.TakeMessages().Texts(), (std::vector<std::string>{"$PARTSIDEHINT", "$PARTSIDEHINT2"}));
  Click(60, 60);  // nothing there
  EXPECT_TRUE(editor.TakeMessages().empty());
  Layer(0).UsePartsOnly = 1;  // the parts side active: the part is picked
  Layer(0).UseHaisenOnly = 0;
  Click(25, 25);
  EXPECT_TRUE(editor.TakeMessages().empty());
  EXPECT_EQ(Last(0).isSelect, 1);
}
