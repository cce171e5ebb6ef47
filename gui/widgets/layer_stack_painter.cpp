/*
 * Paints the layer stack in two forms from bands computed elsewhere, each band carrying a layer, a
 * side and its bar's rectangle. Side 1 is parts, side 0 wiring and a negative side insulation, and
 * this choice decides colour, label and whether a display icon belongs to the band. Both painters
 * read the document's flags afresh on each call and keep nothing between calls. DrawLayerStack and
 * LayerStackLabelsWidth must use the same font and margin, since callers align fields with the
 * result.
 */
#include "gui/widgets/layer_stack_painter.h"

#include <wx/settings.h>

#include <algorithm>

#include "gui/widgets/color_check_tree.h"
#include "shell/layer_controls.h"
#include "model/document.h"
#include "model/host.h"
#include "gui/widgets/font_faces.h"

namespace {

const wxColour kPartsBar(0x88, 0x88, 0x88);
const wxColour kPartsBarMarked(0xBB, 0xBB, 0xBB);
const wxColour kWiringBar(255, 255, 0);
const wxColour kWiringBarMarked(255, 255, 0xBB);
const wxColour kInsulationBar(0, 0x88, 0);
const wxColour kMarked(0xEE, 0xEE, 0xEE);
const wxColour kMarkedLabel(0x66, 0x77, 0x88);
const wxColour kArrow(0, 0x88, 0xFF);

// Right and bottom are exclusive. The transparent pen keeps an outline from being added, and an
// empty or reversed area draws nothing.
void Fill(wxDC& dc, const wxColour& colour, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  dc.DrawRectangle(left, top, right - left, bottom - top);
}

// The display flag of a side of layer h (a layer the board lacks counts as shown).
bool Shown(const Document& doc, int h, int side) {
  if (h < 0 || h >= doc.LayerCount()) return true;
  return (side == 1 ? doc.Layers[h]->isDrawParts : doc.Layers[h]->isDrawOthers) != 0;
}

// Only the current layer can have an active side; an index outside the document is rejected before
// its layer is read.
bool SideActive(const Document& doc, int h, int side) {
  if (h != doc.Settings.CurLayer || h < 0 || h >= doc.LayerCount()) return false;
  return (side == 1 ? doc.Layers[h]->UsePartsOnly : doc.Layers[h]->UseHaisenOnly) != 0;
}

std::string BandLabel(const StackBand& band) {
  // Layers count from 0 in the bands and from 1 in the labels, so wiring on layer 0 reads L1.
  if (band.side == 1) return PartsSideName(band.layer + 1);
  if (band.side == 0) return "L" + std::to_string(band.layer + 1);
  return TranslateText("$INSLTNG") + std::to_string(band.layer + 1) + " ";
}

// Every band label of the diagram of n layers, in the order the bands are drawn.
std::vector<std::string> BandLabels(int n, const LayerStackStyle& style) {
  std::vector<std::string> labels;
  // Only layer and side are read from these bands, so a nominal size is enough.
  for (const StackBand& band : LayerStackBands(n, 0, 0, 3 * n + 2, 3 * n + 2, false, style.IconWidth(), 1.0))
    labels.push_back(BandLabel(band));
  return labels;
}

const wxBitmap& IconOf(const LayerStackStyle& style, bool shown) { return shown ? style.shownIcon : style.hiddenIcon; }

void DrawThicknessArrow(wxDC& dc, const LayerStackStyle& style, int x, int from, int to) {
  const wxString text = wxString::FromUTF8(TranslateText("$THICK"));
  const bool english = style.uiLanguage != 0;
  const wxFont font =
      english ? wxFont(wxFontInfo(wxSize(0, 15)).FaceName(wxString::FromUTF8(InstalledFace("MS Gothic UI"))))
              : MakePointFont("MS Gothic UI", 100);
  dc.SetFont(font);
  dc.SetTextForeground(kArrow);
  const wxSize size = dc.GetTextExtent(text);
  // The text starts at the middle of the arrow; the rotated English text runs upwards from there.
  const int middle = (from + to) / 2;
  if (english) dc.DrawRotatedText(text, x, middle, 90);
  else dc.DrawText(text, x, middle);
  const int head = static_cast<int>(5 * style.dpiFactor);
  // Turned by 90 degrees, the text takes up its height sideways, so the shaft is placed by size.y
  // in English and by size.x otherwise.
  const int lineX = x + (english ? size.y : size.x) + head;
  dc.SetPen(wxPen(kArrow));
  dc.SetBrush(wxBrush(kArrow));
  dc.DrawLine(lineX, from, lineX, to);
  dc.DrawLine(lineX, from, lineX - head, from + head);
  dc.DrawLine(lineX, from, lineX + head, from + head);
  dc.DrawLine(lineX, to, lineX - head, to - head);
  dc.DrawLine(lineX, to, lineX + head, to - head);
}

}  // namespace

