/*
 * Turns a flat list of separator-joined paths into a tree of check rows, keeps the check,
 * selection and expansion state in its nodes, and lays it out for a window. SetItems builds the
 * tree; clicks and state lists then change its nodes in place; LayoutColorTree makes a picture of
 * them, in which HitTestColorTree finds the node under a point. State lists and shift ranges rest
 * on one order: a node before its children, the root first. SetItems deletes the old nodes, so a
 * picture laid out earlier must not be used after it.
 */
#include "shell/color_tree.h"

#include <algorithm>
#include <cmath>

namespace {

// A node holding more children than this gets an index of them by key.
constexpr std::size_t kIndexedChildren = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A kind without a case here matches no character, so no path is split and the tree stays one flat
// list.
bool IsSeparator(char c, int kind) {
  switch (kind) {
    case 0: return c == '.';
    case 1: return c == '_';
    case 2: return c == '-';
    case 3: return c == '.' || c == '_';
    case 4: return c == '.' || c == '-';
    case 5: return c == '\\';
    default: return false;
  }
}

template <typename Visit>
void PreOrder(CCOLORMTREEDATA& node, const Visit& visit) {
  visit(node);
  for (const auto& child : node.Children) PreOrder(*child, visit);
}

template <typename Visit>
void PreOrder(const CCOLORMTREEDATA& node, const Visit& visit) {
  visit(node);
  for (const auto& child : node.Children) PreOrder(static_cast<const CCOLORMTREEDATA&>(*child), visit);
}

// Only the layout passes such nodes over; the state lists and the row numbers of a shift range
// still include them.
bool Hidden(const CCOLORMTREEDATA& node) { return node.Label.compare(0, 3, "$$$") == 0; }

}  // namespace

// Positions are added in ascending order, and children with equal keys share one entry. The
// lengths stay sorted and free of duplicates, so a search probes one prefix for each length in use
// and can stop at the first length that is too long.
void CCOLORMTREEDATA::ChildIndex::Add(const CCOLORMTREEDATA& child, int position) {
  byKey[child.Key].push_back(position);
  const auto at = std::lower_bound(keyLengths.begin(), keyLengths.end(), child.Key.size());
  if (at == keyLengths.end() || *at != child.Key.size()) keyLengths.insert(at, child.Key.size());
}

