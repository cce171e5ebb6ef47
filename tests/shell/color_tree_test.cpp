#include "shell/color_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The tree as text: "ROOT(A(A.B) A)", each node by its key, children in brackets.
std::string Shape(const CCOLORMTREEDATA& node) {
  std::string out = node.Key;
  if (node.Children.empty()) return out;
  out += "(";
  for (std::size_t i = 0; i < node.Children.size(); ++i) {
    if (i > 0) out += " ";
    out += Shape(*node.Children[i]);
  }
  return out + ")";
}

ColorTreeItems Items(const std::vector<std::string>& paths, unsigned checks = 3) {
  ColorTreeItems items;
  for (std::size_t i = 0; i < paths.size(); ++i) items.Add(paths[i], static_cast<int>(i + 1), "PCB_PARTS", checks, 0);
  return items;
}

ColorCheckTree Built(const std::vector<std::string>& paths, int mode = 5, int kind = 0, unsigned checks = 3) {
  ColorCheckTree tree;
  tree.SplitMode = mode;
  tree.SeparatorKind = kind;
  tree.SetItems(Items(paths, checks), true);
  return tree;
}

std::string Bits(const std::vector<unsigned>& states) {
  std::string out;
  for (unsigned s : states) out += std::to_string(s);
  return out;
}

TreeViewport View(int width = 300, int height = 400) {
  TreeViewport v;
  v.width = width;
  v.height = height;
  return v;
}

const TreeRow* RowOf(const TreePicture& picture, const std::string& key) {
  for (const TreeRow& row : picture.rows) {
    if (row.node->Key == key) return &row;
  }
  return nullptr;
}

}  // namespace

TEST(ColorTree, PathsAreCutByEverySplitModeAndSeparatorKind) {
  const struct {
    int mode, kind;
    std::vector<std::string> paths;
    const char* shape;
  } cases[] = {
      {0, 0, {"a.b.c"}, "ROOT(a.b.c)"},
      {1, 0, {"a.b.c"}, "ROOT(a(a.b(a.b.c)))"},
      {1, 1, {"a_b.c"}, "ROOT(a(a_b.c))"},
      {1, 2, {"a-b_c"}, "ROOT(a(a-b_c))"},
      {1, 3, {"a.b_c-d"}, "ROOT(a(a.b(a.b_c-d)))"},
      {1, 4, {"a.b_c-d"}, "ROOT(a(a.b_c(a.b_c-d)))"},
      {1, 5, {"lib\\a\\b"}, "ROOT(lib(lib\\a(lib\\a\\b)))"},
      // Between two digits a separator does not cut; a missing neighbour is no digit.
      {2, 0, {"V1.5.x", "7.", ".7"}, "ROOT(V1.5(V1.5.x) 7(7.) (.7))"},
      {3, 0, {"a.b.c"}, "ROOT(a(a.b.c))"},
      {4, 0, {"a.b.c.d"}, "ROOT(a(a.b(a.b.c.d)))"},
      // The model tree's rule: two "." levels, then only "\" cuts.
      {5, 0, {"Part.L1.grp\\R1.x"}, "ROOT(Part(Part.L1(Part.L1.grp(Part.L1.grp\\R1.x))))"},
      {5,
       0,
       {"Thermal via.Through_Hole.1.L2"},
       "ROOT(Thermal via(Thermal via.Through_Hole(Thermal via.Through_Hole.1.L2)))"},
  };
  for (const auto& c : cases) {
    const ColorCheckTree tree = Built(c.paths, c.mode, c.kind);
    EXPECT_EQ(Shape(*tree.root()), c.shape) << "mode " << c.mode << " kind " << c.kind;
  }
}

