#pragma once
// The via block dialogs, modeless edit dialogs of the main frame: create (through
// hole or interstitial via) and modify (the block the board view chose). Their rules
// are the forms' (forms/via_forms.h). Closing either returns the board view's
// mouse to selecting.
#include "forms/via_forms.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/form_binder.h"

class CPartObj_Beer;
class DialogServices;

class ViaDialogBase : public EditDialog {
 protected:
  ViaDialogBase(wxWindow* parent, const char* captionKey, const char* applyKey, ViaFormBase& form,
                DialogServices& services);
  void Refill() { binder_.Write(form_.form); }
  // After a refused Create or Apply the field to correct has the focus, its text selected.
  void FocusRefusedField();
  void OnCloseRequest() override;
  virtual void OnApply() = 0;
  // A type radio or the Filled check box was clicked.
  virtual void OnChoice(int id) = 0;

  ViaFormBase& form_;
  DialogServices& services_;
  FormBinder binder_;
};

class CDialogBeerNew : public ViaDialogBase {
 public:
  CDialogBeerNew(wxWindow* parent, DialogServices& services);
  void ShowFilled();

 private:
  void OnApply() override;
  void OnChoice(int id) override;
  ViaCreateForm create_;
};

class CDialogBeerProp : public ViaDialogBase {
 public:
  CDialogBeerProp(wxWindow* parent, DialogServices& services);
  void ShowFor(const CPartObj_Beer* block);
  void Refresh();

 private:
  void OnApply() override;
  void OnChoice(int id) override;
  ViaModifyForm modify_;
};
