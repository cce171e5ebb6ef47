#pragma once
// The board view's camera navigation (middle and right buttons, touch gestures) and
// the files dropped on it, connected to the view's events. The rules themselves are
// display-free (edit/view_navigation.h, shell/dropped_files.h).
#include <string>
#include <vector>

#include "edit/view_camera.h"

class CMainFrame;
class CWndGL;

// The view's camera as a ViewCamera, and back (the projection extents are the view's).
ViewCamera CameraOf(const CWndGL& view);
void ApplyCamera(CWndGL& view, const CameraPose& pose);
// Copies the view's values kept in a project into the document's [WINDOW] values.
void StoreWindowSettings(const CWndGL& view);
// Takes the camera and the client size of the document's [WINDOW] values (after a
// project was read), keeping the standard view for values that describe no camera.
void TakeWindowSettings(CWndGL& view);

// Binds navigation and file drops to the view of `frame`.
void ConnectBoardViewInput(CMainFrame& frame, CWndGL& view);

// What a drop of these files does, in order: projects are opened, environment files
// read, pictures placed on the current layer; IDF files are refused with a message.
void HandleDroppedFiles(CMainFrame& frame, CWndGL& view, const std::vector<std::string>& files);
