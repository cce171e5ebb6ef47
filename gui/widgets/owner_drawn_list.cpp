/*
 * Shows rows of text, check boxes and colour swatches under a resizable header, drawing each
 * visible row itself. The list owns columns, rows, selection, focus and anchor; its header reads
 * the columns by reference and its scrolled body calls back into DrawItem. Changes to the number
 * of rows or to column widths go through Changed, which resizes the scrolled area, while changes
 * of look only repaint the body. Mouse presses are reported to the parent before the selection
 * follows them, and keys move a single selection. Public coordinates are those of the list window,
 * header included.
 */
#include "gui/widgets/owner_drawn_list.h"

#include <wx/dcbuffer.h>
#include <wx/headerctrl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include <algorithm>

#include "gui/widgets/color_check_tree.h"
#include "gui/widgets/draw_helpers.h"

wxDEFINE_EVENT(EVT_LIST2_LEFT_DOWN, OwnerDrawnListEvent);
wxDEFINE_EVENT(EVT_LIST2_LEFT_UP, OwnerDrawnListEvent);
wxDEFINE_EVENT(EVT_LIST2_COLUMN_CLICK, wxCommandEvent);

namespace {

const wxColour kGrey(0xAA, 0xAA, 0xAA);

// The header shows the list's columns and lets the user drag their widths.
class ListHeader : public wxHeaderCtrl {
 public:
  // Holds references to the list's own members, so a changed column or sort arrow shows at the
  // next redraw without copying. Reordering is switched off because a column's index in the header
  // must stay its index in columns_.
  ListHeader(wxWindow* parent, const std::vector<ListColumn>& columns, const int& sortColumn, const bool& upwards)
      : wxHeaderCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHD_DEFAULT_STYLE & ~wxHD_ALLOW_REORDER),
        columns_(columns),
        sortColumn_(sortColumn),
        upwards_(upwards),
        shown_("") {}

 private:
  // The result refers to one shared object that is rebuilt on every call, so it holds only until
  // the next call.
  const wxHeaderColumn& GetColumn(unsigned int idx) const override {
    const ListColumn& column = columns_[idx];
    shown_ = wxHeaderColumnSimple(wxString::FromUTF8(column.header), std::max(column.width, 0));
    shown_.SetResizeable(true);
    shown_.SetSortable(true);
    if (static_cast<int>(idx) == sortColumn_) shown_.SetSortOrder(upwards_);
    return shown_;
  }

  const std::vector<ListColumn>& columns_;
  const int& sortColumn_;
  const bool& upwards_;
  mutable wxHeaderColumnSimple shown_;
};

}  // namespace

// The scrolled area of the rows.
class OwnerDrawnListBody : public wxScrolled<wxWindow> {
 public:
  // wxWANTS_CHARS lets the arrow keys reach OnKey instead of being used for moving between
  // controls.
  explicit OwnerDrawnListBody(CListCtrl2& list)
      : wxScrolled<wxWindow>(&list, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
        list_(list) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  }

  // The header follows the rows sideways.
  void ScrollWindow(int dx, int dy, const wxRect* rect) override {
    wxScrolled<wxWindow>::ScrollWindow(dx, dy, rect);
    // Only the sideways part is passed on; the header must not move with the rows vertically.
    if (dx != 0) list_.header_->ScrollWindow(dx, 0);
  }

 private:
  void Paint() {
    wxAutoBufferedPaintDC dc(this);
    // Moves the origin by the scroll position, so the rows below are placed in unscrolled
    // coordinates.
    DoPrepareDC(dc);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(window));
    dc.Clear();
    int width = 0;
    for (const ListColumn& column : list_.columns_) width += std::max(column.width, 0);
    const wxRect visible(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    const int h = list_.rowHeight_;
    const int first = std::max(visible.y / h, 0);
    // With rows 20 high, a view starting at 45 and 100 high draws rows 2 to 7, the partly visible
    // ones included. An empty list gives -1 here and the loop does not run.
    const int last = std::min((visible.y + visible.height) / h, list_.GetItemCount() - 1);
    for (int item = first; item <= last; ++item) {
      // The row reaches at least the right edge of the view, so a selection also fills the space
      // beyond the last column.
      list_.DrawItem(dc, item, wxRect(0, item * h, std::max(width, visible.GetRight() + 1), h));
    }
  }

