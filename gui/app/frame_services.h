#pragma once
// What the main frame's document gets from the layers above the model: the analysis
// grid and the calculation of the run layer, and the frame render, which registers
// model changes and has the board view draw.
#include <memory>

#include "shell/frame_render.h"
#include "model/document.h"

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

  void BuildMeshGrid(Document& doc) override;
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
  BoardViewPort* view_ = nullptr;
  std::unique_ptr<BoardViewPort> canvasPort_;
};
