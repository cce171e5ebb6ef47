#pragma once
// The layer controls without their windows: the entries of the active-layer combo
// and the layer side each names, making a layer side active, the stack-up diagram's
// bands, and where the layer list panel's rows and click zones lie.
//
// A layer has two sides: the parts side (side 1; parts are placed there, only the
// first and the last layer have one) and the wiring side (side 0). A side is active
// when the layer is the current one and its flag (UsePartsOnly, UseHaisenOnly) is set.
#include <string>
#include <string_view>
#include <vector>

class Document;

// What one combo entry names: "L<n>" the wiring side of layer n, "L<n> <parts
// word>" its parts side. Entries that do not begin with "L" name nothing.
struct LayerEntry {
  bool valid = false;
  int layer = -1;  // 0-based
  bool partsSide = false;
};
LayerEntry ParseLayerEntry(std::string_view text, std::string_view partsWord);

// The last entry that names the active side of the current layer; -1 when none does.
int ActiveLayerEntry(const std::vector<std::string>& entries, const Document& doc, std::string_view partsWord);

// Makes side `side` (1 parts, 0 wiring) of layer `layer` the only active side and
// deselects every object.
void SetActiveLayerSide(Document& doc, int layer, int side);
// A click on a row of the layer list: the layer becomes current; with Ctrl the
// side's flag is toggled, so that both sides can be active, otherwise the side
// becomes the only active one. Rows beyond the layers change nothing.
void SelectLayerSide(Document& doc, int row, int side, bool ctrl);

// One band of the stack-up diagram.
struct StackBand {
  int layer = 0;
  int side = 0;  // 1 parts, 0 wiring, -1 insulation below the layer
  int top = 0, bottom = 0;
  int barLeft = 0, barRight = 0;
};

// The bands of the diagram of n layers in (x, y, width, height) as the floating list,
// the board dialog and the report draw it: nothing below two layers; with icons the
// bars end before the icon column left of the centre line.
std::vector<StackBand> LayerStackBands(int n, int x, int y, int width, int height, bool icons, int iconWidth,
                                       double dpiFactor);
// The bands of the docked panel's diagram (below `top`, the full width).
std::vector<StackBand> LayerPanelBands(int n, int top, int width, int height, int iconWidth);

// The indent of the layer list's click zones: the display icons' column, as wide as
// the scaled 13-pixel check-box icon and 2 pixels more.
int LayerListIndent(double dpiFactor);
// Height of the top band with the header texts, and of the diagram below it.
int LayerPanelHeaderHeight(double dpiFactor);
int LayerPanelStackHeight(int n, double dpiFactor, int clientHeight);

// The row (layer) and side under a point of the layer list; -1 for none.
struct LayerPanelSpot {
  int row = -1;
  int side = -1;
};
LayerPanelSpot LayerPanelHover(int n, double dpiFactor, int clientHeight, int y);

// What a left click at x does on a row: toggles the display of the side, makes the
// side active, or nothing.
enum class LayerPanelAction { kNone, kToggleDisplay, kSelectSide };
LayerPanelAction LayerPanelClick(bool docked, int x, int clientWidth, double dpiFactor);