LayerStackStyle LayerStackStyle::Make(double dpiFactor, const FontFaces& faces, int uiLanguage) {
  LayerStackStyle style;
  style.dpiFactor = dpiFactor;
  style.faces = faces;
  style.uiLanguage = uiLanguage;
  style.shownIcon = LoadTreeIcon(3014, dpiFactor);
  style.hiddenIcon = LoadTreeIcon(3015, dpiFactor);
  return style;
}

void DrawLayerStack(wxDC& dc, const Document& doc, const LayerStackStyle& style, int x, int y, int width, int height,
                    int n, std::vector<wxRect>* rects, bool highlight, bool icons, bool arrow, int markedLayer,
                    int markedSide) {
  if (n < 2) return;
  const double f = style.dpiFactor;
  const int c = x + width / 2;
  const int textX = c + static_cast<int>(10 * f);
  const int boxX = c + static_cast<int>(5 * f);
  Fill(dc, *wxWHITE, x, y, x + width, y + height);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(MakePointFont(style.faces.FontFaceMain, 100));
  dc.SetTextForeground(*wxBLACK);
  // This is an x coordinate in the device context, not a width: it includes the centre line c.
  int widest = 0;
  std::vector<wxRect> labels;
  for (const StackBand& band : LayerStackBands(n, x, y, width, height, icons, style.IconWidth(), f)) {
    const wxColour bar = band.side == 1 ? kPartsBar : band.side == 0 ? kWiringBar : kInsulationBar;
    Fill(dc, bar, band.barLeft, band.top, band.barRight, band.bottom);
    const wxString label = wxString::FromUTF8(BandLabel(band));
    const wxSize text = dc.GetTextExtent(label);
    int top = band.top, bottom = band.bottom;
    if (band.side == 1) {
      // The outer parts labels move a quarter of a line away from the wiring labels.
      const int shift = band.layer == 0 ? -text.y / 4 : text.y / 4;
      // With a text height of 16 the label and its icon move 4 pixels, up for layer 0 and down for
      // other layers. The bar is already filled and stays where it is.
      top += shift;
      bottom += shift;
    }
    const int textY = (top + bottom - text.y) / 2;
    // Insulation has no display flag, hence no icon and no label box.
    if (icons && band.side >= 0) {
      const wxBitmap& icon = IconOf(style, Shown(doc, band.layer, band.side));
      if (icon.IsOk()) dc.DrawBitmap(icon, c - icon.GetWidth(), (top + bottom - icon.GetHeight()) / 2);
    }
    if (band.side >= 0) {
      const bool marked = highlight && icons && band.layer == markedLayer && band.side == markedSide;
      // Filled before the text is drawn, since it covers the label's area as far as the right
      // edge.
      Fill(dc, marked ? kMarked : *wxWHITE, boxX, textY, x + width, textY + text.y);
    }
    dc.DrawText(label, textX, textY);
    // With c at 100 and a text 40 wide this gives 150, which LayerStackLabelsWidth reports as 50.
    widest = std::max(widest, c + text.x + 10);
    // Only position and height are known here; the left edge depends on the widest label and is
    // set after the loop.
    if (band.side <= 0) labels.emplace_back(0, textY, 0, text.y);
  }
  if (arrow) {
    // For 4 layers in a height of 140, t is 10 and the arrow runs from y + 20 to y + 120.
    const int t = height / (3 * n + 2);
    DrawThicknessArrow(dc, style, x, y + 2 * t, y + 3 * n * t);
  }
  if (rects) {
    for (wxRect r : labels) {
      r.x = widest;
      r.width = x + width - widest;
      rects->push_back(r);
    }
  }
}