  CListCtrl2& list_;
};

CListCtrl2::CListCtrl2(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxWANTS_CHARS) {
  const double dpi = DpiFactorOf(this);
  ticked_ = LoadTreeIcon(3014, dpi);
  unticked_ = LoadTreeIcon(3015, dpi);
  // The taller of text and check box decides: a text height of 14 gives 20, but an icon 20 high
  // gives 24. It must be set before the body's scroll rate.
  rowHeight_ = std::max(GetCharHeight() + 6, ticked_.IsOk() ? ticked_.GetHeight() + 4 : 0);
  // Made before the body, whose ScrollWindow uses header_.
  header_ = new ListHeader(this, columns_, sortColumn_, sortUpwards_);
  body_ = new OwnerDrawnListBody(*this);
  // One vertical scroll unit is one row; EnsureVisible relies on this when it compares scroll
  // positions with row numbers.
  body_->SetScrollRate(10, rowHeight_);
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
    const wxSize client = GetClientSize();
    const int headerHeight = header_->GetBestSize().y;
    header_->SetSize(0, 0, client.x, headerHeight);
    body_->SetSize(0, headerHeight, client.x, std::max(client.y - headerHeight, 0));
  });
  // Handling the running event as well as the final one lets the rows follow the drag.
  for (const auto type : {wxEVT_HEADER_RESIZING, wxEVT_HEADER_END_RESIZE}) {
    header_->Bind(type, [this](wxHeaderCtrlEvent& event) { SetColumnWidth(event.GetColumn(), event.GetWidth()); });
  }
  // The click is passed on as a command with the column in GetInt(). The list does not sort; its
  // owner does that and calls ShowSortArrow.
  header_->Bind(wxEVT_HEADER_CLICK, [this](wxHeaderCtrlEvent& event) {
    wxCommandEvent click(EVT_LIST2_COLUMN_CLICK, GetId());
    click.SetEventObject(this);
    click.SetInt(event.GetColumn());
    ProcessWindowEvent(click);
  });
  for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
    body_->Bind(type, &CListCtrl2::OnBodyMouse, this);
  }
  body_->Bind(wxEVT_KEY_DOWN, &CListCtrl2::OnKey, this);
  // The focus frame depends on whether the body has the focus, so gaining and losing it both need
  // a repaint.
  body_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    body_->Refresh(false);
    e.Skip();
  });
  body_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    body_->Refresh(false);
    e.Skip();
  });
}

void CListCtrl2::SyncHeader() {
  header_->SetColumnCount(static_cast<unsigned>(columns_.size()));
  RedrawHeader();
}

void CListCtrl2::RedrawHeader() {
  // The whole header, not the toolkit's own redraw from one column on: that one asks for a
  // rectangle from the column's start to the header's right edge, of negative width for a
  // column that starts beyond it, and the drawing library complains of it on standard error.
  header_->InvalidateBestSize();
  header_->Refresh();
}

// Must follow each change of row count or column width, or the scrollbars would cover the wrong
// area.
void CListCtrl2::Changed() {
  int width = 0;
  for (const ListColumn& column : columns_) width += std::max(column.width, 0);
  body_->SetVirtualSize(width, GetItemCount() * rowHeight_);
  body_->Refresh(false);
}

int CListCtrl2::InsertColumn(int column, const std::string& header, int width) {
  // An index outside the range is moved to the nearest end, and the place really used is returned.
  const int at = std::clamp(column, 0, GetColumnCount());
  columns_.insert(columns_.begin() + at, ListColumn{header, width});
  for (Row& row : rows_) {
    // Texts move along with their columns. A row too short to reach the new column is left alone,
    // as GetItemText reads missing texts as empty.
    if (static_cast<std::size_t>(at) <= row.texts.size()) row.texts.insert(row.texts.begin() + at, std::string());
  }
  SyncHeader();
  Changed();
  return at;
}

void CListCtrl2::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return;
  columns_[column].width = std::max(width, 0);
  RedrawHeader();
  Changed();
}

int CListCtrl2::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[column].width : 0;
}

