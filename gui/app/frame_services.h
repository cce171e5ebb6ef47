#pragma once
// What the main frame's document gets from the layers above the model: the analysis
// grid and the calculation of the run layer, and the board view's values that a
// project keeps; and what the followers of a change ask of the board view's input.
#include "model/document.h"
#include "run/run_driver.h"
#include "shell/change_followers.h"

struct AppState;
class CWndGL;

class FrameServices : public DocumentServices, public ViewActivity {
 public:
  // The board view of the frame (not owned; null: none).
  void AttachCanvas(CWndGL* canvas) { canvas_ = canvas; }

  // The application whose calculation options the runs take (not owned).
  void SetAppState(const AppState* app) { app_ = app; }

  // The options of every calculation of the program, as the pages set them.
  RunOptions Options() const;

  void BuildMeshGrid(Document& doc) override;
  // The calculation with the options in force, the busy cursor shown while it lasts.
  void RunAnalysis(Document& doc) override;
  bool EditUnderWay() const override { return MouseButtonHeld(); }
  void StoreViewSettings(Document& doc) override;
  void TakeViewSettings(Document& doc) override;

  bool MouseButtonHeld() const override;
  bool TouchActive() const override;

 private:
  const AppState* app_ = nullptr;
  CWndGL* canvas_ = nullptr;
};
