#pragma once
// The component dialogs: create (new-part values, Create on the current layer),
// modify (the component the board view chose), translate/copy (the selected objects)
// as modeless edit dialogs of the main frame, and the modal placement rotation. Their
// rules are the forms' (forms/part_forms.h).

#include "forms/part_forms.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/form_binder.h"
#include "gui/widgets/program_dialog.h"

class CPartObj_Part;
class DialogServices;

// What the create and the modify dialog share: the same controls, the enable rule.
class PartDialogBase : public EditDialog {
 protected:
  PartDialogBase(wxWindow* parent, const char* captionKey, const char* applyKey, PartFormBase& form,
                 DialogServices& services);
  // The values the form shows, into the controls.
  void Refill() { binder_.Write(form_.form); }
  void ReadAll() { binder_.ReadAll(form_.form); }
  virtual void OnApply() = 0;

  PartFormBase& form_;
  DialogServices& services_;
  FormBinder binder_;
};

class CDialogPartsNew : public PartDialogBase {
 public:
  CDialogPartsNew(wxWindow* parent, DialogServices& services);
  // Shows the dialog filled from the new-part values.
  void ShowFilled();

 private:
  void OnApply() override;
  PartCreateForm create_;
};

class CDialogPartsProp : public PartDialogBase {
 public:
  CDialogPartsProp(wxWindow* parent, DialogServices& services);
  // Shows the dialog for `part` (null: none).
  void ShowFor(const CPartObj_Part* part);
  // Fills again from its component (none when it is gone).
  void Refresh();

 private:
  void OnApply() override;
  PartModifyForm modify_;
};

class CDialogPartsCopy : public EditDialog {
 public:
  CDialogPartsCopy(wxWindow* parent, DialogServices& services);
  void ShowFilled();

 private:
  void OnCloseRequest() override;
  PartCopyForm copy_;
  DialogServices& services_;
  FormBinder binder_;
};

// The placement rotation, modal: quarter turns clockwise, or none on Cancel.
class CDialogLocate : public ProgramDialog {
 public:
  CDialogLocate(wxWindow* parent, int quarterTurns);
  std::optional<int> Run();

 private:
  RotationForm rotation_;
  FormBinder binder_;
};
