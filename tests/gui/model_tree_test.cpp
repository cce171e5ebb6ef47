// The model tree pane of a running main frame, driven by the display's mouse pointer
// (these tests run alone): display switches, selection in both directions, states
// kept through edits, the menu of a selected row, float and dock, and a board of
// 10,000 objects.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "gui/app/button_bar.h"
#include "gui/widgets/color_check_tree.h"
#include "shell/button_bar_logic.h"
#include "gui/app/main_frame.h"
#include "gui/app/model_tree_pane.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "tests/gui/main_frame_fixture.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"

namespace {

struct Rgb {
  int r, g, b;
};

class ModelTreeOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    pane_ = frame_->modelTree();
    ASSERT_NE(pane_, nullptr);
    tree_ = pane_->TreeCtrl;
  }

  const TreeRow& Row(const std::string& key) {
    const TreeRow* row = tree_->core()->RowOf(key);
    if (!row) throw std::runtime_error("no painted row " + key);
    return *row;
  }

  // A click of the pointer at a point of the tree's rows.
  void ClickAt(wxPoint client, bool ctrl = false) { MainFrameTest::ClickAt(tree_->core(), client, ctrl); }
  static wxPoint Centre(const TreeRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void ClickLabel(const std::string& key, bool ctrl = false) {
    const TreeRect label = Row(key).label;
    ClickAt({label.left + 10, (label.top + label.bottom) / 2}, ctrl);
  }
  void ClickCheckBox(const std::string& key) {
    for (const TreeRow::Cell& cell : Row(key).cells) {
      if (cell.column == 1) return ClickAt(Centre(cell.rect));
    }
    FAIL() << "no check box on " << key;
  }

  // The colour of the tree's back buffer (what its window shows) at a point.
  Rgb TreePixel(wxPoint p) {
    const wxImage image = tree_->core()->backBuffer().ConvertToImage();
    return {image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)};
  }

  CPartObj& Named(const std::string& name) {
    for (const auto& layer : frame_->doc.Layers) {
      for (const auto& object : layer->Objects) {
        if (object->LongName == name) return *object;
      }
    }
    throw std::runtime_error("no object " + name);
  }

  CWndTree* pane_ = nullptr;
  CWndColorCheckTree* tree_ = nullptr;
};

// The same pane without the pointer: these run beside other tests.
using ModelTreeInFrame = ModelTreeOnScreen;

}  // namespace

TEST_F(ModelTreeOnScreen, UncheckingALayersWiringFolderHidesItsWiringInTheView) {
  LoadExample("four_layer");
  // The base wiring of L1 (40 % copper) fills the board in its colour.
  const wxColour wiring(102, 178, 0);
  ASSERT_GT(ViewPixelsNear(wiring), 10000);
  ClickCheckBox("Wiring.L1");
  const CObjLayer& l1 = *frame_->doc.Layers[0];
  EXPECT_EQ(l1.isDrawOthers, 0);
  EXPECT_EQ(l1.Object(0).isDraw, 0);
  EXPECT_EQ(frame_->doc.Layers[1]->isDrawOthers, 1);
  EXPECT_EQ(ViewPixelsNear(wiring), 0);
  // The row shows an empty box and stays so through the next rebuild.
  EXPECT_EQ(tree_->tree().root()->FindByText("Wiring.L1")->Checks[1], 0);
  frame_->modelTree()->RebuildModelTree();
  Settle();
  EXPECT_EQ(tree_->tree().root()->FindByText("Wiring.L1")->Checks[1], 0);
  ClickCheckBox("Wiring.L1");
  EXPECT_EQ(l1.isDrawOthers, 1);
  EXPECT_GT(ViewPixelsNear(wiring), 10000);
}