void CListCtrl2::SetColumnHeader(int column, const std::string& header) {
  if (column < 0 || column >= GetColumnCount()) return;
  columns_[column].header = header;
  RedrawHeader();
  Changed();
}

std::string CListCtrl2::GetColumnHeader(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[column].header : std::string();
}

// Changes only the arrow; the order of the rows stays as it is. A column of -1 matches none and
// removes the arrow.
void CListCtrl2::ShowSortArrow(int column, bool upwards) {
  sortColumn_ = column;
  sortUpwards_ = upwards;
  RedrawHeader();
}

void CListCtrl2::DeleteAllColumns() {
  // Back to the left edge first, so that the header scrolls with the rows; a narrower
  // set of columns would otherwise leave the header where the old one was scrolled to.
  body_->Scroll(0, -1);
  columns_.clear();
  sortColumn_ = -1;
  // The rows themselves stay, with their data and selection; only their texts go.
  for (Row& row : rows_) row.texts.clear();
  SyncHeader();
  Changed();
}

int CListCtrl2::InsertItem(int item, const std::string& text) {
  const int at = std::clamp(item, 0, GetItemCount());
  Row row;
  // At least one text is made, so that the line below is valid in a list without columns.
  row.texts.assign(std::max<std::size_t>(columns_.size(), 1), std::string());
  row.texts[0] = text;
  rows_.insert(rows_.begin() + at, std::move(row));
  // Focus and anchor stay with their rows: a focus on row 3 becomes 4 when a row is inserted at 1.
  // A value of -1 is below any place and stays.
  if (focused_ >= at) ++focused_;
  if (anchor_ >= at) ++anchor_;
  Changed();
  return at;
}

bool CListCtrl2::SetItemText(int item, int column, const std::string& text) {
  // Column 0 is accepted even without columns, matching the one text that InsertItem makes.
  if (item < 0 || item >= GetItemCount() || column < 0 || column >= std::max(GetColumnCount(), 1)) return false;
  std::vector<std::string>& texts = rows_[item].texts;
  if (texts.size() <= static_cast<std::size_t>(column)) texts.resize(column + 1);
  texts[column] = text;
  body_->Refresh(false);
  return true;
}

std::string CListCtrl2::GetItemText(int item, int column) const {
  if (item < 0 || item >= GetItemCount() || column < 0) return std::string();
  const std::vector<std::string>& texts = rows_[item].texts;
  return static_cast<std::size_t>(column) < texts.size() ? texts[column] : std::string();
}

bool CListCtrl2::SetItemData(int item, long data) {
  if (item < 0 || item >= GetItemCount()) return false;
  rows_[item].data = data;
  // The data takes part in the row's look in DrawItem, so new data needs a repaint.
  body_->Refresh(false);
  return true;
}

long CListCtrl2::GetItemData(int item) const { return item >= 0 && item < GetItemCount() ? rows_[item].data : 0; }

bool CListCtrl2::DeleteItem(int item) {
  if (item < 0 || item >= GetItemCount()) return false;
  rows_.erase(rows_.begin() + item);
  if (focused_ == item) focused_ = -1;
  else if (focused_ > item) --focused_;
  // An anchor on row 5 becomes 4 when row 2 is deleted and -1 when row 5 itself goes; OnBodyMouse
  // indexes rows by it, so it must stay in range.
  if (anchor_ >= item) anchor_ = anchor_ == item ? -1 : anchor_ - 1;
  Changed();
  return true;
}

void CListCtrl2::DeleteAllItems() {
  rows_.clear();
  focused_ = anchor_ = -1;
  Changed();
}

// Leaves the other rows, the focus and the anchor unchanged, so several rows can be selected one
// by one.
void CListCtrl2::SetItemSelected(int item, bool selected) {
  if (item < 0 || item >= GetItemCount()) return;
  rows_[item].selected = selected;
  body_->Refresh(false);
}

bool CListCtrl2::IsItemSelected(int item) const { return item >= 0 && item < GetItemCount() && rows_[item].selected; }

// The search starts after the given row: begin with -1 and pass each result back in until -1 is
// returned.
int CListCtrl2::GetNextSelected(int after) const {
  for (int i = std::max(after + 1, 0); i < GetItemCount(); ++i) {
    if (rows_[i].selected) return i;
  }
  return -1;
}

