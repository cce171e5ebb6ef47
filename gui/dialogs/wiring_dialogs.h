#pragma once
// The wiring-area and cut-out dialogs, modeless edit dialogs of the main frame: what
// the board view's mouse draws (rectangle or polygon wiring areas with the ratio of new
// areas; rectangular cut-outs or the polygonal board outline, which Reset removes) and
// the modify dialog of the wiring area the board view chose. Their rules are the
// forms' (forms/wiring_forms.h).
#include "forms/wiring_forms.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/form_binder.h"

class CPartObj_HaisenBox;
class DialogServices;

class CDialogHaisenBoxNew : public EditDialog {
 public:
  CDialogHaisenBoxNew(wxWindow* parent, DialogServices& services);
  // Shows the dialog for drawing rectangles (the button bar's Wiring).
  void ShowFilled();
  // Whether the ratio shown is one new areas cannot take.
  bool RatioRefused() const { return create_.CheckRate().has_value(); }

 private:
  void OnCloseRequest() override;
  WiringCreateForm create_;
  DialogServices& services_;
  FormBinder binder_;
};

class CDialogHaisenBoxProp : public EditDialog {
 public:
  CDialogHaisenBoxProp(wxWindow* parent, DialogServices& services);
  void ShowFor(const CPartObj_HaisenBox* area);
  void Refresh();

 private:
  // The name's field made wide enough for the name it shows.
  void FitNameField();

  WiringModifyForm modify_;
  DialogServices& services_;
  FormBinder binder_;
};

class CDialogMat0New : public EditDialog {
 public:
  CDialogMat0New(wxWindow* parent, DialogServices& services);
  // Shows the dialog for drawing rectangular cut-outs (the button bar's Cut PCB).
  void ShowFilled();
  // Fills again for the mouse mode in force (after the view drew an outline).
  void Refresh();

 private:
  void OnCloseRequest() override;
  CutoutCreateForm cutout_;
  DialogServices& services_;
  FormBinder binder_;
};
