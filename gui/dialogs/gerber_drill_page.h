#pragma once
// The thermal via page of the "Gerber File" dialog: drill files as board artwork.
#include "gui/dialogs/gerber_page_panel.h"

class CDialogEx_GBF2 : public GerberPagePanel {
 public:
  CDialogEx_GBF2(wxWindow* parent, WindowServices& frame, DialogServices& services);
  void FillGeneral() override;
  // The connection lists offer "L1" to the last layer.
  void FillConnectionLayers();

 private:
  void ApplySettings() override;
  void UpdateButtons() override;
  void FillSelectionFields() override;
  // The plating of a drill object, mm, as the page shows it.
  static std::string PlatingText(double mm);
};