void CListCtrl2::SetFocusedItem(int item) {
  // A row outside the list clears the focus. Selection and scroll position are not touched.
  focused_ = item >= 0 && item < GetItemCount() ? item : -1;
  body_->Refresh(false);
}

wxWindow* CListCtrl2::rowsWindow() const { return body_; }
wxWindow* CListCtrl2::headerWindow() const { return header_; }

int CListCtrl2::HitTest(const wxPoint& point, int* column) const {
  const wxPoint inBody = body_->CalcUnscrolledPosition(point - body_->GetPosition());
  if (column) *column = -1;
  // The header is ruled out by the window coordinate, because scrolling can make the other one
  // positive: with the body at 24, scrolled by 100, a point at 10 gives 86, which would be row 4
  // at a height of 20.
  if (point.y < body_->GetPosition().y || inBody.y < 0) return -1;
  const int item = inBody.y / rowHeight_;
  if (item >= GetItemCount()) return -1;
  if (column) {
    int x = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int width = std::max(columns_[c].width, 0);
      // A column of width 0 is never hit, and right of the last column the row is returned with
      // column -1.
      if (inBody.x >= x && inBody.x < x + width) *column = c;
      x += width;
    }
  }
  return item;
}

wxRect CListCtrl2::GetItemRect(int item) const {
  if (item < 0 || item >= GetItemCount()) return wxRect();
  // The reverse of HitTest: from rows to list coordinates. The result can lie outside the window
  // when the row is scrolled away.
  const wxPoint at = body_->CalcScrolledPosition(wxPoint(0, item * rowHeight_)) + body_->GetPosition();
  return wxRect(at.x, at.y, std::max(body_->GetVirtualSize().x, body_->GetClientSize().x), rowHeight_);
}

void CListCtrl2::EnsureVisible(int item) {
  if (item < 0 || item >= GetItemCount()) return;
  int x = 0, y = 0;
  body_->GetViewStart(&x, &y);
  // Counts whole rows only. A body 110 high with rows of 20 holds 5; with row 3 on top, asking for
  // row 10 scrolls to 6, so that rows 6 to 10 show.
  const int rows = std::max(body_->GetClientSize().y / rowHeight_, 1);
  if (item < y) body_->Scroll(-1, item);
  else if (item >= y + rows) body_->Scroll(-1, item - rows + 1);
}

void CListCtrl2::DrawItem(wxDC& dc, int item, const wxRect& rect) const {
  if (item < 0 || item >= GetItemCount()) return;
  const Row& row = rows_[item];
  const ListRowLook look = ListRowLookOf(row.data, row.selected, item == focused_ && body_->HasFocus());
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  const wxColour background = look.selectionColours ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : window;
  // Grey text wins over the selection's text colour, even on the selection background.
  const wxColour text = look.greyText           ? kGrey
                        : look.selectionColours ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                                : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(rect);
  dc.SetBrush(wxBrush(background));
  dc.DrawRectangle(rect);
  if (look.focusFrame) DrawDottedFrame(dc, rect);

  dc.SetFont(GetFont());
  dc.SetTextForeground(text);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (const ListCellSpan& span : ListCellSpans(columns_, rect.x)) {
    const wxRect cell(span.first, rect.y + 2, span.end - span.first, rect.height - 2);
    const std::string value = GetItemText(item, span.column);
    const ListCellLook cellLook = ClassifyListCell(value);
    // In column 1 a check box replaces the cell's text or swatch: a positive value draws it
    // ticked, a negative one empty, and 0 leaves the cell to its value.
    if (span.column == 1 && look.checkBox != 0) {
      const wxBitmap& box = look.checkBox > 0 ? ticked_ : unticked_;
      if (box.IsOk()) {
        // Centred in the left half of the cell: a box of 16 in a cell of 60 starts 7 pixels in.
        dc.DrawBitmap(box, cell.x + (cell.width / 2 - box.GetWidth()) / 2,
                      cell.y + (cell.height - box.GetHeight()) / 2);
      }
    } else if (cellLook.kind == ListCellLook::kSwatch) {
      const wxColour colour(cellLook.red, cellLook.green, cellLook.blue);
      const wxRect swatch = wxRect(cell).Deflate(SwatchInset);
      // The inset can use up a narrow cell, which then shows no swatch.
      if (swatch.width > 0 && swatch.height > 0) {
        dc.SetPen(SwatchPenWidth > 0 ? wxPen(*wxBLACK, SwatchPenWidth) : *wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(swatch);
      }
    } else if (span.column >= 1 && !value.empty() && cell.width > 0) {
      // Column 0 does not get here, so its text is not drawn, although a swatch in it is.
      const bool number = cellLook.kind == ListCellLook::kNumber;
      const int align = (number ? wxALIGN_RIGHT : wxALIGN_LEFT) | wxALIGN_CENTRE_VERTICAL;
      // Keeps a long text out of the next column. The clipping ends with this block, before the
      // grid lines are drawn.
      wxDCClipper clip(dc, cell);
      // A number keeps off the column's right edge and its grid line.
      dc.DrawLabel(wxString::FromUTF8(value), number ? wxRect(cell).Deflate(FromDIP(4), 0) : cell, align);
    }
    if (GridLines) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(kGrey));
      dc.DrawRectangle(span.end - 1, rect.y, 1, rect.height);
      dc.DrawRectangle(span.first - 2, rect.GetBottom(), span.end - span.first + 2, 1);
    }
  }
}

