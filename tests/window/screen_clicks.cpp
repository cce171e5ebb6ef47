/*
 * Turns list cells and layer rows into screen points and clicks them, in script steps or at once.
 */
#include "tests/window/screen_clicks.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "gui/app/layer_panel.h"
#include "gui/app/main_frame.h"
#include "gui/widgets/owner_drawn_list.h"
#include "shell/layer_controls.h"
#include "tests/gui/ui_script.h"
#include "tests/window/user_input.h"

wxPoint CellOnScreen(const CListCtrl2& list, int row, int column) {
  const wxRect rect = list.GetItemRect(row);
  int left = rect.x;
  // With widths 50, 80 and 60, column 2 has its middle 50 + 80 + 30 = 160 right of the row's edge.
  for (int c = 0; c < column; ++c) left += list.GetColumnWidth(c);
  return list.ClientToScreen(wxPoint(left + list.GetColumnWidth(column) / 2, rect.y + rect.height / 2));
}

void ClickPoint(UiScript& script, std::function<wxPoint()> at) {
  // The point is worked out when the step runs, not while the script is built.
  script.Then("move to a cell", [at] {
    wxUIActionSimulator().MouseMove(at());
    return true;
  });
  script.Then("click the cell", [] {
    wxUIActionSimulator().MouseClick();
    return true;
  });
}

void ClickLayerSide(UserInput& input, CMainFrame& frame, int layer, int side) {
  CWndLayers& panel = *frame.dockedLayerList();
  const wxSize client = panel.GetClientSize();
  // The first y that hits is the top of the wanted row; 2 pixels more keep the click off its edge.
  for (int y = 0; y < client.y; ++y) {
    const LayerPanelSpot spot = LayerPanelHover(frame.doc.LayerCount(), 1.0, client.y, y);
    if (spot.row == layer && spot.side == side) {
      input.Click(panel.ClientToScreen(wxPoint(client.x - 10, y + 2)));
      return;
    }
  }
  ADD_FAILURE() << "no row of side " << side << " of layer " << layer;
}
