/*
 * Works out which layer and side a list entry, a click or a pointer position means, and where the
 * bands of the layer stack are drawn. Side 1 is a layer's parts, 0 its wiring and -1 the
 * insulation below it; two flags in each layer record which of parts and wiring is chosen. Drawing
 * and hit testing share one unit, the stack height divided by 3n + 2, so Bands and LayerPanelHover
 * have to change together.
 */
#include "shell/layer_controls.h"

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/text_tokens.h"

namespace {

int Scaled(double value, double dpiFactor) { return static_cast<int>(value * dpiFactor); }

// The bands of n layers over `height` pixels from `top`: the first layer's parts,
// then per layer its wiring and the insulation below it, then the last layer's parts,
// each a multiple of t = height / (3n + 2).
template <typename Bar>
std::vector<StackBand> Bands(int n, int top, int height, const Bar& bar) {
  std::vector<StackBand> bands;
  if (n < 1) return bands;
  // For n = 2 and a height of 80, t is 10: parts 10 to 20, wiring 20 to 30, insulation 30 to 50,
  // wiring 50 to 60, parts 60 to 70. One unit stays free at each end, and the remainder of the
  // division is left at the bottom.
  const int t = height / (3 * n + 2);
  const auto add = [&](int layer, int side, int from, int to) {
    StackBand band{layer, side, top + from * t, top + to * t, 0, 0};
    // `bar` sets the left and right edges and reads the side, which is already filled in.
    bar(band);
    bands.push_back(band);
  };
  for (int h = 0; h < n; ++h) {
    if (h == 0) add(h, 1, 1, 2);
    add(h, 0, 3 * h + 2, 3 * h + 3);
    if (h < n - 1) add(h, -1, 3 * h + 3, 3 * h + 5);
    if (h == n - 1) add(h, 1, 3 * n, 3 * n + 1);
  }
  return bands;
}

}  // namespace

LayerEntry ParseLayerEntry(std::string_view text, std::string_view partsWord) {
  LayerEntry entry;
  if (text.empty() || text[0] != 'L') return entry;
  const std::string number = TokenAt(text, 0).substr(1);
  // At most six digits keep std::stoi within the range of int.
  if (!IsAllDigits(number) || number.size() > 6) return entry;
  entry.valid = true;
  entry.layer = std::stoi(number) - 1;
  // Layers count from 1 in the text and from 0 here: "L3" gives 2. Any second word other than
  // `partsWord` means the wiring side.
  entry.partsSide = TokenAt(text, 1) == partsWord;
  return entry;
}

int ActiveLayerEntry(const std::vector<std::string>& entries, const Document& doc, std::string_view partsWord) {
  const CObjLayer* layer = doc.CurrentLayer();
  if (!layer) return -1;
  // With both flags on or both off, neither side is active and the result is -1.
  const bool parts = layer->UsePartsOnly == 1 && layer->UseHaisenOnly == 0;
  const bool wiring = layer->UsePartsOnly == 0 && layer->UseHaisenOnly == 1;
  int found = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LayerEntry entry = ParseLayerEntry(entries[i], partsWord);
    if (!entry.valid || entry.layer != doc.Settings.CurLayer) continue;
    if ((entry.partsSide && parts) || (!entry.partsSide && wiring)) found = static_cast<int>(i);
  }
  return found;
}

// Takes any `layer` as the current one, but changes flags only for one that exists. The selection
// is cleared in all layers, which SelectLayerSide does not do.
void SetActiveLayerSide(Document& doc, int layer, int side) {
  doc.Settings.CurLayer = layer;
  if (layer >= 0 && layer < doc.LayerCount()) {
    CObjLayer& l = *doc.Layers[layer];
    l.UsePartsOnly = side == 1 ? 1 : 0;
    l.UseHaisenOnly = side == 1 ? 0 : 1;
  }
  for (const auto& l : doc.Layers) l->ClearSelection();
}

void SelectLayerSide(Document& doc, int row, int side, bool ctrl) {
  if (row < 0 || row >= doc.LayerCount()) return;
  doc.Settings.CurLayer = row;
  CObjLayer& layer = *doc.Layers[row];
  // Ctrl flips one flag and leaves the other, so both can end up on or off; a plain click leaves
  // exactly one on. Side -1 changes only the current layer.
  if (ctrl) {
    if (side == 1) layer.UsePartsOnly = !layer.UsePartsOnly;
    if (side == 0) layer.UseHaisenOnly = !layer.UseHaisenOnly;
  } else if (side == 1 || side == 0) {
    layer.UsePartsOnly = side == 1 ? 1 : 0;
    layer.UseHaisenOnly = side == 1 ? 0 : 1;
  }
}

