#pragma once
// The heat-sink dialog (modeless, made hidden with the frame): the type, size, distance
// from the board, material and fins of the current heat sink, or of the next one Create
// makes, and the contact list under them: the board and the components the sink meets,
// with the TIM switch, its conductivity and the contact resistance edited in the grid.
// The rules are the form's (forms/heat_sink_form.h); the sink is held by
// reference, so a sink deleted, undone or replaced by a load leaves the dialog without one.
#include <functional>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

#include "forms/heat_sink_form.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/form_binder.h"

class CPartObj_Cool;
class DialogServices;
class wxGrid;
class wxPanel;
class wxSizer;

class CDialogDDD : public EditDialog {
 public:
  struct Hooks {
    std::function<void()> togglePreview;  // the 3-D preview on or off
    std::function<bool()> previewOn;
  };
  CDialogDDD(wxWindow* parent, DialogServices& services, Hooks hooks);

  // Shows the dialog for `sink` (null: the new-heat-sink values), with its contacts.
  void ShowFor(CPartObj_Cool* sink);
  // The board view moved the sink: it becomes the current one; a shown dialog fills
  // again and recomputes its contacts.
  void Follow(CPartObj_Cool& sink);
  // Filled again (after a load, undo or deletion the sink may be gone).
  void Refresh();
  // The enable rule again (the enclosure may have been switched on or off).
  void UpdateEnableState();
  CPartObj_Cool* CurrentSink() const;
  HeatSinkForm& form() { return form_; }
  wxGrid& contactGrid() const { return *grid_; }
  bool ContactListShown() const;

 private:
  // What a control does through the form: `act` runs between the controls read into the
  // form and the form written back; `before` and `after` are the window's own steps.
  struct FormRoute {
    wxEventTypeTag<wxCommandEvent> type;
    std::vector<int> ids;
    std::function<void()> act;
    std::function<void()> after = nullptr;
    std::function<void()> before = nullptr;
  };
  // The name, type, size and material fields; the plate fin's own fields; the folded
  // contact list; the button row.
  void BuildSinkFields(wxSizer* all);
  void BuildFinFields(wxSizer* all);
  void BuildContactList();
  wxSizer* BuildButtons();
  void BindControls();
  // The one handler of every control the form reads.
  void OnFormControl(const FormRoute& route);
  void OnCloseRequest() override;
  // The form's values and the contact rows into the controls.
  void WriteAll();
  void WriteRows();
  // The column titles, each on two lines when it is wider than its cells; the
  // `narrowest` on as many lines as keep it within its cells' width.
  void WriteTitles(bool narrowest);
  // Fitted to what is shown, and kept on its display.
  void FitOnScreen();
  void OnCellChanged(int row, int gridColumn);
  // After Create, Apply, Preview or OK: false when a field was refused (the form told
  // why); the field then has the cursor for the user to correct.
  bool FieldsTaken();
  void EndPreview();

  DialogServices& services_;
  Hooks hooks_;
  HeatSinkForm form_;
  FormBinder binder_;
  wxPanel* fins_ = nullptr;  // the plate fin's own controls
  wxPanel* contacts_ = nullptr;
  wxGrid* grid_ = nullptr;
  std::vector<std::pair<wxString, wxString>> titles_;  // of the list's columns: the title, the unit
};
