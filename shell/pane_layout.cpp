/*
 * Computes the pane rectangles of a window and interprets mouse drags on the gaps between them.
 * ComputePaneLayout fixes the boundaries, and the functions taking a PaneLayout work from that
 * result. HitTestSplitter names the zone grabbed and the grab offset; DragRatio (zones 2 to 4) or
 * DraggedRightColumnWidth (zone 5) then turns the pointer's position into a new input for the next
 * layout.
 */
#include "shell/pane_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {

PaneRect Rect(int l, int t, int r, int b) { return PaneRect{l, t, r, b}; }

}  // namespace

PaneLayout ComputePaneLayout(const PaneLayoutInput& in) {
  PaneLayout p;
  const PaneRect& c = in.client;
  p.client = c;
  p.g = static_cast<int>(3 * in.dpiFactor);
  p.S = c.top + in.stripHeight;
  p.X0 = c.right - in.rightColumnWidth;
  p.Xc = c.left + static_cast<int>((c.right - c.left) * in.leftColumnRatio);
  // The height ratios apply below the strip only: with S 100, bottom 700 and ratio 0.5, Tb is 400.
  p.Tb = p.S + static_cast<int>((c.bottom - p.S) * in.treeHeightRatio);
  p.Vb = p.S + static_cast<int>((c.bottom - p.S) * in.viewHeightRatio);

  p.buttonStrip = Rect(c.left, c.top, p.X0, p.S);
  p.modelTree = Rect(c.left, p.S, p.Xc, p.Tb);
  p.propertyWindow = Rect(c.left, p.Tb, p.Xc, c.bottom);
  p.messagePane = Rect(p.Xc, p.Vb, c.right, c.bottom);
  // The area not assigned here stays all zero; a non-zero rightPanel is how the functions below
  // recognise the docked form.
  if (in.showMsgWindow2) {
    p.rightPanel = Rect(p.X0, c.top, c.right, p.Vb);
    p.boardView = Rect(p.Xc, p.S, p.X0, p.Vb);
  } else {
    p.controlStrip = Rect(p.X0, c.top, c.right, p.S);
    p.boardView = Rect(p.Xc, p.S, c.right, p.Vb);
  }
  return p;
}

PanePlacement PlacePane(const PaneRect& area, int g) {
  PanePlacement place;
  if (area == PaneRect{}) {
    place.x = place.y = g;
    return place;
  }
  place.x = area.left + g;
  place.y = area.top + g;
  place.width = std::max(0, area.right - area.left - 2 * g);
  place.height = std::max(0, area.bottom - area.top - 2 * g);
  place.shown = place.width > 0 && place.height > 0;
  return place;
}

std::vector<PaneRect> SplitterBands(const PaneLayout& p) {
  const PaneRect& c = p.client;
  const int g = p.g;
  const bool docked = !(p.rightPanel == PaneRect{});
  // The first five bands straddle a boundary, g to each side; the last four line the client's
  // edges.
  return {
      Rect(c.left + g, p.S - g, docked ? p.X0 - g : c.right - g, p.S + g),
      Rect(p.Xc - g, p.S + g, p.Xc + g, c.bottom - g),
      Rect(p.X0 - g, c.top + g, p.X0 + g, docked ? p.Vb - g : p.S - g),
      Rect(c.left + g, p.Tb - g, p.Xc - g, p.Tb + g),
      Rect(p.Xc + g, p.Vb - g, c.right - g, p.Vb + g),
      Rect(c.left, c.top, c.right, c.top + g),
      Rect(c.left, c.bottom - g, c.right, c.bottom),
      Rect(c.left, c.top + g, c.left + g, c.bottom - g),
      Rect(c.right - g, c.top + g, c.right, c.bottom - g),
  };
}

// The zones are tested in order, so where two boundaries cross the lower number wins. With g 3 the
// tolerance is 6: a point 5 pixels away hits, one 6 away does not.
int HitTestSplitter(const PaneLayout& p, int x, int y, int& offset) {
  const int tolerance = 2 * p.g;
  if (std::abs(y - p.S) < tolerance) {
    offset = y - p.S;
    return 1;
  }
  if (std::abs(x - p.Xc) < tolerance && y > p.S) {
    offset = x - p.Xc;
    return 2;
  }
  if (std::abs(y - p.Tb) < tolerance && x < p.Xc) {
    offset = y - p.Tb;
    return 3;
  }
  if (std::abs(y - p.Vb) < tolerance && x > p.Xc) {
    offset = y - p.Vb;
    return 4;
  }
  // The right column's edge runs down beside the layer panel when the panel is docked.
  const bool docked = !(p.rightPanel == PaneRect{});
  if (std::abs(x - p.X0) < tolerance && (y < p.S || (docked && y < p.Vb))) {
    offset = x - p.X0;
    return 5;
  }
  offset = 0;
  return 0;
}

// Taking off the grab offset keeps the boundary from jumping to the pointer: grabbed 3 pixels to
// its right and dragged to x 303 in a client from 0 to 1000, the ratio is 0.3.
double DragRatio(const PaneLayout& p, int zone, int x, int y, int offset) {
  const PaneRect& c = p.client;
  double ratio = -1.0;
  if (zone == 2 && c.right > c.left) {
    ratio = static_cast<double>(x - offset - c.left) / (c.right - c.left);
  } else if ((zone == 3 || zone == 4) && c.bottom > p.S) {
    ratio = static_cast<double>(y - offset - p.S) / (c.bottom - p.S);
  } else {
    return -1.0;
  }
  return std::clamp(ratio, 0.0, 1.0);
}

int DraggedRightColumnWidth(const PaneLayout& p, int x, int offset, int least) {
  const PaneRect& c = p.client;
  // In a narrow client half the width can be below `least`; raising `most` keeps the bounds in the
  // order std::clamp requires.
  const int most = std::max(least, (c.right - c.left) / 2);
  return std::clamp(c.right - (x - offset), least, most);
}
