#pragma once
// What the main frame's document gets from the layers above the model: the analysis
// grid and the calculation of the run layer, and the frame render, which registers
// model changes and has the board view draw.
#include "app/core/frame_render.h"
#include "model/document.h"

class FrameServices : public DocumentServices {
 public:
  // The board view that draws the frames (not owned; null: none).
  void SetView(BoardViewPort* view) { view_ = view; }
  BoardViewPort* view() const { return view_; }

  void BuildMeshGrid(Document& doc) override;
  void RunAnalysis(Document& doc) override;
  void Render(Document& doc, int mode) override { RenderFrame(doc, mode, view_); }
  void ClearParticles(Document&) override {
    if (view_) view_->ClearParticles();
  }

 private:
  BoardViewPort* view_ = nullptr;
};
