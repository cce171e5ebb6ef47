/*
 * Checks that the check boxes with the fast-calculation ids appear on request and are hidden once
 * the environment page is selected with no key held.
 */
#include "gui/app/property_window.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

TEST(PropertyWindow, FastCalcBoxesShowOnlyWhenTheEnvironmentPageComesUpWithShift) {
  wxFrame frame(nullptr, wxID_ANY, "properties");
  auto* prop = new CWndProp(&frame);
  std::vector<wxCheckBox*> boxes;
  for (int id = CWndProp::kFastCalcFirstId; id <= CWndProp::kFastCalcLastId; ++id) {
    boxes.push_back(new wxCheckBox(prop->page(CWndProp::kEnvironmentPage), id, "fast"));
  }
  // IsShown reads each box's own flag, so the count works although the frame is never shown.
  const auto shown = [&] {
    int n = 0;
    for (wxCheckBox* box : boxes) n += box->IsShown() ? 1 : 0;
    return n;
  };
  prop->ShowFastCalcBoxes(true);
  EXPECT_EQ(shown(), 4);
  prop->tabs()->SetSelection(1);
  EXPECT_EQ(shown(), 4);                                   // other pages leave them alone
  prop->tabs()->SetSelection(CWndProp::kEnvironmentPage);  // no key is held here
  EXPECT_EQ(shown(), 0);
  frame.Destroy();
}
