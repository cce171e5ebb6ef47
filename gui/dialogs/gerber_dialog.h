#pragma once
// The modeless "Gerber File" dialog of the main frame: a notebook with the wiring page
// (Gerber or ".gbf" files per layer) and the thermal via page (drill files as board
// artwork). Made hidden with the frame; the board size dialog's "Settings of wiring
// data" opens it. Its rules are the pages' (forms/gerber_page.h).
//
// Its pages: gui/dialogs/gerber_wiring_page.h, gui/dialogs/gerber_drill_page.h; what
// they share and the ids of their controls: gui/dialogs/gerber_page_panel.h.

#include "gui/dialogs/gerber_drill_page.h"
#include "gui/dialogs/gerber_wiring_page.h"
#include "gui/widgets/program_dialog.h"

class WindowServices;
class wxNotebook;

class CDialogEx_GBF0 : public ProgramDialog {
 public:
  explicit CDialogEx_GBF0(WindowServices& frame);

  // Placed at the frame's left edge 200 pixels below its top, both pages rebuilt from
  // the model, and shown.
  void Open();
  // Both pages write their rows again (kept or rebuilt) and the values of the grid.
  void RefreshPages(bool keepRows);

  wxNotebook* tabs() const { return tabs_; }
  CDialogEx_GBF1& wiringPage() const { return *wiring_; }
  CDialogEx_GBF2& drillPage() const { return *drill_; }
  // The page shown: 0 wiring, 1 thermal via (what the preview shows).
  int CurrentTab() const;

 private:
  // Keeps the dialog within the screen's width.
  void FitToScreen();
  // Sized anew to what its pages need.
  void Relayout();

  WindowServices& frame_;
  DialogServices& services_;
  wxNotebook* tabs_;
  CDialogEx_GBF1* wiring_;
  CDialogEx_GBF2* drill_;
  wxSize fittedFrame_;  // the window manager's frame the dialog was last fitted with
};
