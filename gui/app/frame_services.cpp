#include "gui/app/frame_services.h"

#include <wx/utils.h>

#include "run/mesh_grid.h"
#include "shell/app_state.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"
#include "gui/widgets/message_boxes.h"

namespace {

// The OpenGL board view as the frame render sees it.
class CanvasPort : public BoardViewPort {
 public:
  explicit CanvasPort(CWndGL& canvas) : canvas_(canvas) {}
  void Redraw(int) override { canvas_.Redraw(); }
  bool MouseButtonHeld() const override {
    return canvas_.LButtonIsDown || canvas_.MButtonIsDown || canvas_.RButtonIsDown;
  }
  bool TouchActive() const override { return canvas_.TouchActive != 0; }
  void ClearParticles() override { canvas_.ClearParticles(); }
  void StoreWindowSettings() override { ::StoreWindowSettings(canvas_); }
  void TakeWindowSettings() override { ::TakeWindowSettings(canvas_); }

 private:
  CWndGL& canvas_;
};

}  // namespace

FrameServices::FrameServices() = default;
FrameServices::~FrameServices() = default;

void FrameServices::AttachCanvas(CWndGL* canvas) {
  canvasPort_ = canvas ? std::make_unique<CanvasPort>(*canvas) : nullptr;
  view_ = canvasPort_.get();
}

void FrameServices::BuildMeshGrid(Document& doc) { ::BuildMeshGrid(doc); }

RunOptions FrameServices::Options() const { return app_ ? CalculationOptions(*app_) : RunOptions(); }

void FrameServices::Render(Document& doc, int mode) {
  Messages messages;
  RenderFrame(doc, mode, view_, messages);
  ShowMessages(messages);
}

void FrameServices::RunAnalysis(Document& doc) {
  // The window does not answer while the solver runs.
  wxBusyCursor busy;
  ::RunAnalysis(doc, Options());
}
