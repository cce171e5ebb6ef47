#pragma once
// The board view as the windows around it reach it: the dialogs ask it for a frame,
// move its camera, fly the 3-D preview and show the artwork's conductivity map. The
// view implements it; the main frame hands it to the windows that need it.
#include "shell/camera_pose.h"

// The conductivity map the artwork dialog shows over the board instead of the model.
struct ConductivityPreview {
  int ShowCondPreview = 0;
  // What the map shows, set from the artwork dialog's selected page: 0 the wiring
  // ratios, 1 the via ratios times ViaPreviewScale (1, or 100 with its "x100" check),
  // -1 nothing.
  int CondPreviewTab = 0;
  double ViaPreviewScale = 1;
};

class BoardViewControl {
 public:
  virtual ~BoardViewControl() = default;

  // A frame of the current state at the next paint.
  virtual void Redraw() = 0;
  // The orthographic volume from the client size and the board's aspect.
  virtual void SetProjection() = 0;
  // The camera's pose, and a new one (drawn at the next frame).
  virtual CameraPose Camera() const = 0;
  virtual void SetCamera(const CameraPose& pose) = 0;
  // The 3-D preview flies in, or back to the pose it left.
  virtual void TogglePreview() = 0;
  virtual ConductivityPreview& Conductivity() = 0;
};
