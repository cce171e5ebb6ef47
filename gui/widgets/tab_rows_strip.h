#pragma once
// The tabs of a book of pages on as many rows as its width needs, so that every tab
// is in sight and a click away (the toolkit's own tabs scroll behind arrows instead).
// The tab texts are the book's page texts; a click selects the page as the book's
// tabs would, with the book's page-change events.
#include <wx/window.h>

#include <vector>

#include "shell/tab_rows.h"

class wxBookCtrlBase;

class TabRowsStrip : public wxWindow {
 public:
  TabRowsStrip(wxWindow* parent, wxBookCtrlBase& book);

  // Places the tabs again for the current width and font, and asks the parent for
  // the height of their rows.
  void PlaceTabs();
  // Where each tab is, in the strip's client pixels.
  const std::vector<TabPlace>& places() const { return places_; }

 private:
  void OnPaint();

  wxBookCtrlBase& book_;
  std::vector<TabPlace> places_;
};
