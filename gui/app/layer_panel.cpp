/*
 * Draws the board's layer stack and turns mouse positions over it into hover marks, display
 * switches and layer selections. Painting and hit testing both work from the layer count, the DPI
 * factor and the client height, so a row is found where it was drawn. A move or press stores the
 * row and side under the mouse in HoverRow and HoverSide, and the repaint that follows reads them.
 * A press also changes the document and commits the change.
 */
#include "gui/app/layer_panel.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "gui/app/control_strip.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "model/document.h"
#include "model/host.h"
#include "gui/widgets/font_faces.h"
#include "gui/view/gl_view.h"

CWndLayers::CWndLayers(wxWindow* parent, wxWindowID id, CMainFrame& frame, double dpiFactor)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE),
      frame_(frame),
      style_(LayerStackStyle::Make(dpiFactor, theApp().state().Fonts, theApp().state().UILanguage)) {
  // wxAutoBufferedPaintDC in OnPaint requires this style; OnPaint therefore has to cover the whole
  // client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
  Bind(wxEVT_MOTION, &CWndLayers::OnMouseMove, this);
  // A second press soon after the first comes as a double click: it is a press too.
  Bind(wxEVT_LEFT_DOWN, &CWndLayers::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CWndLayers::OnLeftDown, this);
}

CWndLayers* CWndLayers::CreateFloating(CMainFrame& frame, double dpiFactor) {
  // The tool window owns the panel as its child, and the main frame owns the tool window, so the
  // returned pointer needs no delete. To show the list, show the panel's parent.
  auto* window = new wxFrame(&frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 180),
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT |
                                 wxFRAME_TOOL_WINDOW | wxCLIP_CHILDREN);
  auto* panel = new CWndLayers(window, wxID_ANY, frame, dpiFactor);
  window->Bind(wxEVT_SIZE, [window, panel](wxSizeEvent&) { panel->SetSize(window->GetClientSize()); });
  window->Bind(wxEVT_CLOSE_WINDOW, [window](wxCloseEvent& event) {
    // A close that cannot be refused goes on to the toolkit's own handler, which destroys the
    // window and the panel with it.
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    // Refusing the close and hiding instead keeps the panel pointer valid for the next showing.
    event.Veto();
    window->Hide();
  });
  return panel;
}

void CWndLayers::ClearHover() {
  HoverRow = HoverSide = -1;
  Refresh(false);
}

void CWndLayers::OnPaint() {
  wxAutoBufferedPaintDC dc(this);
  const Document& doc = frame_.doc;
  const wxSize client = GetClientSize();
  const double f = style_.dpiFactor;
  const int n = doc.LayerCount();
  const bool docked = doc.Settings.ShowMsgWindow2 != 0;
  const int h0 = LayerPanelHeaderHeight(f);
  const int stack = LayerPanelStackHeight(n, f, client.y);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, client.x, client.y);
  if (docked) {
    DrawLayerStackParts(dc, doc, style_, h0, client.x, stack, n, HoverRow, HoverSide);
  } else {
    DrawLayerStack(dc, doc, style_, 0, h0, client.x, stack, n, nullptr, true, true, false, HoverRow, HoverSide);
  }
  // The bands below and above the stack are whitened after the diagram, covering whatever it drew
  // outside its own height. The header texts must come later still, or this would erase them.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, h0 + stack, client.x, client.y - h0 - stack);
  dc.DrawRectangle(0, 0, client.x, h0);

  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(MakePointFont(style_.faces.FontFaceUI, 100));
  dc.SetTextForeground(docked ? *wxBLACK : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  const wxString active = wxString::FromUTF8(TranslateText("$ACTIVELAYER"));
  const wxString show = wxString::FromUTF8(TranslateText("$SHOW"));
  const int y = static_cast<int>(10 * f);
  const int w = client.x;
  const int activeWidth = dc.GetTextExtent(active).x, showWidth = dc.GetTextExtent(show).x;
  int activeX, showX, showBoldX;
  if (docked) {
    const int i = LayerListIndent(f), l = static_cast<int>(10 * f);
    // Centres the text in what is left after the indent and three margins, two of them on the
    // left. With w 150, indent 20, l 10 and a text 60 wide: 20 + 40 / 2 + 20 = 60.
    activeX = i + (w - activeWidth - i - 3 * l) / 2 + 2 * l;
    showX = static_cast<int>(2 * f);
    showBoldX = static_cast<int>(3 * f);
  } else {
    // Centred in the right half, while the other text ends at the middle: with w 300 and a text 80
    // wide, 150 + 70 / 2 = 185.
    activeX = w / 2 + (w / 2 - activeWidth) / 2;
    showX = w / 2 - showWidth;
    showBoldX = showX + 1;
  }
  // Each text twice, one pixel apart: a bold look in any face.
  dc.DrawText(active, activeX, y);
  dc.DrawText(active, activeX + 1, y);
  dc.DrawText(show, showX, y);
  dc.DrawText(show, showBoldX, y);
}

void CWndLayers::OnMouseMove(wxMouseEvent& event) {
  const LayerPanelSpot spot =
      LayerPanelHover(frame_.doc.LayerCount(), style_.dpiFactor, GetClientSize().y, event.GetY());
  HoverRow = spot.row;
  HoverSide = spot.side;
  if (spot.row >= 0) SetCursor(wxCursor(wxCURSOR_ARROW));
  Refresh(false);
  event.Skip();
}

void CWndLayers::OnLeftDown(wxMouseEvent& event) {
  Document& doc = frame_.doc;
  // The row under the press, also when no move came before it.
  const LayerPanelSpot spot = LayerPanelHover(doc.LayerCount(), style_.dpiFactor, GetClientSize().y, event.GetY());
  HoverRow = spot.row;
  HoverSide = spot.side;
  // A press outside the rows still updates the hover mark and repaints, but changes nothing in the
  // document.
  if (HoverRow >= 0 && HoverRow < doc.LayerCount()) {
    const bool docked = doc.Settings.ShowMsgWindow2 != 0;
    switch (LayerPanelClick(docked, event.GetX(), GetClientSize().x, style_.dpiFactor)) {
      case LayerPanelAction::kToggleDisplay: {
        CObjLayer& layer = *doc.Layers[HoverRow];
        // A reference, so the flip below writes straight into the layer; the commit comes after
        // it.
        int& flag = HoverSide == 1 ? layer.isDrawParts : layer.isDrawOthers;
        flag = !flag;
        doc.Changes.Commit(Change::Visibility);
        break;
      }
      case LayerPanelAction::kSelectSide: SelectLayerSide(HoverRow, HoverSide, event.ControlDown()); break;
      case LayerPanelAction::kNone: break;
    }
  }
  Refresh(false);
  // Lets the toolkit's default handling of the press run too, such as giving the window focus.
  event.Skip();
}

// Public, so it checks the row itself; the side is passed on unchecked. The leading :: below is
// needed because the member's name hides the free function that does the work.
void CWndLayers::SelectLayerSide(int row, int side, bool ctrl) {
  Document& doc = frame_.doc;
  if (row < 0 || row >= doc.LayerCount()) return;
  ::SelectLayerSide(doc, row, side, ctrl);
  // A side chosen in the list is kept with the board as a selection is: an undo step.
  doc.Changes.Commit(Change::ActiveLayer | Change::Selection);
}
