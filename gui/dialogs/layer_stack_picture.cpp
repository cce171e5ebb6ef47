/*
 * Paints one bar and one label for each row LayerStackRows gives, and collects the rectangles for
 * the fields beside them. The loop knows only the heights of a band's field; the widest label is
 * known at its end, so a second pass sets the common left and right edges.
 */
#include "gui/dialogs/layer_stack_picture.h"

#include <wx/dc.h>

#include <algorithm>

#include "model/host.h"

namespace {

const wxColour kWiring(255, 255, 0);
const wxColour kInsulation(0, 136, 0);
const wxColour kPartsRow(0x88, 0x88, 0x88);

// Layers count from 0 and are shown from 1, so layer 0 reads "L1". A parts text without "%d" is
// used as it is.
std::string RowLabel(const StackRow& row) {
  switch (row.kind) {
    case StackRow::Parts: {
      std::string text = TranslateText("$PARTLL");
      const std::size_t at = text.find("%d");
      if (at != std::string::npos) text.replace(at, 2, std::to_string(row.layer + 1));
      return text;
    }
    case StackRow::Wiring: return "L" + std::to_string(row.layer + 1);
    case StackRow::Insulation: return TranslateText("$INSLTNG") + std::to_string(row.layer + 1) + " ";
  }
  return {};
}

}  // namespace

void DrawLayerStackPicture(wxDC& dc, const PixelRect& area, int layers, double dpi, std::vector<PixelRect>* bands) {
  dc.SetPen(*wxWHITE_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(area.left, area.top, area.Width(), area.Height());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);

  // `dpi` works as a scale factor here: at 1.5 the margin is 15 pixels and the gap 60.
  const int m = static_cast<int>(10 * dpi);
  const int gap = static_cast<int>(40 * dpi);
  const int centre = area.left + area.Width() / 2;
  const int barLeft = area.left + m + gap;
  const int labelX = centre + static_cast<int>(10 * dpi);
  int labelRight = labelX;
  // Rectangles already in the caller's vector keep their edges; the last loop starts behind them.
  const std::size_t firstBand = bands ? bands->size() : 0;
  for (const StackRow& row : LayerStackRows(area.top, area.Height(), layers)) {
    int left = barLeft, right = centre;
    wxColour colour = row.kind == StackRow::Wiring ? kWiring : kInsulation;
    if (row.kind == StackRow::Parts) {
      // With an area 500 wide from 0 at scale 1, wiring bars run from 50 to 250 and parts bars
      // from 100 to 200.
      left += area.Width() / 10;
      right -= area.Width() / 10;
      colour = kPartsRow;
    }
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(left, row.top, std::max(right - left, 1), std::max(row.bottom - row.top, 1));

    const wxString label = wxString::FromUTF8(RowLabel(row));
    const wxSize size = dc.GetTextExtent(label);
    // A row from 100 to 120 with text 16 high puts the label at 102; the first parts row's moves
    // up to 98.
    int labelTop = (row.top + row.bottom - size.y) / 2;
    // The parts rows' labels move outwards a little, clear of the wiring rows' labels.
    if (row.kind == StackRow::Parts) labelTop += (row.layer == 0 ? -1 : 1) * size.y / 4;
    dc.DrawText(label, labelX, labelTop);
    labelRight = std::max(labelRight, labelX + size.x + 10);
    if (bands && row.kind != StackRow::Parts) bands->push_back({0, labelTop, 0, labelTop + size.y});
  }
  if (!bands) return;
  for (std::size_t i = firstBand; i < bands->size(); ++i) {
    (*bands)[i].left = labelRight;
    (*bands)[i].right = area.right;
  }
}