CCOLORMTREEDATA* CCOLORMTREEDATA::FindByText(std::string_view key) {
  if (Key == key) return this;
  // A key holds the whole path down to its node, so a subtree whose key does not start the wanted
  // one is skipped. The root is exempt, as its key is no part of the paths.
  if (Id != -1 && key.compare(0, Key.size(), Key) != 0) return nullptr;
  if (Children.size() <= kIndexedChildren) {
    for (const auto& child : Children) {
      if (CCOLORMTREEDATA* found = child->FindByText(key)) return found;
    }
    return nullptr;
  }
  // Built by the first search that finds too many children. From then on children must come in
  // through AddChild, or the index misses them.
  if (!index_) {
    index_ = std::make_unique<ChildIndex>();
    for (std::size_t i = 0; i < Children.size(); ++i) index_->Add(*Children[i], static_cast<int>(i));
  }
  // Only children whose key starts `key` can hold a match; try them in order.
  std::vector<int> candidates;
  for (const std::size_t length : index_->keyLengths) {
    if (length > key.size()) break;
    const auto found = index_->byKey.find(key.substr(0, length));
    if (found != index_->byKey.end()) {
      candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
  }
  // Candidates were gathered by key length; sorting brings back child order, so the match is the
  // one the plain scan would return. For "a.b", a child "a" at 40 is gathered before "a.b" at 5,
  // yet 5 must be tried first.
  std::sort(candidates.begin(), candidates.end());
  for (const int i : candidates) {
    if (CCOLORMTREEDATA* found = Children[i]->FindByText(key)) return found;
  }
  return nullptr;
}

CCOLORMTREEDATA* CCOLORMTREEDATA::AddChild(std::unique_ptr<CCOLORMTREEDATA> child) {
  Children.push_back(std::move(child));
  if (index_) index_->Add(*Children.back(), static_cast<int>(Children.size()) - 1);
  return Children.back().get();
}

bool CCOLORMTREEDATA::ToggleExpand(int id) {
  if (Id == id) {
    Expanded = !Expanded;
    return true;
  }
  for (const auto& child : Children) {
    if (child->ToggleExpand(id)) return true;
  }
  return false;
}

int CCOLORMTREEDATA::CountNodes() const {
  int count = 1;
  for (const auto& child : Children) count += child->CountNodes();
  return count;
}

int CCOLORMTREEDATA::CountVisible() const {
  int count = 1;
  if (Expanded) {
    for (const auto& child : Children) count += child->CountVisible();
  }
  return count;
}

// Works from the leaves up, since a folder's value rests on its subfolders' new values. A mixed
// folder keeps what it had: with one of two children checked neither condition holds.
void CCOLORMTREEDATA::UpdateCheckFromChildren(int column) {
  if (Children.empty()) return;
  std::size_t checked = 0;
  for (const auto& child : Children) {
    child->UpdateCheckFromChildren(column);
    if (child->Checks[column] != 0) ++checked;
  }
  if (checked == 0) Checks[column] = 0;
  if (checked == Children.size()) Checks[column] = 1;
}

// The index is shared by the whole recursion and moves on even past the end of the list, where
// nodes keep their checks. The order is that of GetCheckBits, so its result can be loaded back.
void CCOLORMTREEDATA::LoadCheckBits(int& index, const std::vector<unsigned>& bits) {
  if (index >= 0 && static_cast<std::size_t>(index) < bits.size()) {
    for (int c = 0; c < kTreeMaxCheckColumns; ++c) Checks[c] = (bits[index] >> c) & 1u;
  }
  ++index;
  for (const auto& child : Children) child->LoadCheckBits(index, bits);
}

// The maximum is shared by the whole walk, so Width receives the widest extent met so far, not the
// node's own. A label of 50 at x 20 with step 10 needs 50 + 20 + 20 = 90. The measured label width
// is kept: after a change of label or font it must be set negative to be measured again.
void CCOLORMTREEDATA::MeasureText(int& max, int x, int step, const std::function<int(const std::string&)>& textWidth) {
  if (LabelWidth < 0) LabelWidth = textWidth(Label);
  max = std::max(max, LabelWidth + 2 * step + x);
  if (Expanded) {
    for (const auto& child : Children) child->MeasureText(max, x + step, step, textWidth);
  }
  Width = max;
}

void ColorTreeItems::Add(std::string path, int id, const std::string& icon, unsigned checks, int isSelected,
                         std::string text) {
  paths.push_back(std::move(path));
  ids.push_back(id);
  iconsOpen.push_back(icon);
  iconsClosed.push_back(icon);
  if (texts.empty()) texts.emplace_back();
  texts[0].push_back(std::move(text));
  checkBits.push_back(checks);
  selected.push_back(isSelected);
}

bool EndsTreeLevel(std::string_view path, std::size_t p, int splitCount, int splitMode, int separatorKind) {
  const bool matches = IsSeparator(path[p], separatorKind);
  switch (splitMode) {
    case 1: return matches;
    case 2: {
      if (!matches) return false;
      // A separator between two digits belongs to a number: with the dot, "R1.5" stays whole while
      // "R1.A" is split.
      const bool digitBefore = p > 0 && IsDigit(path[p - 1]);
      const bool digitAfter = p + 1 < path.size() && IsDigit(path[p + 1]);
      return !(digitBefore && digitAfter);
    }
    case 3: return matches && splitCount == 0;
    case 4: return matches && splitCount < 2;
    // After two ordinary splits only backslashes divide the rest: with the dot, "a.b.c.d\e" gives
    // a, b, c.d and e.
    case 5: return (matches && splitCount < 2) || (splitCount >= 2 && path[p] == '\\');
    default: return false;
  }
}

ColorCheckTree::ColorCheckTree() : HeaderStops{1.0, 10, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0} {
  // Even an empty list creates the root, which the state lists and ClickSelect dereference.
  SetItems(ColorTreeItems(), false);
}

// CheckColumns, SplitMode and SeparatorKind are read here, so they must be set before the call.
// Selection and expansion start anew from the items and the argument; a caller that wants to keep
// them must fetch them first.
void ColorCheckTree::SetItems(const ColorTreeItems& items, bool newFoldersExpanded) {
  TextColumns = 1;
  const int checkColumns = std::clamp(CheckColumns, 0, kTreeMaxCheckColumns);
  const int textColumns = std::clamp(TextColumns, 0, kTreeMaxTextColumns);
  root_ = std::make_unique<CCOLORMTREEDATA>();
  root_->Key = root_->Label = "ROOT";
  root_->Id = -1;
  root_->IconOpen = root_->IconClosed = "MyCom";
  root_->Expanded = 1;
  root_->CheckCount = checkColumns;
  root_->TextCount = textColumns;
  HasFolders = 0;
  int generated = 0;

  // Entries missing from a short list read as empty, so a careless caller gets
  // plain rows instead of reading past the end.
  const auto entry = [](const auto& list, std::size_t i, auto fallback) {
    return i < list.size() ? list[i] : fallback;
  };
  for (std::size_t i = 0; i < items.paths.size(); ++i) {
    const std::string& path = items.paths[i];
    int checks[kTreeMaxCheckColumns] = {};
    const unsigned bits = entry(items.checkBits, i, 0u);
    for (int c = 0; c < checkColumns; ++c) checks[c] = (bits >> c) & 1u;
    const auto makeNode = [&](std::string key, std::string label, int id) {
      auto node = std::make_unique<CCOLORMTREEDATA>();
      node->Key = std::move(key);
      node->Label = std::move(label);
      node->Id = id;
      node->CheckCount = checkColumns;
      node->TextCount = textColumns;
      std::copy(std::begin(checks), std::end(checks), std::begin(node->Checks));
      return node;
    };

    // Each split looks up the folder by its full prefix and goes one level down. Splitting "a.b.c"
    // at each dot gives the folders "a" and "a.b", labelled a and b, and a leaf with key "a.b.c"
    // labelled c. A path ending in a separator gives a leaf with an empty label.
    CCOLORMTREEDATA* parent = root_.get();
    std::size_t start = 0;
    int splits = 0;
    for (std::size_t p = 0; p < path.size(); ++p) {
      if (!EndsTreeLevel(path, p, splits, SplitMode, SeparatorKind)) continue;
      HasFolders = 1;
      const std::string_view key(path.data(), p);
      // The search also finds leaves: when "a" was listed before "a.b", its node becomes the
      // parent and no folder is made.
      CCOLORMTREEDATA* level = parent->FindByText(key);
      if (!level) {
        // The folder starts with the checks of the item that created it; the update at the end of
        // SetItems replaces them where its children agree. One counter serves folders and items
        // without an id, so generated ids never repeat within a tree.
        auto folder = makeNode(std::string(key), path.substr(start, p - start), kTreeGeneratedIdBase - generated++);
        folder->IconOpen = folder->IconClosed = "Part";
        folder->Expanded = newFoldersExpanded ? 1 : 0;
        for (int c = 0; c < textColumns; ++c) folder->Texts[c] = "???";
        level = parent->AddChild(std::move(folder));
      }
      parent = level;
      ++splits;
      start = p + 1;
    }
    const int id = entry(items.ids, i, -1);
    auto leaf = makeNode(path, path.substr(start), id >= 0 ? id : kTreeGeneratedIdBase - generated++);
    leaf->IconOpen = entry(items.iconsOpen, i, std::string());
    leaf->IconClosed = entry(items.iconsClosed, i, std::string());
    leaf->Expanded = 1;
    for (int c = 0; c < textColumns; ++c) {
      if (static_cast<std::size_t>(c) < items.texts.size()) leaf->Texts[c] = entry(items.texts[c], i, std::string());
    }
    leaf->Selected = entry(items.selected, i, 0) != 0;
    parent->AddChild(std::move(leaf));
  }
  for (int c = 0; c < checkColumns; ++c) root_->UpdateCheckFromChildren(c);
}

namespace {

// One value per node in tree order.
template <typename Value, typename Read>
std::vector<Value> Collect(const CCOLORMTREEDATA& root, const Read& read) {
  std::vector<Value> out;
  out.reserve(root.CountNodes());
  PreOrder(root, [&](const CCOLORMTREEDATA& n) { out.push_back(read(n)); });
  return out;
}

// Writes one value per node in tree order (nodes beyond the list keep theirs).
template <typename Write>
void Distribute(CCOLORMTREEDATA& root, const std::vector<unsigned>& values, const Write& write) {
  std::size_t i = 0;
  PreOrder(root, [&](CCOLORMTREEDATA& n) {
    if (i < values.size()) write(n, values[i]);
    ++i;
  });
}

}  // namespace

// Gives the full path keys, not the text columns; the first entry is the root's "ROOT".
std::vector<std::string> ColorCheckTree::GetTexts() const {
  return Collect<std::string>(*root_, [](const CCOLORMTREEDATA& n) { return n.Key; });
}

std::vector<unsigned> ColorCheckTree::GetCheckBits() const {
  return Collect<unsigned>(*root_, [](const CCOLORMTREEDATA& n) {
    unsigned bits = 0;
    for (int c = 0; c < kTreeMaxCheckColumns; ++c) {
      if (n.Checks[c] != 0) bits |= 1u << c;
    }
    return bits;
  });
}

std::vector<unsigned> ColorCheckTree::GetSelected() const {
  return Collect<unsigned>(*root_, [](const CCOLORMTREEDATA& n) { return n.Selected != 0 ? 1u : 0u; });
}

std::vector<unsigned> ColorCheckTree::GetExpanded() const {
  return Collect<unsigned>(*root_, [](const CCOLORMTREEDATA& n) { return n.Expanded != 0 ? 1u : 0u; });
}

void ColorCheckTree::SetSelected(const std::vector<unsigned>& states) {
  Distribute(*root_, states, [](CCOLORMTREEDATA& n, unsigned v) { n.Selected = v != 0; });
}

// The first value belongs to the root: a zero there collapses it, and the layout then draws
// nothing.
void ColorCheckTree::SetExpanded(const std::vector<unsigned>& states) {
  Distribute(*root_, states, [](CCOLORMTREEDATA& n, unsigned v) { n.Expanded = v != 0; });
}

void ColorCheckTree::LoadCheckBits(const std::vector<unsigned>& bits) {
  int index = 0;
  root_->LoadCheckBits(index, bits);
}

// The walk cannot be stopped, so the test on the result keeps the first match when an id occurs
// twice.
CCOLORMTREEDATA* ColorCheckTree::FindById(int id) const {
  CCOLORMTREEDATA* found = nullptr;
  PreOrder(*root_, [&](CCOLORMTREEDATA& n) {
    if (!found && n.Id == id) found = &n;
  });
  return found;
}

void ColorCheckTree::ClickSelect(int id, int column, bool shift, bool ctrl) {
  // Rows count every node, shown or not, with the root as row 0.
  int row = 0, clickedRow = -1, anchorRow = -1;
  const CCOLORMTREEDATA* clicked = nullptr;
  PreOrder(static_cast<const CCOLORMTREEDATA&>(*root_), [&](const CCOLORMTREEDATA& n) {
    if (n.Id == id) clickedRow = row, clicked = &n;
    if (n.Anchor) anchorRow = row;
    ++row;
  });
  const bool checkClick = column >= 0 && column < kTreeMaxCheckColumns;
  // The clicked node's old value when it is selected: then every selected row changes.
  const int selectedValue = checkClick && clicked && clicked->Selected ? clicked->Checks[column] : -1;
  // Without an anchor its row is -1, so a shift click selects from the root down to the clicked
  // row.
  const int low = std::min(clickedRow, anchorRow), high = std::max(clickedRow, anchorRow);

  int w = 0;
  // `inherited` is the value a changed ancestor passes down (-1: none).
  const std::function<void(CCOLORMTREEDATA&, int)> apply = [&](CCOLORMTREEDATA& n, int inherited) {
    const bool isClicked = n.Id == id;
    int passDown = -1;
    if (!checkClick) {
      // Shift selects the range alone, or adds it to the selection when ctrl is held too. Nodes
      // inside collapsed folders that fall in the range are selected as well.
      if (shift) {
        if (!ctrl) n.Selected = 0;
        if (w >= low && w <= high) n.Selected = 1;
      } else if (isClicked) {
        n.Selected = ctrl ? !n.Selected : 1;
      } else if (!ctrl) {
        n.Selected = 0;
      }
    } else if (inherited != -1) {
      // A changed ancestor wins over the node's own selection, so a whole subtree ends with one
      // value.
      n.Checks[column] = inherited;
      passDown = inherited;
    } else if (selectedValue != -1) {
      if (n.Selected) {
        // Selected rows all take the opposite of the clicked row's old value instead of each being
        // flipped: clicking a 0 among 0, 1 and 0 makes all three 1.
        n.Checks[column] = selectedValue == 0 ? 1 : 0;
        passDown = n.Checks[column];
      }
    } else if (isClicked) {
      n.Checks[column] = n.Checks[column] ? 0 : 1;
      passDown = n.Checks[column];
    }
    // A shift click leaves the anchor in place, so the next one extends from the same row; any
    // other click moves it, one on a check included.
    if (!shift) n.Anchor = isClicked;
    ++w;
    for (const auto& child : n.Children) apply(*child, passDown);
  };
  apply(*root_, -1);
}

namespace {

class TreeLayout {
 public:
  TreeLayout(const ColorCheckTree& tree, const TreeViewport& view, TreePicture& out)
      : tree_(tree), v_(view), out_(out) {}

  // Here y is the top of the node's row; the root has no row and shifts nothing. False means that
  // the walk has passed the window's lower edge, and it ends the loops of all ancestors too, since
  // whatever follows lies lower still.
  bool Node(CCOLORMTREEDATA& node, bool top, int x, int y) {
    const int rh = v_.rowHeight, in = v_.indent;
    const int bottom = v_.height;
    const bool folders = tree_.HasFolders != 0;
    if (node.Expanded && !top && !node.Children.empty() && folders) {
      // Runs from the middle of this row to the middle of the next, in the column where the first
      // child has its box.
      VerticalLine(x + in * 3 / 2, y + rh / 2, y + rh * 3 / 2);
    }
    if (!top && y >= -rh && y <= bottom + rh) Row(node, x, y);
    if (bottom + rh < y) return false;
    if (!top) {
      x += in;
      y += rh;
    }
    if (!node.Expanded) return true;
    const auto& children = node.Children;
    for (std::size_t i = 0; i < children.size(); ++i) {
      CCOLORMTREEDATA& child = *children[i];
      if (Hidden(child)) continue;
      const int height = child.CountVisible() * rh;
      if (folders) {
        const bool hasNext =
            std::any_of(children.begin() + i + 1, children.end(), [](const auto& c) { return !Hidden(*c); });
        // Spans the child's open subtree to reach its next sibling: with rows of 20 and a subtree
        // of three rows, from y + 10 to y + 70.
        if (hasNext) VerticalLine(x + in / 2, y + rh / 2, y + rh / 2 + height);
      }
      // A subtree that ends above the window paints nothing.
      if (y + height >= 0 && !Node(child, false, x, y)) return false;
      y += height;
    }
    return true;
  }

 private:
  void VerticalLine(int x, int y0, int y1) {
    if (y1 < 0 || y0 > v_.height) return;
    // Only the part inside the window is drawn (a line past a folder of thousands of
    // rows is far longer); the pattern follows the window's pixels, so it is the same.
    out_.lines.push_back({x, std::max(y0, 0), x, std::min(y1, v_.height), true});
    // The steps record the order in which lines and rows are painted; they hold indexes because
    // the vectors may move their elements as they grow.
    out_.steps.push_back({false, static_cast<int>(out_.lines.size()) - 1});
  }

  int StopX(int c) const {
    // Stops are fractions of the window width; a missing one counts as 0, the left edge.
    const double stop = c >= 0 && static_cast<std::size_t>(c) < tree_.HeaderStops.size() ? tree_.HeaderStops[c] : 0;
    return static_cast<int>(v_.width * stop);
  }

  void Row(CCOLORMTREEDATA& node, int x, int y) {
    const int rh = v_.rowHeight, in = v_.indent, width = v_.width;
    TreeRow row;
    row.node = &node;
    row.background = {x + in, y, width - 1, y + rh};
    if (tree_.HasFolders) {
      row.hasConnector = true;
      row.connector = {x + in / 2, y + rh / 2 - 1, x + (1 + tree_.CheckColumns) * in, y + rh / 2 - 1, false};
    }
    row.box = {x, y, x + in, y + rh};
    if (!node.Children.empty()) row.boxIcon = node.Expanded ? "Open" : "Close";
    int cx = x + in;
    for (int c = 0; c < std::min(tree_.CheckColumns, kTreeMaxCheckColumns); ++c) {
      std::string icon =
          c == 1 ? (node.Checks[1] ? "Check" : "UnCheck") : (node.Expanded ? node.IconOpen : node.IconClosed);
      // A column without an icon takes no room, so what follows moves left: with indent 16 and
      // only the first of two icons empty, the label starts at x + 32, not x + 48. The cell keeps
      // its column number for the hit test.
      if (icon.empty()) continue;
      row.cells.push_back({c, {cx, y, cx + in, y + rh}, std::move(icon)});
      cx += in;
    }
    row.labelText = {cx + 3, y, StopX(0) - 5, y + rh};
    row.anchorFrame = node.Anchor != 0;
    for (int c = 0; c < std::min(tree_.TextColumns, kTreeMaxTextColumns); ++c) {
      TreeRow::TextColumn column;
      column.lineX = StopX(c);
      // An open folder shows no texts of its own, only the column lines, as its children's rows
      // follow below.
      if (!node.Expanded || node.Children.empty()) {
        column.rect = {column.lineX + 5, y, StopX(c + 1), y + rh};
        column.text = node.Texts[c];
      }
      row.textColumns.push_back(std::move(column));
    }
    row.label = {cx, y, width - 10, y + rh};
    out_.rows.push_back(std::move(row));
    out_.steps.push_back({true, static_cast<int>(out_.rows.size()) - 1});
  }

  const ColorCheckTree& tree_;
  const TreeViewport& v_;
  TreePicture& out_;
};

}  // namespace

TreePicture LayoutColorTree(const ColorCheckTree& tree, const TreeViewport& view) {
  TreePicture picture;
  if (!tree.root()) return picture;
  // The root takes no row, so its first child starts at -scrollY: scrolled by 50 with single rows
  // of 20, the first two are skipped and the third is drawn at -10.
  TreeLayout(tree, view, picture).Node(*tree.root(), true, -view.scrollX, -view.scrollY);
  return picture;
}

TreeHit HitTestColorTree(const TreePicture& picture, int x, int y) {
  // Box and cells are tested before the label, and the label's area reaches almost to the right
  // edge, across the text columns.
  for (const TreeRow& row : picture.rows) {
    if (row.box.Contains(x, y)) return {TreeHitPart::kBox, -1, row.node};
    for (const TreeRow::Cell& cell : row.cells) {
      if (cell.rect.Contains(x, y)) return {TreeHitPart::kCheck, cell.column, row.node};
    }
    if (row.label.Contains(x, y)) return {TreeHitPart::kLabel, -1, row.node};
  }
  return {};
}

int HoverHeaderStop(const std::vector<double>& stops, int x, int width, int& offset) {
  int hover = -1;
  // There is no early exit, so of stops lying close together the last one is taken. The offset is
  // written only on a hit; handed to DragHeaderStop, it keeps the stop from jumping to the
  // pointer.
  for (int i = 0; i <= 10 && static_cast<std::size_t>(i) < stops.size(); ++i) {
    const int at = static_cast<int>(width * stops[i]);
    if (std::abs(x - at) < 5) {
      hover = i;
      offset = x - at;
    }
  }
  return hover;
}

void DragHeaderStop(std::vector<double>& stops, int i, int x, int offset, int width) {
  if (i < 0 || static_cast<std::size_t>(i) >= stops.size() || width <= 0) return;
  const double low = i == 0 ? 0.0 : stops[i - 1];
  const double high = static_cast<std::size_t>(i) + 1 < stops.size() ? stops[i + 1] : 1.0;
  // At width 400, a stop at 0.5 gripped at 203 has offset 3; dragged to 243 it becomes 240 / 400 =
  // 0.6, if its neighbours leave room.
  double f = static_cast<double>(x - offset) / width;
  if (f < low) f = low;
  if (f > high) f = high;
  const double shift = f - stops[i];
  // The later stops, up to index 10, move by the same amount, so the columns after the dragged
  // stop keep their widths.
  for (int k = i; k <= 10 && static_cast<std::size_t>(k) < stops.size(); ++k) stops[k] += shift;
}
