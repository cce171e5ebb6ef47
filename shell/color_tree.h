#pragma once
// The colour check tree without its windows: the nodes, how item paths are cut into
// folder levels, the click rules for selection and check boxes, the states read and
// written in tree order, and the row layout that painting and hit testing share.
//
// Tree order is pre-order (a node, then its children in order) with the root first;
// every state array exchanged with a client is in that order and only meaningful for
// the tree it was read from.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr int kTreeMaxCheckColumns = 10;
constexpr int kTreeMaxTextColumns = 11;
// Ids the tree gives folder levels and items without an id count down from here.
constexpr int kTreeGeneratedIdBase = 2147483647;

// One node of the tree; owns its children.
struct CCOLORMTREEDATA {
  virtual ~CCOLORMTREEDATA() = default;

  std::string Key;    // the whole path up to this level (separator excluded)
  std::string Label;  // the last level of Key, painted on the row
  int Id = -1;        // the client's id, a generated one, or -1 for the root
  int CheckCount = 0;
  int TextCount = 0;
  int Expanded = 0;
  int Selected = 0;
  int Anchor = 0;  // last node clicked without Shift: where Shift ranges start
  int Checks[kTreeMaxCheckColumns] = {};
  std::string Texts[kTreeMaxTextColumns];
  std::string IconClosed;
  std::string IconOpen;
  std::vector<std::unique_ptr<CCOLORMTREEDATA>> Children;
  int Width = 0;   // widest row extent of the subtree at the last measuring
  int Height = 0;  // root only: content height in pixels

  // This node when its key is `key`; otherwise, for the root or a node whose key
  // starts `key`, the first match among the children in order; else null.
  CCOLORMTREEDATA* FindByText(std::string_view key);
  // Appends a child and returns it.
  CCOLORMTREEDATA* AddChild(std::unique_ptr<CCOLORMTREEDATA> child);
  // Flips Expanded of the first node in tree order with this id; false when none.
  bool ToggleExpand(int id);
  int CountNodes() const;
  // 1 for a collapsed node, 1 plus the children's counts for an expanded one.
  int CountVisible() const;
  // A folder's value of `column` becomes 0 when no child has it set, 1 when all
  // have, and stays otherwise (children first, leaves unchanged).
  void UpdateCheckFromChildren(int column);
  // Each node's column c becomes bit c of bits[index]; index advances per node.
  void LoadCheckBits(int& index, const std::vector<unsigned>& bits);
  // Width of every row extent (label + 2 x step + indentation) of the shown subtree;
  // `max` is the running maximum, stored in each node's Width after its subtree.
  void MeasureText(int& max, int x, int step, const std::function<int(const std::string&)>& textWidth);

  // The label's width at the last measuring; -1 until measured.
  int LabelWidth = -1;

 private:
  // Children by key, made once a node has many children so that looking up a
  // level under a folder of thousands of objects does not scan them all.
  struct ChildIndex {
    std::unordered_map<std::string_view, std::vector<int>> byKey;
    std::vector<std::size_t> keyLengths;  // distinct, ascending
    void Add(const CCOLORMTREEDATA& child, int position);
  };
  std::unique_ptr<ChildIndex> index_;
};

// The per-item lists handed to the tree; every list holds one entry per path.
struct ColorTreeItems {
  std::vector<std::string> paths;
  std::vector<int> ids;  // negative: the tree generates one
  std::vector<std::string> iconsOpen;
  std::vector<std::string> iconsClosed;
  std::vector<std::vector<std::string>> texts;  // one list per text column (only the first is read)
  std::vector<unsigned> checkBits;              // bit c = check column c
  std::vector<int> selected;

  // Appends one item (with one text).
  void Add(std::string path, int id, const std::string& icon, unsigned checks, int isSelected,
           std::string text = std::string());
  std::size_t size() const { return paths.size(); }
};

// Whether the character at `p` of `path` ends a level, for a split mode (0 never,
// 1 every separator, 2 not between two digits, 3 only the first, 4 the first two,
// 5 the first two and every "\" after them) and a separator kind (0 ".", 1 "_", 2 "-",
// 3 "." and "_", 4 "." and "-", 5 "\") with `splits` levels already cut.
bool EndsTreeLevel(std::string_view path, std::size_t p, int splitCount, int splitMode, int separatorKind);

// The nodes and the settings that decide their shape and layout.
class ColorCheckTree {
 public:
  ColorCheckTree();

