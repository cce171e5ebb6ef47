#pragma once
// The board view's 3-D preview switch: the camera flies, eased over AnimeMax ticks of
// 10 ms, from where it is to the preview pose, and back to the pose it left.
#include "edit/view_camera.h"

class CWndGL;

// Switches the 3-D preview of `view` on or off (the button bar's preview command).
void ToggleBoardPreview(CWndGL& view);
// The pose the preview returns to: the current camera, kept when the standard view or
// the batch export sets the camera.
void KeepPreviewReturnPose(CWndGL& view);
// Ends a flight under way where it is: a window that closes flies no more, since a
// flight's last step is an edit (an undo step) in a work folder that is going.
void StopCameraFlight(CWndGL& view);
