#pragma once
// The board view's camera navigation (middle and right buttons, touch gestures), its
// editing and the files dropped on it, connected to the view's events. The rules
// themselves are display-free (edit/view_navigation.h, edit/board_editor.h).
#include <functional>
#include <string>
#include <vector>

class CWndGL;
class ViewEditing;

// Binds navigation and editing to the view (`gripRate`: the environment's grip factor)
// and hands the paths of files dropped on it to `dropped`. The editing lives as long
// as the view.
using DroppedFilesHandler = std::function<void(const std::vector<std::string>& paths)>;
ViewEditing& ConnectBoardViewInput(CWndGL& view, double gripRate, DroppedFilesHandler dropped);