  int CheckColumns = 2;  // at most 10
  int TextColumns = 1;   // at most 11
  int SplitMode = 5;
  int SeparatorKind = 0;
  // Right boundary of each header column as a fraction of the width (12 entries).
  std::vector<double> HeaderStops;
  // Some item path was cut into levels: connector lines are drawn.
  int HasFolders = 0;

  // Builds the whole tree anew from the items; folder levels start expanded when
  // `newFoldersExpanded`, and the folders' checks follow their children.
  void SetItems(const ColorTreeItems& items, bool newFoldersExpanded);

  CCOLORMTREEDATA* root() const { return root_.get(); }

  // States in tree order.
  std::vector<std::string> GetTexts() const;
  std::vector<unsigned> GetCheckBits() const;
  std::vector<unsigned> GetSelected() const;
  std::vector<unsigned> GetExpanded() const;
  void SetSelected(const std::vector<unsigned>& states);
  void SetExpanded(const std::vector<unsigned>& states);
  void LoadCheckBits(const std::vector<unsigned>& bits);

  // A left click on the label (column -1) or on check column 0 or 1 of the node(s)
  // with `id`, with the Shift and Ctrl keys as they were.
  void ClickSelect(int id, int column, bool shift, bool ctrl);
  // A click on the open/close box.
  bool ToggleExpand(int id) { return root_->ToggleExpand(id); }
  // The first node in tree order with this id, null when none.
  CCOLORMTREEDATA* FindById(int id) const;

 private:
  std::unique_ptr<CCOLORMTREEDATA> root_;
};

// A rectangle of the row layout (pixels of the tree's client area).
struct TreeRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Empty() const { return right <= left || bottom <= top; }
};

// A one-pixel dotted line (horizontal: x0..x1 inclusive at y0; vertical: y0..y1 at x0).
struct TreeDottedLine {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool vertical = false;
};

// One painted row.
struct TreeRow {
  CCOLORMTREEDATA* node = nullptr;
  TreeRect background;  // filled in the selection or window colour
  TreeRect box;         // open/close box cell
  std::string boxIcon;  // "Open", "Close" or empty (no children)
  struct Cell {
    int column = 0;
    TreeRect rect;
    std::string icon;
  };
  std::vector<Cell> cells;  // shown check-column cells, left to right
  TreeRect labelText;       // where the label is drawn
  TreeRect label;           // where a click hits the label
  struct TextColumn {
    int lineX = 0;  // solid grey separator line
    TreeRect rect;  // where the text goes (empty when not drawn)
    std::string text;
  };
  std::vector<TextColumn> textColumns;
  TreeDottedLine connector;  // horizontal connector (when hasConnector)
  bool hasConnector = false;
  bool anchorFrame = false;  // dotted focus frame around the row
};

// What one painting draws, in order: each step is a dotted line or a row.
struct TreePicture {
  struct Step {
    bool isRow = false;
    int index = 0;  // into rows or lines
  };
  std::vector<Step> steps;
  std::vector<TreeRow> rows;
  std::vector<TreeDottedLine> lines;
};

struct TreeViewport {
  int width = 0, height = 0;  // client area
  int scrollX = 0, scrollY = 0;
  int rowHeight = 20, indent = 20;
};

// Lays out the rows shown in the viewport (painting stops at the first row below
// it). Hidden children (labels starting with "$$$") take no space.
TreePicture LayoutColorTree(const ColorCheckTree& tree, const TreeViewport& view);

// Parts of a row a point can hit.
enum class TreeHitPart { kNone = -1, kBox = 0, kLabel = 3, kCheck = 10 };
struct TreeHit {
  TreeHitPart part = TreeHitPart::kNone;
  int column = -1;  // for kCheck
  CCOLORMTREEDATA* node = nullptr;
};
// The first row (in painting order) under the point: its box, else a check cell,
// else its label.
TreeHit HitTestColorTree(const TreePicture& picture, int x, int y);

// Header column boundaries: the boundary (0..10) within 5 pixels of x, the last one
// that is, with x minus its position; -1 when none.
int HoverHeaderStop(const std::vector<double>& stops, int x, int width, int& offset);
// Dragging boundary i to x (less the grab offset): its new fraction stays between its
// neighbours, and every boundary from i to 10 moves by the same amount.
void DragHeaderStop(std::vector<double>& stops, int i, int x, int offset, int width);
