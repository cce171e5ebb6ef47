#include "gui/widgets/dialog_room.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "gui/widgets/window_placement.h"

wxSize DialogClientRoom(const wxTopLevelWindow& dialog) {
  const auto* owner = dynamic_cast<const wxTopLevelWindow*>(
      dialog.GetParent() ? wxGetTopLevelParent(const_cast<wxWindow*>(dialog.GetParent())) : nullptr);
  const wxRect work = WorkAreaOf(owner ? *owner : dialog);
  // The toolkit's guess of a new window's frame may fall short of the manager's: the
  // larger of it and the owner's frame counts.
  wxSize frame = dialog.GetSize() - dialog.GetClientSize();
  if (owner && owner->IsShown()) {
    // The owner's inside starts below its title bar, its menu and its border.
    const wxPoint inside = owner->ClientToScreen(wxPoint(0, 0));
    const wxPoint outer = owner->GetScreenPosition();
    const auto* withMenu = dynamic_cast<const wxFrame*>(owner);
    const int menu = withMenu && withMenu->GetMenuBar() ? withMenu->GetMenuBar()->GetSize().y : 0;
    const int side = std::max(inside.x - outer.x, 0);
    frame.IncTo(wxSize(2 * side, std::max(inside.y - outer.y - menu, 0) + side));
  }
  return wxSize(std::max(work.width - std::max(frame.x, 0), 1), std::max(work.height - frame.y, 1));
}

ScrolledPage FitScrolledPage(const wxSize& content, int rowHeight, const wxSize& room, int bar) {
  ScrolledPage page{content};
  const int height = std::max(room.y - rowHeight, 1);
  // A bar across the bottom takes height, one down the side width, which may in turn
  // make the other needed.
  for (int pass = 0; pass < 2; ++pass) {
    if (!page.down && page.size.y > height) {
      page.down = true;
      page.size = wxSize(page.size.x + bar, height);
    }
    if (!page.across && page.size.x > room.x) {
      page.across = true;
      page.size = wxSize(room.x, page.size.y + bar);
    }
  }
  page.size.x = std::min(page.size.x, room.x);
  page.size.y = std::min(page.size.y, height);
  return page;
}
