#pragma once
// The wiring page of the "Gerber File" dialog: Gerber or ".gbf" files per layer.
#include "gui/dialogs/gerber_page_panel.h"

class CDialogEx_GBF1 : public GerberPagePanel {
 public:
  CDialogEx_GBF1(wxWindow* parent, WindowServices& frame, DialogServices& services);
  void FillGeneral() override;

 private:
  void ApplySettings() override;
  void UpdateButtons() override;
  void FillSelectionFields() override;
  void ReadSwitches();
};