std::vector<StackBand> LayerStackBands(int n, int x, int y, int width, int height, bool icons, int iconWidth,
                                       double dpiFactor) {
  if (n < 2) return {};
  const int m = Scaled(10, dpiFactor);
  const int g = icons ? 0 : Scaled(40, dpiFactor);
  // The bars stay left of the middle. With x = 0, a width of 200, a factor of 1 and no icons,
  // wiring runs from 50 to 100 and parts, set in by 20, from 70 to 80.
  const int c = x + width / 2;
  const int k = icons ? iconWidth + m : 0;
  return Bands(n, y, height, [&](StackBand& band) {
    const int inset = band.side == 1 ? width / 10 : 0;
    band.barLeft = x + m + g + inset;
    band.barRight = c - k - inset;
  });
}

// For LayerPanelHover to match these bands, `top` has to be LayerPanelHeaderHeight and `height`
// LayerPanelStackHeight.
std::vector<StackBand> LayerPanelBands(int n, int top, int width, int height, int iconWidth) {
  const int left = iconWidth + 20;
  return Bands(n, top, height, [&](StackBand& band) {
    const int inset = band.side == 1 ? width / 10 : 0;
    band.barLeft = left + inset;
    band.barRight = width - inset - 10;
  });
}

int LayerListIndent(double dpiFactor) { return Scaled(13, dpiFactor) + 2; }

int LayerPanelHeaderHeight(double dpiFactor) { return Scaled(20, dpiFactor); }

int LayerPanelStackHeight(int n, double dpiFactor, int clientHeight) {
  const double full = (n * 40 + 80) * dpiFactor;
  const int below =
      static_cast<int>(std::min(full, static_cast<double>(clientHeight))) - LayerPanelHeaderHeight(dpiFactor);
  // A client area lower than the header would give a negative height.
  return std::max(below, 0);
}

// For n = 2, a factor of 1 and enough height, c is 17: first parts 27 to 54, wiring 54 to 81 and
// 95 to 122, last parts 122 to 149. At 54 wiring wins, at 122 the parts. Between 81 and 95 the
// spot keeps its default.
LayerPanelSpot LayerPanelHover(int n, double dpiFactor, int clientHeight, int y) {
  LayerPanelSpot spot;
  if (n < 1) return spot;
  const int c = LayerPanelStackHeight(n, dpiFactor, clientHeight) / (3 * n + 2);
  const int d = LayerPanelHeaderHeight(dpiFactor);
  const int e = Scaled(10, dpiFactor);
  // Later zones win where they overlap.
  if (y >= d + c - e && y <= d + 2 * c) spot = {0, 1};
  for (int i = 0; i < n; ++i) {
    const int from = d + 3 * c * (i + 1) - c - (i > 0 ? e : 0);
    const int to = d + 3 * c * (i + 1) + (i < n - 1 ? e : 0);
    if (y >= from && y <= to) spot = {i, 0};
  }
  if (y >= d + 3 * c * n && y <= d + (3 * n + 1) * c + e) spot = {n - 1, 1};
  return spot;
}

LayerPanelAction LayerPanelClick(bool docked, int x, int clientWidth, double dpiFactor) {
  const int indent = LayerListIndent(dpiFactor);
  if (docked) {
    const int c = Scaled(10, dpiFactor);
    // At a factor of 1 the indent is 15: 10 to 26 toggles, 55 and up selects, and the gap between
    // does nothing.
    if (x >= c && x < indent + 4 * c - Scaled(28, dpiFactor)) return LayerPanelAction::kToggleDisplay;
    if (x >= indent + 4 * c) return LayerPanelAction::kSelectSide;
    return LayerPanelAction::kNone;
  }
  const int m = clientWidth / 2;
  // Undocked, the toggle strip is one indent wide and ends at the middle: 85 to 99 for a width of
  // 200 at a factor of 1.
  if (x >= m - indent && x < m) return LayerPanelAction::kToggleDisplay;
  if (x >= m) return LayerPanelAction::kSelectSide;
  return LayerPanelAction::kNone;
}
