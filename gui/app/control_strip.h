#pragma once
// The control strip: the pane that chooses the active layer side (a caption, the
// layer combo and the "Setting" button that shows the layer list).
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/widgets/pane_base.h"

class CMainFrame;

class CWndCtrl : public CWndBase {
 public:
  enum { kLayerComboId = 1012, kCaptionId = 1013, kLayerListButtonId = 1049 };

  CWndCtrl(wxWindow* parent, wxWindowID id, CMainFrame& frame, double dpiFactor);

  // Takes new combo entries (the layers changed, a project was read): the entry of the
  // board's active layer side is selected and applied, the first one when it has none.
  void FillLayerEntries(const std::vector<std::string>& entries);
  // The selected entry becomes the active layer side.
  void OnLayerComboSelChange();
  // Makes side `side` (1 parts, 0 wiring) of layer `index` the only active side,
  // deselects everything and commits the switch, which the tree, the view and the
  // buttons follow.
  void SetActiveLayer(int index, int side);
  // The entries the combo holds.
  std::vector<std::string> LayerEntries() const;
  // Selects the entry of the active side (none when no entry names it).
  void SelectActiveLayerEntry();
  // Shows the layer list: the docked panel when the frame shows it, else the floating one.
  void OnShowLayerList();

  wxChoice* layerCombo() const { return combo_; }
  wxButton* layerListButton() const { return button_; }

  // Hides the modeless object dialogs that work on the active layer; the dialogs
  // install it.
  std::function<void()> hideObjectDialogs;

 private:
  void PlaceControls();

  CMainFrame& frame_;
  double dpi_;
  wxStaticText* caption_;
  wxChoice* combo_;
  wxButton* button_;
};