TEST_F(ModelTreeOnScreen, SelectionGoesFromTreeToViewAndBack) {
  LoadExample("four_layer");
  const wxColour selection(0, 128, 255);
  EXPECT_EQ(ViewPixelsNear(selection, 30), 0);
  ClickLabel("Part.L1.REG");
  EXPECT_EQ(Named("REG").isSelect, 1);
  EXPECT_EQ(Named("CPU").isSelect, 0);
  // The view outlines the selected part.
  EXPECT_GT(ViewPixelsNear(selection, 30), 40);
  // The row is painted in the selection colour.
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const auto rowColour = [&](const std::string& key) {
    const TreeRow& row = Row(key);
    return TreePixel({row.label.right - 5, row.label.top + 2});
  };
  EXPECT_EQ(rowColour("Part.L1.REG").b, highlight.Blue());
  EXPECT_EQ(rowColour("Part.L1.CPU").b, 255);  // white
  // Ctrl adds a row.
  ClickLabel("Part.L1.R1", true);
  EXPECT_EQ(Named("REG").isSelect, 1);
  EXPECT_EQ(Named("R1").isSelect, 1);

  // The view selects an object the way its picking does: the model, then the tree.
  for (const auto& layer : frame_->doc.Layers) layer->ClearSelection();
  Named("CPU").SetSelect(1);
  frame_->modelTree()->RebuildModelTree();
  Settle();
  CCOLORMTREEDATA& root = *tree_->tree().root();
  EXPECT_EQ(root.FindByText("Part.L1.CPU")->Selected, 1);
  EXPECT_EQ(root.FindByText("Part.L1.REG")->Selected, 0);
  EXPECT_EQ(rowColour("Part.L1.CPU").b, highlight.Blue());
  EXPECT_EQ(rowColour("Part.L1.REG").b, 255);
}

TEST_F(ModelTreeOnScreen, ExpansionAndSelectionSurviveAnEdit) {
  LoadExample("four_layer");
  // Group two parts, as the grouping command does, and collapse the group folder.
  Named("REG").FolderName = Named("R1").FolderName = "Group1\\";
  frame_->modelTree()->RebuildModelTree();
  Settle();
  ClickAt(Centre(Row("Part.L1.Group1").box));
  EXPECT_EQ(Named("REG").isOpen, 0);
  ClickLabel("Part.L1.CPU");
  const std::vector<unsigned> expanded = tree_->tree().GetExpanded();
  const std::vector<unsigned> selected = tree_->tree().GetSelected();

  // An edit: the part moves, the view registers the change, the tree is rebuilt.
  Named("C1").PositionX += 5;
  frame_->doc.Changes.Commit(Change::ObjectValues);
  frame_->modelTree()->RebuildModelTree();
  Settle();
  EXPECT_EQ(tree_->tree().GetExpanded(), expanded);
  EXPECT_EQ(tree_->tree().GetSelected(), selected);
  EXPECT_EQ(tree_->core()->RowOf("Part.L1.Group1\\REG"), nullptr);  // still collapsed
  EXPECT_EQ(Named("CPU").isSelect, 1);
}

TEST_F(ModelTreeOnScreen, AMenuOfASelectedRowClosedWithoutAChoiceLeavesNoUndoStep) {
  std::vector<int> menuFor;
  ViewEditing::SetMenuPresenter([&](CWndGL& view, const std::vector<MenuEntry>&, wxPoint) {
    menuFor.push_back(view.editState().PickObj);
    return static_cast<int>(wxID_NONE);  // closed without a choice
  });
  LoadExample("four_layer");
  Document& doc = frame_->doc;
  doc.Changes.Commit(Change::ObjectValues);  // the state as loaded is the first undo step
  ClickLabel("Part.L1.CPU");
  ASSERT_EQ(Named("CPU").isSelect, 1);
  const int steps = doc.Undo.Counter();
  const bool undoBefore = frame_->buttonBar()->textButton(kCmdUndo)->IsEnabled();
  const std::string before = ProjectText(doc);
  wxUIActionSimulator sim;
  const TreeRect label = Row("Part.L1.CPU").label;
  sim.MouseMove(tree_->core()->ClientToScreen(wxPoint(label.left + 10, (label.top + label.bottom) / 2)));
  Settle();
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  Settle(60);
  ViewEditing::SetMenuPresenter(nullptr);
  ASSERT_EQ(menuFor.size(), 1u);
  ASSERT_GE(menuFor[0], 0);
  EXPECT_EQ(&doc.Layers[0]->Object(menuFor[0]), &Named("CPU"));
  EXPECT_EQ(doc.Undo.Counter(), steps);
  EXPECT_EQ(frame_->buttonBar()->textButton(kCmdUndo)->IsEnabled(), undoBefore);
  EXPECT_EQ(ProjectText(doc), before);
}