void CListCtrl2::OnBodyMouse(wxMouseEvent& event) {
  // From body to list coordinates, the ones HitTest expects and the events carry.
  const wxPoint point = event.GetPosition() + body_->GetPosition();
  if (event.LeftUp()) {
    OwnerDrawnListEvent up(EVT_LIST2_LEFT_UP, GetId(), point);
    up.SetEventObject(this);
    GetParent()->ProcessWindowEvent(up);
    event.Skip();
    return;
  }
  // A second press soon after the first comes as a double click: it is a press too.
  OwnerDrawnListEvent down(EVT_LIST2_LEFT_DOWN, GetId(), point);
  down.SetEventObject(this);
  // The parent hears of the press while the old selection still stands. The row is looked up only
  // afterwards, so rows changed by the parent's handler are taken into account.
  GetParent()->ProcessWindowEvent(down);
  body_->SetFocus();
  const int item = HitTest(point);
  if (item < 0) {
    // A press beside the rows clears the selection unless Ctrl is held; focus and anchor stay.
    if (!event.ControlDown()) {
      for (Row& row : rows_) row.selected = false;
    }
  } else if (event.ShiftDown() && anchor_ >= 0) {
    if (!event.ControlDown()) {
      for (Row& row : rows_) row.selected = false;
    }
    // The anchor does not move here, so further Shift presses start from the same row: with the
    // anchor on 2, a press on 5 selects 2 to 5 and then one on 1 selects 1 to 2. With Ctrl the
    // range is added to the selection.
    for (int i = std::min(anchor_, item); i <= std::max(anchor_, item); ++i) rows_[i].selected = true;
    focused_ = item;
  } else if (event.ControlDown()) {
    rows_[item].selected = !rows_[item].selected;
    focused_ = anchor_ = item;
  } else {
    for (Row& row : rows_) row.selected = false;
    rows_[item].selected = true;
    focused_ = anchor_ = item;
  }
  body_->Refresh(false);
}

void CListCtrl2::OnKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Without a focused row this is -1, and both Up and Down then lead to row 0.
  int item = focused_;
  if (key == WXK_UP) item = std::max(item - 1, 0);
  else if (key == WXK_DOWN) item = std::min(item + 1, GetItemCount() - 1);
  else if (key == WXK_HOME) item = 0;
  else if (key == WXK_END) item = GetItemCount() - 1;
  else {
    // Other keys are passed on for the usual handling.
    event.Skip();
    return;
  }
  // In an empty list the steps above give 0 or -1, and both are stopped here.
  if (item < 0 || item >= GetItemCount()) return;
  for (Row& row : rows_) row.selected = false;
  rows_[item].selected = true;
  // Moving the anchor too makes a later Shift press extend from the row reached by key. No event
  // is sent to the parent for keys.
  focused_ = anchor_ = item;
  EnsureVisible(item);
  body_->Refresh(false);
}
