#pragma once
// Where the tests' pointer goes on the program's own controls, and the clicks they make
// there through the display server.
#include <wx/gdicmn.h>

#include <functional>

class CListCtrl2;
class CMainFrame;
class UiScript;
class UserInput;

// The screen point in the middle of a cell of an owner-drawn list.
wxPoint CellOnScreen(const CListCtrl2& list, int row, int column);

// Script steps: the pointer to a point, then a click one tick later.
void ClickPoint(UiScript& script, std::function<wxPoint()> at);

// A click on side `side` (1 parts, 0 wiring) of a layer's row in the layer panel of the
// right column.
void ClickLayerSide(UserInput& input, CMainFrame& frame, int layer, int side);
