// The owner-drawn list control: rows drawn into a bitmap and read back, and clicks
// reported to the owner before the list selects.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "gui/widgets/owner_drawn_list.h"

namespace {

class OwnerListTest : public ::testing::Test {
 protected:
  OwnerListTest() {
    frame_ = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(480, 300));
    list_ = new CListCtrl2(frame_, wxID_ANY, wxPoint(0, 0), wxSize(460, 260));
    list_->InsertColumn(0, "", 30);
    list_->InsertColumn(1, "On", 40);
    list_->InsertColumn(2, "Name", 120);
    list_->InsertColumn(3, "Colour", 60);
    list_->InsertColumn(4, "Value", 100);
    const char* rows[][4] = {
        {"", "Disabled", "#255", "12.5"}, {"", "Enabled", "#0", "Text"}, {"", "Third", "#65280", "7"}};
    for (const auto& row : rows) {
      const int item = list_->InsertItem(list_->GetItemCount(), "#16711680");
      for (int c = 0; c < 4; ++c) list_->SetItemText(item, c + 1, row[c]);
    }
    list_->SetItemData(0, kListRowDisabled | kListRowTicked);
    list_->SetItemData(1, kListRowUnticked);
    list_->SwatchInset = 3;
    list_->GridLines = 1;
    frame_->Show();
    wxTheApp->Yield(true);
  }
  ~OwnerListTest() override {
    frame_->Destroy();
    wxTheApp->Yield(true);
  }

  // Row `item` drawn into a fresh bitmap of the row's size.
  wxImage Draw(int item) {
    const int width = 360, height = list_->RowHeight();
    wxBitmap bitmap(width, height, 24);
    {
      wxMemoryDC dc(bitmap);
      list_->DrawItem(dc, item, wxRect(0, 0, width, height));
    }
    return bitmap.ConvertToImage();
  }

  // The darkest pixel (sum of channels) and the ink's left and right ends in columns
  // [x0, x1) of a row picture.
  struct Ink {
    int darkest = 3 * 255;
    int left = -1, right = -1;
  };
  static Ink InkIn(const wxImage& image, int x0, int x1, int threshold = 600) {
    Ink ink;
    for (int x = x0; x < x1; ++x) {
      for (int y = 2; y < image.GetHeight() - 2; ++y) {
        const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
        ink.darkest = std::min(ink.darkest, sum);
        if (sum < threshold) {
          if (ink.left < 0) ink.left = x;
          ink.right = x;
        }
      }
    }
    return ink;
  }

  wxFrame* frame_;
  CListCtrl2* list_;
};

}  // namespace

TEST_F(OwnerListTest, RowsShowGreyTextCheckBoxesSwatchesAndAlignedTexts) {
  // Cells: column 1 from 32 to 70, 2 from 72 to 190, 3 from 192 to 250, 4 from 252 to 350.
  const wxImage disabled = Draw(0);
  const wxImage enabled = Draw(1);
  // Grey text: nothing darker than the grey 0xAAAAAA; black text on an enabled row.
  EXPECT_GE(InkIn(disabled, 72, 188).darkest, 3 * 0xAA - 6);
  EXPECT_LT(InkIn(enabled, 72, 188).darkest, 3 * 0x40);
  // Column 1: a ticked box (its dark tick) on the disabled row, an empty one on the
  // enabled row, in the left half of the cell.
  const Ink tick = InkIn(disabled, 32, 70, 200);
  EXPECT_GE(tick.left, 32);
  EXPECT_LE(tick.right, 32 + 19);
  EXPECT_EQ(InkIn(enabled, 32, 70, 200).left, -1);
  EXPECT_EQ(InkIn(Draw(2), 32, 70, 200).left, -1);  // no flag: no box
  // Swatches "#255" red and "#0" black, inset by 3 pixels; column 0 shows its swatch too.
  const int mid = list_->RowHeight() / 2;
  EXPECT_EQ(disabled.GetRed(221, mid), 255);
  EXPECT_EQ(disabled.GetGreen(221, mid), 0);
  EXPECT_EQ(enabled.GetRed(221, mid) + enabled.GetGreen(221, mid) + enabled.GetBlue(221, mid), 0);
  EXPECT_EQ(disabled.GetBlue(15, mid), 255);
  EXPECT_EQ(disabled.GetRed(15, mid), 0);
  EXPECT_EQ(disabled.GetGreen(193, mid), 255);  // the inset shows the white row
  // "12.5" is a number: right-aligned in 252..350, a few pixels off the grid line;
  // "Text" starts at the left.
  const Ink number = InkIn(disabled, 252, 349, 3 * 0xC0);
  EXPECT_GT(number.left, 301);
  EXPECT_NEAR(number.right, 350 - 2 - 4, 3);
  const Ink left = InkIn(enabled, 252, 349);
  EXPECT_LE(left.left, 252 + 3);
  // Grid lines: the right edge of a cell and the bottom of the row in light grey.
  EXPECT_EQ(enabled.GetRed(189, mid), 0xAA);
  EXPECT_EQ(enabled.GetRed(120, list_->RowHeight() - 1), 0xAA);
}

