/*
 * Turns a choice in the layer combo into the document's active layer side and keeps the combo in
 * step with it. OnLayerComboSelChange parses the chosen text and hands it to SetActiveLayer, which
 * changes the document first and then refreshes what shows it. SelectActiveLayerEntry works the
 * other way, from document to combo. The entry text is the only link between a combo row and its
 * side.
 */
#include "gui/app/control_strip.h"

#include <algorithm>

#include "shell/layer_controls.h"
#include "gui/app/layer_panel.h"
#include "gui/app/main_frame.h"
#include "model/host.h"
#include "gui/view/gl_view.h"

CWndCtrl::CWndCtrl(wxWindow* parent, wxWindowID id, CMainFrame& frame, double dpiFactor)
    : CWndBase(parent, id), frame_(frame), dpi_(dpiFactor) {
  button_ = new wxButton(this, kLayerListButtonId, wxString::FromUTF8(TranslateText("$PROP")));
  combo_ = new wxChoice(this, kLayerComboId);
  caption_ = new wxStaticText(this, kCaptionId, wxString::FromUTF8(TranslateText("$DSPACTVLAYER")), wxDefaultPosition,
                              wxDefaultSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  for (wxWindow* child :
       {static_cast<wxWindow*>(button_), static_cast<wxWindow*>(combo_), static_cast<wxWindow*>(caption_)}) {
    child->SetFont(frame.mainFont());
  }
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) { PlaceControls(); });
  combo_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnLayerComboSelChange(); });
  button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowLayerList(); });
}

void CWndCtrl::PlaceControls() {
  const wxSize client = GetClientSize();
  // Scales a length by the DPI factor and drops the fraction: at 1.5, 3 becomes 4.
  const auto s = [this](int v) { return static_cast<int>(v * dpi_); };
  caption_->SetSize(0, s(3), client.x, s(20));
  // The button takes the right-hand 40 units and the combo the rest, at least one pixel. At factor
  // 1.5 a 200 pixel pane gives the combo 140 and starts the button at 140.
  combo_->SetSize(0, s(20), std::max(client.x - s(40), 1), -1);
  button_->SetSize(std::max(client.x - s(40), 0), s(20), s(40), s(24));
}

void CWndCtrl::FillLayerEntries(const std::vector<std::string>& entries) {
  combo_->Clear();
  for (const std::string& entry : entries) combo_->Append(wxString::FromUTF8(entry));
  if (entries.empty()) return;
  // A board that names its active layer side (a project saved by the program) keeps it,
  // so that saving it again changes nothing; one that names none gets the first entry.
  combo_->SetSelection(std::max(0, ActiveLayerEntry(entries, frame_.doc, TranslateText("$PARTS"))));
  // SetSelection sends no wxEVT_CHOICE, so the handler has to be called here for the entry to take
  // effect.
  OnLayerComboSelChange();
}

void CWndCtrl::OnLayerComboSelChange() {
  const int selected = combo_->GetSelection();
  if (selected != wxNOT_FOUND) {
    const LayerEntry entry = ParseLayerEntry(combo_->GetString(selected).utf8_string(), TranslateText("$PARTS"));
    if (entry.valid) SetActiveLayer(entry.layer, entry.partsSide ? 1 : 0);
  }
  if (CWndLayers* list = frame_.floatingLayerList()) list->ClearHover();
}

void CWndCtrl::SetActiveLayer(int index, int side) {
  Document& doc = frame_.doc;
  SetActiveLayerSide(doc, index, side);
  Host& host = GetHost();
  host.RebuildModelTree();
  Refresh();
  doc.Services().Render(doc, 1);
  host.UpdateWorkflowButtons();
  // An empty std::function throws when called, and this one stays empty until installed.
  if (hideObjectDialogs) hideObjectDialogs();
  frame_.RefreshLayerLists();
}

void CWndCtrl::SelectActiveLayerEntry() {
  std::vector<std::string> entries;
  for (unsigned i = 0; i < combo_->GetCount(); ++i) entries.push_back(combo_->GetString(i).utf8_string());
  // No choice event follows, so matching the combo to the document starts no further side switch.
  combo_->SetSelection(ActiveLayerEntry(entries, frame_.doc, TranslateText("$PARTS")));
}

void CWndCtrl::OnShowLayerList() {
  Document& doc = frame_.doc;
  if (doc.Settings.ShowMsgWindow2) {
    Refresh();
    frame_.boardView()->SetStandardView(0, 1);
    frame_.LayoutPanes();
    return;
  }
  CWndLayers* list = frame_.floatingLayerList();
  if (!list) return;
  wxWindow* window = wxGetTopLevelParent(list);
  const wxRect outer = frame_.GetScreenRect();
  const wxPoint button = button_->GetScreenPosition();
  // GetRight is the last pixel inside the frame, hence the + 1 to align the right edges. The
  // height grows by 40 per layer: four layers give 260.
  window->SetSize(outer.GetRight() + 1 - 300, button.y + 30, 300, 40 * doc.LayerCount() + 100);
  window->Show();
  window->Raise();
}
