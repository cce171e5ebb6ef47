#pragma once
// The button bar across the top of the main window: the thirteen workflow image
// buttons, the Undo, Redo, parts-list and library text buttons, and the 100 ms timer
// that ticks the calculation trigger (shell/calculation_trigger.h), which decides when
// the board is calculated. Commands whose
// dialogs live elsewhere are installed by their owners (SetCommand). The buttons
// follow the document's channel: the workflow buttons every change but a redraw or a
// camera move, Undo and Redo every change the undo history keeps.
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <map>

#include "model/model_changes.h"
#include "shell/button_bar_logic.h"
#include "shell/calculation_trigger.h"

class CWndButtonPush;
class Document;

class CDialogBtns : public wxPanel {
 public:
  // `trigger` (the frame's) outlives the bar: the Result command and the timer's ticks go to it.
  CDialogBtns(wxWindow* parent, Document& doc, CalculationTrigger& trigger, int language, double dpiFactor);

  // Installs the action of a command id (replacing an earlier one).
  void SetCommand(int id, std::function<void()> action) { commands_[id] = std::move(action); }
  // Runs the command as its button would; false when none is installed for `id`.
  bool RunCommand(int id);
  // Enables the workflow buttons by the model's state.
  void UpdateWorkflowButtons();
  // Lays the image buttons out for a strip `stripWidth` pixels wide (narrower, or on
  // more rows, when the window is narrower than its screen); the height the strip must
  // show of the bar: down to the lowest button.
  int FitToWidth(int stripWidth);
  void EnableUndoRedo(bool undo, bool redo);

  CWndButtonPush* imageButton(int command) const;
  wxButton* textButton(int id) const;
  CalculationTrigger& trigger() { return trigger_; }
  // Stops the timer's calculations for good: the window is closing and its work folder
  // may be gone before the window is.
  void StopCalculations() {
    recalcTimer_.Stop();
    trigger_.Stop();
  }
  bool CalculationsScheduled() const { return recalcTimer_.IsRunning(); }

 private:
  void OnCommand(wxCommandEvent& event);

  Document& doc_;
  CalculationTrigger& trigger_;
  wxTimer recalcTimer_;
  std::map<int, CWndButtonPush*> imageButtons_;
  double dpiFactor_ = 1;
  int screenWidth_ = 0;
  std::map<int, wxButton*> textButtons_;
  std::map<int, std::function<void()>> commands_;
  ChangeSubscription workflow_;
  ChangeSubscription undo_;
};
