#pragma once
// CListCtrl2: the report list that draws its rows itself, for dialogs that show
// parts, layers, wiring data or library items. A row can be shown greyed out, carry
// a check box in column 1, show colour swatches, and have light grid lines; column
// headers sit on top; rows scroll.
//
// The owner fills it like a list view:
//   list->InsertColumn(0, "", 0);  list->InsertColumn(1, "Name", 120);  ...
//   const int row = list->InsertItem(list->GetItemCount(), "");
//   list->SetItemText(row, 1, "U1");            // any column
//   list->SetItemText(row, 2, "#255");          // a red swatch ("#" + r + 256 g + 65536 b)
//   list->SetItemData(row, kListRowTicked);     // flags of shell/owner_list.h
// and learns of clicks from EVT_LIST2_LEFT_DOWN / EVT_LIST2_LEFT_UP, sent to the
// parent before the list handles the click (selection); the event's point is in the
// list's client coordinates, which HitTest takes:
//   parent->Bind(EVT_LIST2_LEFT_DOWN, [&](OwnerDrawnListEvent& e) {
//     int column = -1;
//     const int row = list->HitTest(e.point(), &column);
//   });
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "shell/owner_list.h"

class wxHeaderCtrl;
class OwnerDrawnListBody;

class OwnerDrawnListEvent : public wxCommandEvent {
 public:
  OwnerDrawnListEvent(wxEventType type, int id, const wxPoint& point) : wxCommandEvent(type, id), point_(point) {}
  wxEvent* Clone() const override { return new OwnerDrawnListEvent(*this); }
  // Where the button went down or up, in the list's client coordinates.
  const wxPoint& point() const { return point_; }

 private:
  wxPoint point_;
};
wxDECLARE_EVENT(EVT_LIST2_LEFT_DOWN, OwnerDrawnListEvent);  // message 1130
wxDECLARE_EVENT(EVT_LIST2_LEFT_UP, OwnerDrawnListEvent);    // message 1131
// A click on a column's header; the event's int is the column.
wxDECLARE_EVENT(EVT_LIST2_COLUMN_CLICK, wxCommandEvent);

class CListCtrl2 : public wxWindow {
 public:
  CListCtrl2(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);

  // Drawing options.
  int SwatchPenWidth = 0;  // 0: no visible outline; else a black outline this wide
  int SwatchInset = 0;     // pixels a swatch stays inside its cell on every side
  int GridLines = 0;       // non-zero: light grey right and bottom borders on every cell

  // Columns: inserted before `column` (appended at or beyond the end); its index.
  int InsertColumn(int column, const std::string& header, int width);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  void SetColumnHeader(int column, const std::string& header);
  std::string GetColumnHeader(int column) const;
  void DeleteAllColumns();
  // The arrow of the rows' order on the header of `column` (-1: none).
  void ShowSortArrow(int column, bool upwards);

  // Rows: inserted before `item` with the text of column 0; its index.
  int InsertItem(int item, const std::string& text);
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  // False for a row or column outside the list.
  bool SetItemText(int item, int column, const std::string& text);
  std::string GetItemText(int item, int column = 0) const;
  bool SetItemData(int item, long data);
  long GetItemData(int item) const;
  bool DeleteItem(int item);
  void DeleteAllItems();

  // Selection and focus (the row with the focus frame).
  void SetItemSelected(int item, bool selected);
  bool IsItemSelected(int item) const;
  // The first selected row after `after` (-1: from the start); -1 when none.
  int GetNextSelected(int after = -1) const;
  void SetFocusedItem(int item);
  int GetFocusedItem() const { return focused_; }

  // The row under a point of the client area (-1 for none) and, with `column`, the
  // column (-1 outside every column).
  int HitTest(const wxPoint& point, int* column = nullptr) const;
  // A row's rectangle in client coordinates (scrolled), empty for no row.
  wxRect GetItemRect(int item) const;
  void EnsureVisible(int item);
  int RowHeight() const { return rowHeight_; }
  // The window of the rows (below the column headers), which receives the mouse.
  wxWindow* rowsWindow() const;
  wxWindow* headerWindow() const;

  // The owner-draw of one row into `dc` within `rect` (what painting does per row).
  void DrawItem(wxDC& dc, int item, const wxRect& rect) const;

 private:
  friend class OwnerDrawnListBody;
  struct Row {
    std::vector<std::string> texts;
    long data = 0;
    bool selected = false;
  };
  void Changed();
  void OnBodyMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void SyncHeader();
  void RedrawHeader();

  wxHeaderCtrl* header_;
  OwnerDrawnListBody* body_;
  std::vector<ListColumn> columns_;
  std::vector<Row> rows_;
  int focused_ = -1;
  int anchor_ = -1;
  int sortColumn_ = -1;
  bool sortUpwards_ = true;
  int rowHeight_;
  wxBitmap ticked_, unticked_;
};