TEST(ColorTree, FolderLevelsAndRepeatedKeys) {
  // No items: only the root.
  const ColorCheckTree empty = Built({});
  EXPECT_EQ(Shape(*empty.root()), "ROOT");
  EXPECT_EQ(empty.HasFolders, 0);
  EXPECT_TRUE(LayoutColorTree(empty, View()).rows.empty());

  // A.B then A: the folder A made by the tree and a second node A beside it.
  ColorCheckTree tree = Built({"A.B", "A"}, 1, 0);
  EXPECT_EQ(Shape(*tree.root()), "ROOT(A(A.B) A)");
  const CCOLORMTREEDATA& folder = *tree.root()->Children[0];
  EXPECT_EQ(folder.IconOpen, "Part");
  EXPECT_EQ(folder.Texts[0], "???");
  EXPECT_EQ(folder.Id, kTreeGeneratedIdBase);
  EXPECT_EQ(folder.Expanded, 1);
  EXPECT_EQ(tree.root()->Children[1]->Texts[0], "");
  EXPECT_EQ(tree.HasFolders, 1);

  // A then A.B: the item A is B's parent.
  EXPECT_EQ(Shape(*Built({"A", "A.B"}, 1, 0).root()), "ROOT(A(A.B))");
  // A path ending in a separator gives a row with an empty label.
  tree = Built({"A."}, 1, 0);
  EXPECT_EQ(Shape(*tree.root()), "ROOT(A(A.))");
  EXPECT_EQ(tree.root()->Children[0]->Children[0]->Label, "");
  // Items without an id take the next generated one, after the folders'.
  ColorTreeItems items = Items({"x.y"});
  items.ids[0] = -1;
  tree.SplitMode = 1;
  tree.SetItems(items, false);
  EXPECT_EQ(tree.root()->Children[0]->Id, kTreeGeneratedIdBase);
  EXPECT_EQ(tree.root()->Children[0]->Expanded, 0);
  EXPECT_EQ(tree.root()->Children[0]->Children[0]->Id, kTreeGeneratedIdBase - 1);
}

TEST(ColorTree, LookupUnderAFolderOfManyChildrenFindsTheSameNodes) {
  // "Part.L1" holds many objects; "Part.L10" starts with its key but is not below it.
  std::vector<std::string> paths = {"Part.L1", "Part.L10"};
  for (int i = 0; i < 100; ++i) paths.push_back("Part.L1." + std::to_string(i));
  paths.push_back("Part.L10.x");
  paths.push_back("Part.L1.g\\a");
  paths.push_back("Part.L1.g\\b");
  const ColorCheckTree tree = Built(paths);
  const CCOLORMTREEDATA& part = *tree.root()->Children[0];
  ASSERT_EQ(part.Key, "Part");
  ASSERT_EQ(part.Children.size(), 2u);
  EXPECT_EQ(part.Children[0]->Children.size(), 101u);  // 100 objects and the group g
  EXPECT_EQ(Shape(*part.Children[0]->Children.back()), "Part.L1.g(Part.L1.g\\a Part.L1.g\\b)");
  EXPECT_EQ(Shape(*part.Children[1]), "Part.L10(Part.L10.x)");
}

TEST(ColorTree, FolderChecksFollowTheirChildren) {
  ColorTreeItems items;
  items.Add("a.x", 1, "i", 3, 0);
  items.Add("a.y", 2, "i", 1, 0);  // column 1 off
  items.Add("b.x", 3, "i", 1, 0);
  items.Add("c", 4, "i", 2, 0);  // a leaf keeps what it was given
  ColorCheckTree tree;
  tree.SplitMode = 1;
  tree.SetItems(items, true);
  // ROOT, a, a.x, a.y, b, b.x, c: a has some checked in column 1 (keeps the 3 it was
  // made with), b none; the root has some of each column (keeps 0).
  EXPECT_EQ(Bits(tree.GetCheckBits()), "0331112");
  EXPECT_EQ(tree.GetTexts(), (std::vector<std::string>{"ROOT", "a", "a.x", "a.y", "b", "b.x", "c"}));
}

TEST(ColorTree, StateArraysRoundTripInTreeOrder) {
  ColorCheckTree tree = Built({"a.b.c", "a.b.d", "e"}, 1, 0);
  const int nodes = tree.root()->CountNodes();
  EXPECT_EQ(nodes, 6);
  for (const auto& states : {tree.GetSelected(), tree.GetExpanded(), tree.GetCheckBits()}) {
    EXPECT_EQ(static_cast<int>(states.size()), nodes);
  }
  tree.SetSelected({0, 1, 0, 1, 0, 1});
  tree.SetExpanded({1, 0, 1, 1, 1, 0});
  tree.LoadCheckBits({0, 1, 2, 3, 0, 2});
  EXPECT_EQ(Bits(tree.GetSelected()), "010101");
  EXPECT_EQ(Bits(tree.GetExpanded()), "101110");
  EXPECT_EQ(Bits(tree.GetCheckBits()), "012302");
  // Collapsing "a" hides its subtree from the count of shown rows.
  EXPECT_EQ(tree.root()->CountVisible(), 3);
  EXPECT_TRUE(tree.ToggleExpand(tree.root()->Children[0]->Id));
  EXPECT_EQ(tree.root()->CountVisible(), 6);
  EXPECT_FALSE(tree.ToggleExpand(12345));
}

