#pragma once
// What the main frame's document gets from the layers above the model: the analysis
// grid and the calculation of the run layer, and the frame render, which registers
// model changes and has the board view draw.
#include <memory>

#include "shell/frame_render.h"
#include "model/document.h"
#include "run/run_driver.h"

struct AppState;
class CWndGL;

class FrameServices : public DocumentServices {
 public:
  FrameServices();
  ~FrameServices() override;

  // The view that draws the frames (not owned; null: none).
  void SetView(BoardViewPort* view) { view_ = view; }
  BoardViewPort* view() const { return view_; }
  // The board view of the frame becomes the view (null: none).
  void AttachCanvas(CWndGL* canvas);

  // The application whose calculation options the runs take (not owned).
  void SetAppState(const AppState* app) { app_ = app; }

  // The options of every calculation of the program, as the pages set them.
  RunOptions Options() const;

  void BuildMeshGrid(Document& doc) override;
  // The calculation with the options in force, the busy cursor shown while it lasts.
  void RunAnalysis(Document& doc) override;
  bool EditUnderWay() const override { return view_ && view_->MouseButtonHeld(); }
  void Render(Document& doc, int mode) override;
  void ClearParticles(Document&) override {
    if (view_) view_->ClearParticles();
  }
  void StoreViewSettings(Document&) override {
    if (view_) view_->StoreWindowSettings();
  }
  void TakeViewSettings(Document&) override {
    if (view_) view_->TakeWindowSettings();
  }

 private:
  const AppState* app_ = nullptr;
  BoardViewPort* view_ = nullptr;
  std::unique_ptr<BoardViewPort> canvasPort_;
};