TEST_F(ModelTreeOnScreen, SizeGripFloatsTheTreeAndADoubleClickDocksIt) {
  LoadExample("one_part");
  const wxRect docked = tree_->GetScreenRect();
  wxUIActionSimulator sim;
  sim.MouseMove(docked.GetRight() - 3, docked.GetBottom() - 3);
  Settle();
  sim.MouseDown();
  Settle();
  sim.MouseMove(docked.GetRight() + 97, docked.GetBottom() + 57);
  Settle(60);
  sim.MouseUp();
  Settle(60);
  ASSERT_TRUE(tree_->IsFloating());
  EXPECT_FALSE(tree_->IsShown());
  const wxRect floating = tree_->popup()->GetScreenRect();
  EXPECT_NEAR(floating.x, docked.x, 2);
  EXPECT_NEAR(floating.width, docked.width + 100, 4);
  EXPECT_NEAR(floating.height, docked.height + 60, 4);
  EXPECT_EQ(tree_->core()->GetParent(), tree_->popup());

  // Two clicks on white space below the rows.
  const wxSize rows = tree_->core()->GetClientSize();
  const wxPoint white = tree_->core()->ClientToScreen(wxPoint(rows.x / 2, rows.y - 5));
  sim.MouseMove(white);
  Settle();
  sim.MouseClick();
  wxMilliSleep(50);
  sim.MouseClick();
  Settle(60);
  EXPECT_FALSE(tree_->IsFloating());
  EXPECT_TRUE(tree_->IsShown());
  EXPECT_EQ(tree_->core()->GetParent(), tree_);
}

TEST_F(ModelTreeOnScreen, CollapsingBackToAShortTreeResetsTheScroll) {
  LoadExample("four_layer");
  // A tall pane, so that one collapse makes the rows fit.
  frame_->TreeHeightRatio = 0.9;
  frame_->LayoutPanes();
  Settle(60);
  CWndColorCheckTree_core& core = *tree_->core();
  ASSERT_GT(tree_->tree().root()->Height, core.GetClientSize().y);
  // A bar whose thumb covers its range is hidden.
  const auto barShown = [&] { return core.GetScrollRange(wxVERTICAL) > core.GetScrollThumb(wxVERTICAL); };
  EXPECT_TRUE(barShown());
  core.ScrollY = 40;
  tree_->Redraw();
  ClickAt(Centre(Row("Wiring").box));           // eight rows go
  ClickAt(Centre(Row("Insulatinglayer").box));  // three more
  ASSERT_LT(tree_->tree().root()->Height, core.GetClientSize().y);
  EXPECT_EQ(core.ScrollY, 0);
  EXPECT_FALSE(barShown());
}

TEST_F(ModelTreeInFrame, TenThousandObjectsBuildAndPaint) {
  LoadExample("one_part");
  Document& doc = frame_->doc;
  GetModelState().BulkCreation = true;
  for (int i = 0; i < 10000; ++i) {
    auto part = MakeBoardObject(tags::kPart);
    part->SetNames("P" + std::to_string(i), "P");
    part->WidthX = part->WidthY = part->WidthZ = 1;
    doc.Layers[0]->AttachObject(std::move(part));
  }
  GetModelState().BulkCreation = false;
  frame_->modelTree()->RebuildModelTree();
  Settle();
  EXPECT_GT(tree_->tree().root()->CountNodes(), 10000);
  EXPECT_NE(tree_->core()->RowOf("Part.L1.P0"), nullptr);
  // Scrolled to the end, the last rows are painted.
  tree_->core()->ScrollY = tree_->tree().root()->Height;
  tree_->Redraw();
  EXPECT_NE(tree_->core()->RowOf("Photo.L1"), nullptr);
}

TEST_F(ModelTreeInFrame, IconsAndRowsGrowWithTheDisplayFactor) {
  const wxBitmap icon = LoadTreeIcon(3031, 1.5);
  EXPECT_EQ(icon.GetWidth(), 24);
  EXPECT_EQ(icon.GetHeight(), 24);
  EXPECT_EQ(LoadTreeIcon(3009, 1.5).GetWidth(), 13);  // the 9 x 9 open box
  EXPECT_FALSE(LoadTreeIcon(9999, 1.0).IsOk());
  auto* big = new CWndColorCheckTree(pane_, 1.5, app_.state().Fonts);
  big->SetSize(0, 0, 200, 200);
  EXPECT_EQ(big->core()->RowHeight, 30);
  EXPECT_EQ(big->core()->Indent, 30);
  ColorTreeItems items;
  items.Add("a.b", 1, "PCB_PARTS", 3, 0);
  big->SetItems(items, true);
  EXPECT_EQ(big->core()->RowOf("a.b")->background.top, 30);
  big->Destroy();
}