// Measures parts labels too, although they get no rectangle, because they count towards the widest
// label in DrawLayerStack. The font set here stays selected in the device context.
int LayerStackLabelsWidth(wxDC& dc, const LayerStackStyle& style, int n) {
  dc.SetFont(MakePointFont(style.faces.FontFaceMain, 100));
  int widest = 0;
  for (const std::string& label : BandLabels(n, style))
    widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(label)).x + 10);
  return widest;
}

void DrawLayerStackParts(wxDC& dc, const Document& doc, const LayerStackStyle& style, int top, int width, int height,
                         int n, int markedLayer, int markedSide) {
  Fill(dc, *wxWHITE, 0, top, width, top + height);
  const int iconWidth = style.IconWidth();
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(MakePointFont(style.faces.FontFaceMain, 100));
  // Kept in a vector because the bands are walked twice, for the rows and then for the active
  // edges.
  const std::vector<StackBand> bands = LayerPanelBands(n, top, width, height, iconWidth);
  for (const StackBand& band : bands) {
    if (band.side < 0) {
      Fill(dc, kInsulationBar, band.barLeft, band.top, band.barRight, band.bottom);
      continue;
    }
    const bool marked = band.layer == markedLayer && band.side == markedSide;
    // The selection colour of an active side wins over the mark under the mouse; the bar and label
    // colours still follow the mark.
    const wxColour row = SideActive(doc, band.layer, band.side) ? highlight : marked ? kMarked : *wxWHITE;
    Fill(dc, row, 0, band.top, width, band.bottom);
    const wxBitmap& icon = IconOf(style, Shown(doc, band.layer, band.side));
    if (icon.IsOk()) dc.DrawBitmap(icon, 10, (band.top + band.bottom - icon.GetHeight()) / 2);
    const wxColour bar =
        band.side == 1 ? (marked ? kPartsBarMarked : kPartsBar) : (marked ? kWiringBarMarked : kWiringBar);
    Fill(dc, bar, band.barLeft, band.top, band.barRight, band.bottom);
    const wxString label = wxString::FromUTF8(BandLabel(band));
    const wxSize text = dc.GetTextExtent(label);
    dc.SetTextForeground(band.side == 1 ? *wxWHITE : marked ? kMarkedLabel : *wxBLACK);
    // The label is centred between the icon and the right edge with 30 pixels set aside, then
    // moved 20 right: icon 16, width 200 and text 40 give 16 + 57 + 20 = 93.
    dc.DrawText(label, iconWidth + (width - iconWidth - text.x - 30) / 2 + 20, (band.top + band.bottom - text.y) / 2);
  }
  // The active sides are underlined and overlined.
  for (const StackBand& band : bands) {
    // These 3-pixel lines lie outside the band itself, so they are drawn after the rows; otherwise
    // a neighbouring row's fill could cover them.
    if (band.side < 0 || !SideActive(doc, band.layer, band.side)) continue;
    Fill(dc, highlight, 0, band.top - 3, width, band.top);
    Fill(dc, highlight, 0, band.bottom, width, band.bottom + 3);
  }
}
