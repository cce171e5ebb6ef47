#pragma once
// What the main frame's document and its followers get from the windows: the board
// view's values that a project keeps, the options of the calculations, what the undo
// history and the calculation trigger ask of the board view's input, and the busy
// cursor and the progress window while a calculation runs.
#include <memory>

#include "model/document.h"
#include "run/run_driver.h"
#include "shell/calculation_trigger.h"
#include "shell/change_followers.h"

struct AppState;
class CalculationProgress;
class CWndGL;
class wxWindow;
class ViewEditing;

class FrameServices : public DocumentServices, public EditActivity, public BusyIndicator {
 public:
  FrameServices();
  ~FrameServices() override;
  // The main window the progress of a calculation shows over, and the document whose
  // title it names (not owned; null: none).
  void AttachFrame(wxWindow* frame, const Document* doc) {
    frame_ = frame;
    doc_ = doc;
  }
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

  // The busy cursor and the calculation's progress window: the window takes no input
  // while the calculation runs, but draws and shows how far it has come.
  void BeginBusy() override;
  void EndBusy() override;
  const ImportProgress& BusyProgress() override;

 private:
  const AppState* app_ = nullptr;
  CWndGL* canvas_ = nullptr;
  const ViewEditing* editing_ = nullptr;
  wxWindow* frame_ = nullptr;
  const Document* doc_ = nullptr;
  std::unique_ptr<CalculationProgress> calculation_;  // while a calculation runs
};