TEST(ColorTree, SelectionClicks) {
  // Tree order: ROOT 0, f 1, f.1 2, f.2 3, f.3 4, g 5 (ids: f.1..f.3 = 1..3, g = 4).
  const auto fresh = [] { return Built({"f.1", "f.2", "f.3", "g"}, 1, 0); };
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> clicks;  // (id, keys: 1 Shift, 2 Ctrl)
    const char* selected;
    const char* anchors;
  } cases[] = {
      {"plain click", {{2, 0}}, "000100", "000100"},
      {"plain click replaces", {{2, 0}, {4, 0}}, "000001", "000001"},
      {"Ctrl toggles", {{2, 0}, {4, 2}, {2, 2}}, "000001", "000100"},
      {"Shift without anchor: root to the row", {{2, 1}}, "111100", "000000"},
      {"Shift range from the anchor", {{1, 0}, {4, 1}}, "001111", "001000"},
      {"Shift range upwards", {{4, 0}, {2, 1}}, "000111", "000001"},
      {"Ctrl+Shift adds the range", {{4, 0}, {1, 0}, {2, 3}}, "001100", "001000"},
  };
  for (const auto& c : cases) {
    ColorCheckTree tree = fresh();
    ASSERT_EQ(tree.FindById(4)->Key, "g");
    for (const auto& [id, keys] : c.clicks) tree.ClickSelect(id, -1, keys & 1, keys & 2);
    EXPECT_EQ(Bits(tree.GetSelected()), c.selected) << c.name;
    std::string anchorBits;
    const std::function<void(const CCOLORMTREEDATA&)> collect = [&](const CCOLORMTREEDATA& n) {
      anchorBits += n.Anchor ? "1" : "0";
      for (const auto& child : n.Children) collect(*child);
    };
    collect(*tree.root());
    EXPECT_EQ(anchorBits, c.anchors) << c.name;
  }
}

TEST(ColorTree, CheckClicksSetWholeSubtrees) {
  // ROOT, f(folder), f.1, f.2, f.3, g
  ColorCheckTree tree = Built({"f.1", "f.2", "f.3", "g"}, 1, 0);
  CCOLORMTREEDATA& folder = *tree.root()->Children[0];
  // A collapsed folder's box checks everything below it, shown or not.
  folder.Expanded = 0;
  tree.LoadCheckBits({3, 1, 1, 3, 1, 1});
  tree.ClickSelect(folder.Id, 1, false, false);
  EXPECT_EQ(Bits(tree.GetCheckBits()), "333331");
  // An unselected row changes alone (with its subtree); parents wait for the next build.
  tree.ClickSelect(2, 1, false, false);
  EXPECT_EQ(Bits(tree.GetCheckBits()), "333131");

  // Unchecking one of three selected rows unchecks all three.
  tree.LoadCheckBits({3, 3, 3, 3, 3, 3});
  tree.ClickSelect(1, -1, false, false);
  tree.ClickSelect(3, -1, false, true);
  tree.ClickSelect(4, -1, false, true);
  ASSERT_EQ(Bits(tree.GetSelected()), "001011");
  tree.ClickSelect(3, 1, false, false);
  EXPECT_EQ(Bits(tree.GetCheckBits()), "331311");
  // The selection stays; the anchor moves to the clicked row.
  EXPECT_EQ(Bits(tree.GetSelected()), "001011");
  // Clicking one of them again checks all three back (the opposite of its value).
  tree.ClickSelect(4, 1, false, false);
  EXPECT_EQ(Bits(tree.GetCheckBits()), "333333");
  // Column 0 follows the same rules on its own bit.
  tree.ClickSelect(4, -1, false, false);
  tree.ClickSelect(4, 0, false, false);
  EXPECT_EQ(Bits(tree.GetCheckBits()), "333332");
}

