#pragma once
// What the main frame's document gets from the layers above the model: the analysis
// grid and the calculation of the run layer, and the board view's values that a
// project keeps; and what the followers of a change ask of the board view's input.
#include "model/document.h"
#include "shell/change_followers.h"

class CWndGL;

class FrameServices : public DocumentServices, public ViewActivity {
 public:
  // The board view of the frame (not owned; null: none).
  void AttachCanvas(CWndGL* canvas) { canvas_ = canvas; }

  void BuildMeshGrid(Document& doc) override;
  void RunAnalysis(Document& doc) override;
  void StoreViewSettings(Document& doc) override;
  void TakeViewSettings(Document& doc) override;

  bool MouseButtonHeld() const override;
  bool TouchActive() const override;

 private:
  CWndGL* canvas_ = nullptr;
};
