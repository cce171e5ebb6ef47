#pragma once
// The board view's camera navigation (middle and right buttons, touch gestures), its
// editing and the files dropped on it, connected to the view's events. The rules
// themselves are display-free (edit/view_navigation.h, edit/board_editor.h).
#include <functional>
#include <string>
#include <vector>

#include "edit/view_camera.h"

class CWndGL;

// The view's camera as a ViewCamera, and back (the projection extents are the view's).
ViewCamera CameraOf(const CWndGL& view);
void ApplyCamera(CWndGL& view, const CameraPose& pose);
// Copies the view's values kept in a project into the document's [WINDOW] values.
void StoreWindowSettings(const CWndGL& view);
// Takes the camera and the client size of the document's [WINDOW] values (after a
// project was read), keeping the standard view for values that describe no camera.
void TakeWindowSettings(CWndGL& view);

// Binds navigation and editing to the view (`gripRate`: the environment's grip factor)
// and hands the paths of files dropped on it to `dropped`.
using DroppedFilesHandler = std::function<void(const std::vector<std::string>& paths)>;
void ConnectBoardViewInput(CWndGL& view, double gripRate, DroppedFilesHandler dropped);
