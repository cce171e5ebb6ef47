#pragma once
// The IDF options dialog ("IDF File"): which parts of a read IDF board are loaded
// (the board outline, the components, the drilled holes as thermal vias), previewed
// by the board view while it is open. Made once by the main frame, hidden; its Load
// empties the board and hands over to the board dialog, its Cancel (also the close
// box and Escape) abandons the import.
#include <functional>

#include "forms/form_state.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/form_binder.h"

class IdfImportRoad;

class CDialogEx_IDF : public EditDialog {
 public:
  CDialogEx_IDF(wxWindow* parent, IdfImportRoad& road);

  // The check boxes take the import's options.
  void FillOptions();
  void OnLoad();
  void OnCancel();

  // After Load has emptied the board: the board dialog that builds the new one is due.
  std::function<void()> afterLoad;
  // The board view draws again (the preview follows the options).
  std::function<void()> redraw;
  // After Cancel: the board view goes back to what it showed before the import.
  std::function<void()> afterCancel;

 private:
  void OnCloseRequest() override { OnCancel(); }
  void OnCheck(int id);

  IdfImportRoad& road_;
  FormState form_;
  FormBinder binder_;
};
