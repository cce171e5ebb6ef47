#pragma once
// The material setting dialog (modal): the wiring's and the insulation's thermal
// conductivity and the board's emissivity, on a copy handed back by OK.

#include <optional>

#include "forms/material_form.h"
#include "gui/dialogs/form_binder.h"
#include "gui/widgets/program_dialog.h"

class CDialogMATE : public ProgramDialog {
 public:
  CDialogMATE(wxWindow* parent, const MaterialValues& values);

  // Runs it modally: the values on OK, none on Cancel.
  std::optional<MaterialValues> Run();

 private:
  MaterialForm form_;
  FormBinder binder_;
};
