/*
 * Paints the tabs of a book and turns clicks on them into page selections. PlaceTabs measures the
 * page texts and stores the rectangles in places_, which both painting and clicks read. It has to
 * run again after pages are added, removed or renamed, since OnPaint asks the book for the text of
 * each stored place. The selection itself stays with the book.
 */
#include "gui/widgets/tab_rows_strip.h"

#include <wx/bookctrl.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "gui/widgets/pane_base.h"

namespace {
const wxColour kUnselectedTab(218, 218, 218);
}  // namespace

TabRowsStrip::TabRowsStrip(wxWindow* parent, wxBookCtrlBase& book)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), book_(book) {
  // wxAutoBufferedPaintDC in OnPaint requires this style, which also stops the background from
  // being erased separately.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    PlaceTabs();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    const int tab = TabAt(places_, event.GetX(), event.GetY());
    // A click on the tab already selected does nothing, so it causes no page-change events.
    if (tab >= 0 && tab != book_.GetSelection()) book_.SetSelection(static_cast<std::size_t>(tab));
  });
  // Repaints when the page changes by other means than a click here; Skip lets the book's other
  // handlers see the event.
  book_.Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    Refresh();
  });
  PlaceTabs();
}

void TabRowsStrip::PlaceTabs() {
  const int padding = FromDIP(8);
  const int rowHeight = GetCharHeight() + padding;
  std::vector<int> widths;
  for (std::size_t i = 0; i < book_.GetPageCount(); ++i)
    widths.push_back(GetTextExtent(book_.GetPageText(i)).x + 2 * padding);
  // Before the strip has its width its tabs go on one row.
  const int width = GetClientSize().x > 0 ? GetClientSize().x : 1 << 20;
  places_ = PlaceTabRows(widths, width, rowHeight);
  const int height = std::max(TabRowCount(places_, rowHeight), 1) * rowHeight;
  // Only a changed height asks for a new layout: the layout can resize the strip, which calls
  // PlaceTabs again, and without this test the two could go on in turn.
  if (GetMinSize().y != height) {
    SetMinSize(wxSize(-1, height));
    // The parent lays its children out again once this size event is over.
    CallAfter([this] { GetParent()->Layout(); });
  }
  Refresh();
}

void TabRowsStrip::OnPaint() {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(kPaneColour));
  dc.Clear();
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  const int selected = book_.GetSelection();
  for (std::size_t i = 0; i < places_.size(); ++i) {
    const TabPlace& p = places_[i];
    const wxRect tab(p.x, p.y, p.width, p.height);
    dc.SetBrush(wxBrush(static_cast<int>(i) == selected ? kPaneColour : kUnselectedTab));
    dc.DrawRectangle(tab);
    const wxString text = book_.GetPageText(i);
    const wxSize extent = dc.GetTextExtent(text);
    wxDCClipper clip(dc, tab);
    // Centred, but a text wider than its tab starts at the left edge and is clipped at the right:
    // a 44 pixel text in a 60 pixel tab starts 8 pixels in.
    dc.DrawText(text, p.x + std::max((p.width - extent.x) / 2, 0), p.y + (p.height - extent.y) / 2);
  }
}