TEST(ColorTree, RowLayoutCellsAndHitParts) {
  ColorTreeItems items;
  items.Add("k.a", 1, "PCB_PARTS", 3, 0);
  items.Add("k.b", 2, "", 1, 0);  // no icon: the check box takes its place
  ColorCheckTree tree;
  tree.SplitMode = 1;
  tree.SetItems(items, true);
  const TreePicture picture = LayoutColorTree(tree, View(300, 400));
  ASSERT_EQ(picture.rows.size(), 3u);  // k, k.a, k.b (the root has no row)

  const TreeRow& folder = *RowOf(picture, "k");
  EXPECT_EQ(folder.boxIcon, "Open");
  EXPECT_EQ(folder.box.left, 0);
  EXPECT_EQ(folder.box.top, 0);
  const TreeRow& a = *RowOf(picture, "k.a");
  EXPECT_EQ(a.boxIcon, "");  // no children: no box, but the cell is there
  EXPECT_EQ(a.box.left, 20);
  EXPECT_EQ(a.box.top, 20);
  ASSERT_EQ(a.cells.size(), 2u);
  EXPECT_EQ(a.cells[0].icon, "PCB_PARTS");
  EXPECT_EQ(a.cells[0].rect.left, 40);
  EXPECT_EQ(a.cells[1].icon, "Check");
  EXPECT_EQ(a.cells[1].rect.left, 60);
  EXPECT_EQ(a.label.left, 80);
  EXPECT_EQ(a.label.right, 290);
  EXPECT_EQ(a.labelText.left, 83);
  EXPECT_EQ(a.labelText.right, 295);  // the first header stop at the full width, less 5
  const TreeRow& b = *RowOf(picture, "k.b");
  ASSERT_EQ(b.cells.size(), 1u);
  EXPECT_EQ(b.cells[0].icon, "UnCheck");
  EXPECT_EQ(b.cells[0].rect.left, 40);
  EXPECT_EQ(b.label.left, 60);

  const struct {
    int x, y;
    TreeHitPart part;
    int column;
    const char* key;
  } hits[] = {
      {25, 25, TreeHitPart::kBox, -1, "k.a"},     {45, 25, TreeHitPart::kCheck, 0, "k.a"},
      {65, 25, TreeHitPart::kCheck, 1, "k.a"},    {100, 25, TreeHitPart::kLabel, -1, "k.a"},
      {45, 45, TreeHitPart::kCheck, 1, "k.b"},    {295, 45, TreeHitPart::kNone, -1, nullptr},
      {100, 70, TreeHitPart::kNone, -1, nullptr},
  };
  for (const auto& h : hits) {
    const TreeHit hit = HitTestColorTree(picture, h.x, h.y);
    EXPECT_EQ(hit.part, h.part) << h.x << "," << h.y;
    EXPECT_EQ(hit.column, h.column) << h.x << "," << h.y;
    EXPECT_EQ(hit.node ? hit.node->Key : "", h.key ? h.key : "") << h.x << "," << h.y;
  }
}

TEST(ColorTree, LayoutScrollsStopsBelowTheWindowAndSkipsHiddenRows) {
  std::vector<std::string> paths;
  for (int i = 0; i < 100; ++i) paths.push_back("k.r" + std::to_string(i));
  paths.push_back("k.$$$hidden");
  ColorCheckTree tree = Built(paths, 1, 0);
  TreeViewport view = View(200, 100);
  TreePicture picture = LayoutColorTree(tree, view);
  // Rows from y = 0 until the first one more than a row below the window.
  ASSERT_FALSE(picture.rows.empty());
  EXPECT_EQ(picture.rows.front().node->Key, "k");
  EXPECT_EQ(picture.rows.back().background.top, 120);
  view.scrollY = 20 * 90;
  picture = LayoutColorTree(tree, view);
  EXPECT_EQ(picture.rows.front().node->Key, "k.r88");  // partly above the window
  EXPECT_EQ(picture.rows.front().background.top, -40 + 20);
  EXPECT_EQ(picture.rows.back().node->Key, "k.r95");
  for (const TreeRow& row : picture.rows) EXPECT_NE(row.node->Key, "k.$$$hidden");
  // Connector lines: one per row, and vertical ones to the next shown sibling.
  EXPECT_TRUE(picture.rows.back().hasConnector);
  for (const TreeDottedLine& line : picture.lines) {
    EXPECT_TRUE(line.vertical);
    EXPECT_GE(line.y1, 0);
    EXPECT_LE(line.y0, 100);
  }
}

TEST(ColorTree, HeaderBoundariesHoverAndDrag) {
  std::vector<double> stops = {1.0, 10, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0};
  int offset = 0;
  // The first boundary of the model tree is the right edge.
  EXPECT_EQ(HoverHeaderStop(stops, 297, 300, offset), 0);
  EXPECT_EQ(offset, -3);
  EXPECT_EQ(HoverHeaderStop(stops, 250, 300, offset), -1);
  // Dragging it to 150 narrows the label column; every later boundary moves with it.
  DragHeaderStop(stops, 0, 147, -3, 300);
  EXPECT_DOUBLE_EQ(stops[0], 0.5);
  EXPECT_DOUBLE_EQ(stops[1], 9.5);
  EXPECT_DOUBLE_EQ(stops[10], -0.5);
  EXPECT_DOUBLE_EQ(stops[11], 0);
  // It cannot pass the boundary before it (none: 0).
  DragHeaderStop(stops, 0, -50, 0, 300);
  EXPECT_DOUBLE_EQ(stops[0], 0);
}
