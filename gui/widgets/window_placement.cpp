#include "gui/widgets/window_placement.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

// Checks the window now and then until the manager's placement is known; lives as
// long as the window.
class PlacementWatch : public wxTimer {
 public:
  PlacementWatch(wxTopLevelWindow& window, const wxPoint& place)
      : window_(window), asked_(place, window.GetScreenRect().GetSize()) {
    window_.Bind(wxEVT_DESTROY, &PlacementWatch::OnDestroy, this);
    Start(kTickMs);
  }

  void Notify() override {
    if (++ticks_ > kGiveUpTicks || Placed()) Stop();
  }

 private:
  static constexpr int kTickMs = 25;
  static constexpr int kGiveUpTicks = 200;  // five seconds: no manager shows it later
  static constexpr int kStableTicks = 8;    // a manager that changes nothing

  // True once nothing is left to do.
  bool Placed() {
    if (!window_.IsShownOnScreen()) return false;
    // Maximised or made full screen at once: the user's or a script's.
    if (window_.IsMaximized() || window_.IsFullScreen()) return true;
    // While the manager maps the window, its frame and place change a few times; it has
    // placed it once the window has about its size again (the toolkit measures its texts
    // anew, the manager adds its frame), or once nothing changes for a while.
    const wxRect now = window_.GetScreenRect();  // the manager's frame counts
    mapping_ = mapping_ || now != asked_;
    stable_ = now == last_ ? stable_ + 1 : 0;
    last_ = now;
    const bool placed = mapping_ && 2 * now.width >= asked_.width && 2 * now.height >= asked_.height;
    if (!placed && stable_ < kStableTicks) return false;
    const wxSize grown = now.GetSize() + RoomMissing();
    if (grown != now.GetSize()) window_.SetSize(grown);
    const wxPoint place = PlaceInside(wxRect(asked_.GetPosition(), grown), WorkAreaOf(window_));
    if (place != now.GetPosition()) window_.Move(place);
    return true;
  }

  // A dialog is sized before the manager's frame around it is known; the frame then
  // comes out of its inside, and the lowest row of its content (a button) is squeezed
  // to a sliver. What the content lacks of its least size, the dialog grows by.
  wxSize RoomMissing() const {
    const auto* dialog = dynamic_cast<const wxDialog*>(&window_);
    if (!dialog || !dialog->GetSizer()) return wxSize(0, 0);
    const wxSize need = dialog->GetSizer()->GetMinSize();
    const wxSize have = dialog->GetClientSize();
    return wxSize(std::max(0, need.x - have.x), std::max(0, need.y - have.y));
  }

  void OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != &window_) return;  // one of its children
    Stop();
    delete this;
  }

  wxTopLevelWindow& window_;
  const wxRect asked_;  // the program's place, with the size it gave the window
  bool mapping_ = false;
  wxRect last_;
  int stable_ = 0;
  int ticks_ = 0;
};

}  // namespace

wxPoint PlaceInside(const wxRect& rect, const wxRect& area) {
  const int x = std::max(area.GetLeft(), std::min(rect.x, area.GetRight() + 1 - rect.width));
  const int y = std::max(area.GetTop(), std::min(rect.y, area.GetBottom() + 1 - rect.height));
  return wxPoint(x, y);
}

wxRect WorkAreaOf(const wxTopLevelWindow& window) {
  const int display = wxDisplay::GetFromWindow(&window);
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void KeepProgramPlacement(wxTopLevelWindow& window, const wxPoint& place) { new PlacementWatch(window, place); }
