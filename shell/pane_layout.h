#pragma once
// The layout of the main window's panes: areas computed from the client rectangle,
// the DPI factor and the user's splitter ratios, the gaps painted between them, and
// the splitter zones the mouse can drag.
#include <vector>

struct PaneRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PaneRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

struct PaneLayoutInput {
  PaneRect client;
  double dpiFactor = 1.0;
  int stripHeight = 100;
  int rightColumnWidth = 150;
  double leftColumnRatio = 0.25;
  double treeHeightRatio = 0.5;
  double viewHeightRatio = 1.0;
  bool showMsgWindow2 = true;  // docked layer panel instead of the control strip
};

struct PaneLayout {
  int g = 3;  // the gap on each side of a pane
  // Boundaries: bottom of the top strip, left of the right column, right of the left
  // column, bottom of the model tree, bottom of the board view.
  int S = 0, X0 = 0, Xc = 0, Tb = 0, Vb = 0;
  PaneRect client;
  // Areas; a collapsed area is all zero.
  PaneRect buttonStrip, controlStrip, modelTree, propertyWindow, boardView, messagePane, rightPanel;
};

PaneLayout ComputePaneLayout(const PaneLayoutInput& in);

// The board view's share of the height below the top strip: all of it while the
// message window is switched off, so that the message pane has no height.
constexpr double kViewShareBesideMessages = 0.8;
inline double ViewHeightRatioFor(bool messageWindowShown) {
  return messageWindowShown ? kViewShareBesideMessages : 1.0;
}

// Where a pane goes inside its area: g in from each side. Sizes never go below 0;
// `shown` is false for a collapsed area or one with no room left.
struct PanePlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;
};
PanePlacement PlacePane(const PaneRect& area, int g);

// The gap rectangles painted in the background colour.
std::vector<PaneRect> SplitterBands(const PaneLayout& layout);

// The splitter zone under a point: 1 strip bottom, 2 left column edge, 3 tree bottom,
// 4 view bottom, 5 right column edge, 0 none. `offset` gets the point's distance from
// that boundary.
int HitTestSplitter(const PaneLayout& layout, int x, int y, int& offset);

// The ratio a drag of zone 2, 3 or 4 sets, clamped to [0, 1]; -1 for other zones
// (they change no size).
double DragRatio(const PaneLayout& layout, int zone, int x, int y, int offset);
// The right column's width a drag of zone 5 to `x` sets: at least `least`, at most half
// the client's width.
int DraggedRightColumnWidth(const PaneLayout& layout, int x, int offset, int least);