TEST_F(OwnerListTest, SelectedRowsUseTheSelectionColoursUnlessDisabled) {
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  list_->SetItemSelected(0, true);
  list_->SetItemSelected(2, true);
  const int mid = list_->RowHeight() / 2;
  EXPECT_EQ(Draw(0).GetBlue(160, mid), 255);  // disabled: the window colour
  const wxImage third = Draw(2);
  EXPECT_EQ(third.GetRed(160, mid), highlight.Red());
  EXPECT_EQ(third.GetBlue(160, mid), highlight.Blue());
  EXPECT_EQ(list_->GetNextSelected(), 0);
  EXPECT_EQ(list_->GetNextSelected(0), 2);
  EXPECT_EQ(list_->GetNextSelected(2), -1);
}

TEST_F(OwnerListTest, ClicksReachTheOwnerFirstThenSelect) {
  std::vector<std::pair<int, int>> downs;  // (row, column) the owner saw
  bool selectedBefore = true;
  frame_->Bind(EVT_LIST2_LEFT_DOWN, [&](OwnerDrawnListEvent& e) {
    int column = -1;
    const int row = list_->HitTest(e.point(), &column);
    downs.emplace_back(row, column);
    selectedBefore = list_->IsItemSelected(row);
  });
  int ups = 0;
  frame_->Bind(EVT_LIST2_LEFT_UP, [&](OwnerDrawnListEvent&) { ++ups; });
  const wxRect row1 = list_->GetItemRect(1);
  ASSERT_FALSE(row1.IsEmpty());
  wxWindow* rows = list_->rowsWindow();
  const wxPoint at = wxPoint(100, row1.y + row1.height / 2) - rows->GetPosition();
  for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(rows);
    rows->ProcessWindowEvent(event);
  }
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0], std::make_pair(1, 2));
  EXPECT_FALSE(selectedBefore);
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(list_->IsItemSelected(1));
  EXPECT_EQ(list_->GetFocusedItem(), 1);
  EXPECT_EQ(list_->HitTest(wxPoint(100, row1.y + 10 * list_->RowHeight())), -1);
  // Editing the rows keeps indices straight.
  EXPECT_TRUE(list_->DeleteItem(0));
  EXPECT_EQ(list_->GetFocusedItem(), 0);
  EXPECT_EQ(list_->GetItemText(0, 2), "Enabled");
  EXPECT_FALSE(list_->SetItemText(5, 1, "x"));
  EXPECT_EQ(list_->GetItemText(7, 1), "");
}

// Columns that reach beyond the list's width, built anew and resized while it is shown:
// the header redraws without asking the toolkit for a rectangle of negative width, which
// its drawing library complains of on standard error.
TEST_F(OwnerListTest, ColumnsBeyondTheVisibleWidthAreRebuiltAndResizedQuietly) {
  testing::internal::CaptureStderr();
  for (int round = 0; round < 2; ++round) {
    list_->DeleteAllColumns();
    for (int c = 0; c < 12; ++c) list_->InsertColumn(c, "Column " + std::to_string(c), 90);
    wxTheApp->Yield(true);
  }
  list_->SetColumnWidth(10, 150);
  list_->SetColumnHeader(11, "Renamed");
  wxTheApp->Yield(true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(list_->GetColumnCount(), 12);
  EXPECT_EQ(list_->GetColumnWidth(10), 150);
}
