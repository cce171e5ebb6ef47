#pragma once
// What the main frame's document and its followers get from the windows: the board
// view's values that a project keeps, the options of the calculations, what the undo
// history and the calculation trigger ask of the board view's input, and the busy
// cursor while a calculation runs.
#include "model/document.h"
#include "run/run_driver.h"
#include "shell/calculation_trigger.h"
#include "shell/change_followers.h"

struct AppState;
class CWndGL;
class ViewEditing;

class FrameServices : public DocumentServices, public EditActivity, public BusyIndicator {
 public:
  // The board view of the frame (not owned; null: none).
  void AttachCanvas(CWndGL* canvas) { canvas_ = canvas; }
  // The board view's editing, whose drag holds back a calculation (not owned; null: none).
  void AttachEditing(const ViewEditing* editing) { editing_ = editing; }

  // The application whose calculation options the runs take (not owned).
  void SetAppState(const AppState* app) { app_ = app; }

  // The options of every calculation of the program, as the pages set them.
  RunOptions Options() const;

  void StoreViewSettings(Document& doc) override;
  void TakeViewSettings(Document& doc) override;

  // A mouse button held in the board view (the editor's drag among them); the view's
  // touch contact.
  bool EditUnderWay() const override;
  bool TouchUnderWay() const override;

  // The busy cursor: the window does not answer while the solver runs.
  void BeginBusy() override;
  void EndBusy() override;

 private:
  const AppState* app_ = nullptr;
  CWndGL* canvas_ = nullptr;
  const ViewEditing* editing_ = nullptr;
};
