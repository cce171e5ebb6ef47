#pragma once
// The environment dialog (modal): ambient temperature, natural or forced air, wind
// velocity and direction, and the board's orientation, on a copy handed back by OK.

#include <optional>

#include "forms/environment_form.h"
#include "gui/dialogs/form_binder.h"
#include "gui/widgets/program_dialog.h"

class WindowServices;

class CDialogEnv : public ProgramDialog {
 public:
  CDialogEnv(wxWindow* parent, const EnvironmentValues& values);

  // Runs it modally: the values on OK, none on Cancel.
  std::optional<EnvironmentValues> Run();

 private:
  // Writes the form and fits the dialog to the rows it shows now: the rows of one
  // orientation replace the other's, and none is squeezed below its height.
  void WriteAndFit();

  EnvironmentForm form_;
  FormBinder binder_;
};

// The button bar's Environment command: the result display is off while the dialog is
// open; OK gives the values to the board, estimates the enclosure again and redraws.
void ShowEnvironmentDialog(WindowServices& frame);
