/*
 * Shows a tree of rows with icons and text columns, and can float it in a window of its own. The
 * inner window measures the labels, lays the rows out, paints them into a bitmap and tests clicks
 * against that same layout; after a change the order is therefore measure, redraw, refresh. A
 * click changes the tree first and is then reported to a target window as a command event. The
 * outer control draws header and footer and drags the column stops. While floating, the inner
 * window is a child of the popup; docking returns it to the control.
 */
#include "gui/widgets/color_check_tree.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>

#include "model/host.h"
#include "shell/picture.h"
#include "gui/widgets/draw_helpers.h"
#include "resources/resources.h"
#include "gui/widgets/font_faces.h"

// A handler finds the node's id in GetInt, the column in GetExtraLong and the key in GetString,
// which is filled for EVT_CCT_CONTEXT but not for the others.
wxDEFINE_EVENT(EVT_CCT_SELECT, wxCommandEvent);
wxDEFINE_EVENT(EVT_CCT_CHECK, wxCommandEvent);
wxDEFINE_EVENT(EVT_CCT_OPEN, wxCommandEvent);
wxDEFINE_EVENT(EVT_CCT_CONTEXT, wxCommandEvent);

namespace {

// The icons every tree knows, by name and bitmap number.
const std::pair<const char*, int> kTreeIcons[] = {
    {"MyCom", 3005},    {"Fluid", 3006},      {"Part", 3007},        {"Panel", 3008},      {"Open", 3009},
    {"Close", 3010},    {"FolderOpen", 3011}, {"FolderClose", 3012}, {"Zero", 3013},       {"Check", 3014},
    {"UnCheck", 3015},  {"Sum", 3019},        {"Radiation", 3016},   {"Convection", 3028}, {"Insolation", 3029},
    {"HeatSrcV", 3017}, {"OutOfRgn", 3018},   {"Parts2", 3020},      {"Parts3", 3021},     {"Folder2", 3022},
    {"Folder3", 3023},  {"Sessyoku", 3030},   {"PCB_PARTS", 3031},   {"PCB_LAYER", 3032},  {"PCB_CU0", 3033},
    {"PCB_CU1", 3034},  {"PCB_CU2", 3035},    {"PCB_CU3", 3036},     {"PCB_CU4", 3037},    {"PCB_CU5", 3038},
    {"PCB_CU6", 3039},  {"PCB_PL0", 3040},    {"PCB_PL1", 3041},     {"PCB_PL2", 3042},    {"PCB_PL3", 3043},
    {"PCB_PL4", 3044},  {"PCB_PL5", 3045},    {"PCB_PL6", 3046},     {"PCB_THU", 3047},    {"PCB_IVH", 3048},
    {"PCB_BEER", 3049}, {"PCB_MAT0", 3050},   {"PCB_PHOTO", 3051},   {"PCB_COOL", 3052},   {"PCB_GBF1", 3053},
    {"PCB_GBF2", 3054}, {"CABICON", 3055},
};

const wxColour kWhite(255, 255, 255);
const wxColour kOutside(0x88, 0x88, 0x88);
const wxColour kColumnLine(0xDD, 0xDD, 0xDD);
const wxColour kCaption(0x44, 0x44, 0x44);

// Double clicks on white space are timed here, one time stamp for all trees.
std::chrono::steady_clock::time_point g_lastEmptyClick;

// right and bottom lie just outside the rectangle: left 10 and right 30 make a width of 20.
wxRect ToWx(const TreeRect& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

void DrawDotted(wxDC& dc, const TreeDottedLine& line) {
  DrawDottedLine(dc, line.x0, line.y0, line.vertical ? line.x0 : line.x1, line.vertical ? line.y1 : line.y0);
}

}  // namespace

// Gives an invalid bitmap when the resource is missing; DrawIcon then leaves the place blank.
wxBitmap LoadTreeIcon(int number, double dpiFactor) {
  const std::string_view bytes = FindResource("tree/" + std::to_string(number) + ".bmp");
  if (bytes.empty()) return wxBitmap();
  static const unsigned char kKeyGrey[3] = {221, 221, 221};
  const RgbImage decoded = DecodeBmp(bytes, dpiFactor, kKeyGrey);
  wxImage image(decoded.width, decoded.height, false);
  std::copy(decoded.rgb.begin(), decoded.rgb.end(), image.GetData());
  return wxBitmap(image);
}

CWndColorCheckTree_core::CWndColorCheckTree_core(CWndColorCheckTree* owner, wxWindow* target, double dpiFactor,
                                                 const FontFaces& faces)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxBORDER_NONE),
      Owner(owner),
      Target(target),
      RowHeight(static_cast<int>(20 * dpiFactor)),
      Indent(static_cast<int>(20 * dpiFactor)),
      font_(MakePointFont(faces.FontFaceMain, 90)) {
  // With this style the system erases nothing, so OnPaint has to cover the whole client area
  // itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  for (const auto& [name, number] : kTreeIcons) icons_.emplace_back(name, LoadTreeIcon(number, dpiFactor));
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
  // Label widths do not depend on the window's size, so Measure is not needed here. The owner is
  // repainted because its captions are placed by this window's width.
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
    Redraw();
    Owner->Refresh();
  });
  for (const auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                          wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
    Bind(type, &CWndColorCheckTree_core::OnScroll, this);
  }
  // A second press soon after the first comes as a double click: it is a press too.
  Bind(wxEVT_LEFT_DOWN, &CWndColorCheckTree_core::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CWndColorCheckTree_core::OnLeftDown, this);
  Bind(wxEVT_RIGHT_UP, &CWndColorCheckTree_core::OnRightUp, this);

  // The tree has no menu of its own; the client opens one on EVT_CCT_CONTEXT.
  Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

// Searches the last layout and gives null for a key without a row in it. The pointer is good until
// the next Paint replaces picture_.
const TreeRow* CWndColorCheckTree_core::RowOf(const std::string& key) const {
  for (const TreeRow& row : picture_.rows) {
    if (row.node->Key == key) return &row;
  }
  return nullptr;
}

// Updates the extent of the tree, which Redraw needs for the scroll bars. The height is the count
// of visible nodes times the row height: 30 nodes at 20 pixels make 600.
void CWndColorCheckTree_core::Measure() {
  CCOLORMTREEDATA* root = Owner->tree().root();
  if (!root) return;
  int max = 0;
  root->MeasureText(max, 0, Indent, [this](const std::string& label) {
    // Widths are stored by label text alone, which holds as long as font_ does not change.
    const auto known = labelWidths_.find(label);
    if (known != labelWidths_.end()) return known->second;
    // A bound on the memory of a long session with many boards.
    if (labelWidths_.size() > 200000) labelWidths_.clear();
    int width = 0, height = 0;
    GetTextExtent(wxString::FromUTF8(label), &width, &height, nullptr, nullptr, &font_);
    labelWidths_.emplace(label, width);
    return width;
  });
  root->Height = root->CountVisible() * RowHeight;
}

// Pulls the position back when the content has shrunk or the window has grown, writing it through
// the reference: 800 with 1000 pixels of content and 300 of window becomes 700. A range of 0 hides
// the bar once the content fits.
int CWndColorCheckTree_core::UpdateBar(int orientation, int client, int content, int& position) {
  if (position + client > content) position = std::max(0, content - client);
  if (client < content) {
    // The range counts both ends, as the page does: the last position shows the last pixel.
    SetScrollbar(orientation, position, client, content + 1);
  } else {
    SetScrollbar(orientation, 0, 0, 0);
  }
  return position;
}

void CWndColorCheckTree_core::Redraw() {
  const CCOLORMTREEDATA* root = Owner->tree().root();
  if (!root || redrawing_) return;
  // Showing or hiding a bar changes the client size and can send a size event, whose handler calls
  // Redraw again; the flag stops that inner call.
  redrawing_ = true;
  UpdateBar(wxVERTICAL, GetClientSize().y, root->Height, ScrollY);
  UpdateBar(wxHORIZONTAL, GetClientSize().x, root->Width, ScrollX);
  redrawing_ = false;

  const wxSize client = GetClientSize();
  if (client.x > 0 && client.y > 0 && (!buffer_.IsOk() || buffer_.GetSize() != client)) {
    buffer_ = wxBitmap(client.x, client.y, 24);
  }
  if (!buffer_.IsOk()) return;
  wxMemoryDC dc(buffer_);
  Paint(dc);
}

void CWndColorCheckTree_core::Paint(wxDC& dc) {
  const wxSize size = buffer_.GetSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kWhite));
  dc.DrawRectangle(0, 0, size.x, size.y);
  TreeViewport view;
  view.width = size.x;
  view.height = size.y;
  view.scrollX = ScrollX;
  view.scrollY = ScrollY;
  view.rowHeight = RowHeight;
  view.indent = Indent;
  // The layout is kept because clicks are tested against it: what a click hits is what was last
  // painted.
  picture_ = LayoutColorTree(Owner->tree(), view);
  dc.SetFont(font_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Rows fill their background, so the order of the steps decides whether a line stays visible.
  for (const TreePicture::Step& step : picture_.steps) {
    if (step.isRow) PaintRow(dc, picture_.rows[step.index]);
    else DrawDotted(dc, picture_.lines[step.index]);
  }
}

void CWndColorCheckTree_core::PaintRow(wxDC& dc, const TreeRow& row) {
  const bool selected = row.node->Selected != 0;
  const wxColour background = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(background));
  if (!row.background.Empty()) dc.DrawRectangle(ToWx(row.background));
  if (row.hasConnector) DrawDotted(dc, row.connector);
  DrawIcon(dc, row.box, row.boxIcon);
  for (const TreeRow::Cell& cell : row.cells) DrawIcon(dc, cell.rect, cell.icon);

  dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  const auto text = [&](const TreeRect& rect, const std::string& value) {
    if (rect.Empty() || value.empty()) return;
    const wxString label = wxString::FromUTF8(value);
    const int height = dc.GetTextExtent(label).y;
    wxDCClipper clip(dc, ToWx(rect));
    // Centres the text in the row: 14 pixels of text in a row of 20 start 3 pixels down. The
    // clipper cuts a long text off at its column.
    dc.DrawText(label, rect.left, rect.top + (RowHeight - height) / 2);
  };
  text(row.labelText, row.node->Label);
  if (row.anchorFrame) {
    const TreeRect& b = row.background;
    DrawDottedFrame(dc, wxRect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top));
  }
  for (const TreeRow::TextColumn& column : row.textColumns) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kColumnLine));
    dc.DrawRectangle(column.lineX, row.background.top, 1, RowHeight);
    text(column.rect, column.text);
  }
}

// Centres an icon in a cell of Indent by RowHeight, whatever the width of the rectangle: 16 pixels
// in an Indent of 20 leave 2 on the left. Names that are empty or not in the list draw nothing.
void CWndColorCheckTree_core::DrawIcon(wxDC& dc, const TreeRect& cell, const std::string& name) {
  if (name.empty()) return;
  for (const auto& [iconName, bitmap] : icons_) {
    if (iconName != name) continue;
    if (bitmap.IsOk()) {
      dc.DrawBitmap(bitmap, cell.left + (Indent - bitmap.GetWidth()) / 2,
                    cell.top + (RowHeight - bitmap.GetHeight()) / 2);
    }
    return;
  }
}

void CWndColorCheckTree_core::OnPaint() {
  wxPaintDC dc(this);
  const wxSize client = GetClientSize();
  // Without a buffer this stays 0 by 0: the first strip then covers the whole window and the
  // second is empty.
  wxSize painted(0, 0);
  if (buffer_.IsOk()) {
    dc.DrawBitmap(buffer_, 0, 0);
    painted = buffer_.GetSize();
  }
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kOutside));
  if (client.x > painted.x) dc.DrawRectangle(painted.x, 0, client.x - painted.x, client.y);
  if (client.y > painted.y) dc.DrawRectangle(0, painted.y, painted.x, client.y - painted.y);
}

void CWndColorCheckTree_core::OnScroll(wxScrollWinEvent& event) {
  const bool vertical = event.GetOrientation() == wxVERTICAL;
  int& position = vertical ? ScrollY : ScrollX;
  const int page = vertical ? GetClientSize().y : GetClientSize().x;
  const int range = GetScrollRange(event.GetOrientation()) - 1;  // the last pixel row or column
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_LINEUP) position -= 10;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) position += 10;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) position -= page;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) position += page;
  else position = event.GetPosition();
  // Keeps the position from going below 0 even when the page is larger than the content;
  // UpdateBar, called by Redraw, settles the upper end.
  position = std::max(0, std::min(position, range - page + 1));
  SetScrollPos(event.GetOrientation(), position);
  Redraw();
  if (vertical && type == wxEVT_SCROLLWIN_THUMBTRACK) {
    // While the thumb is dragged the rows follow at once.
    wxClientDC dc(this);
    if (buffer_.IsOk()) dc.DrawBitmap(buffer_, 0, 0);
  } else {
    Refresh(false);
  }
}

// Runs the target's handler before it returns, so the tree may have been rebuilt by then; callers
// must not use node pointers afterwards. Without a target nothing is sent.
void CWndColorCheckTree_core::Send(const wxEventType& type, int id, long column, const std::string& key) {
  if (!Target) return;
  wxCommandEvent event(type, GetId());
  event.SetEventObject(Owner);
  event.SetInt(id);
  event.SetExtraLong(column);
  event.SetString(wxString::FromUTF8(key));
  Target->ProcessWindowEvent(event);
}

// A click or its handler may have opened folders or changed labels, so sizes are measured again
// before the redraw.
void CWndColorCheckTree_core::AfterClick() {
  Measure();
  Redraw();
  Refresh(false);
}

void CWndColorCheckTree_core::OnLeftDown(wxMouseEvent& event) {
  const TreeHit hit = HitTestColorTree(picture_, event.GetX(), event.GetY());
  ColorCheckTree& tree = Owner->tree();
  // The node may be gone once the client has answered: only its id is used then.
  const int id = hit.node ? hit.node->Id : -1;
  switch (hit.part) {
    case TreeHitPart::kBox:
      // The tree is changed before the event goes out, so the handler reads the new state.
      tree.ToggleExpand(id);
      Send(EVT_CCT_OPEN, id, 0);
      break;
    case TreeHitPart::kCheck:
      if (hit.column > 1) break;
      tree.ClickSelect(id, hit.column, event.ShiftDown(), event.ControlDown());
      Send(EVT_CCT_CHECK, id, hit.column);
      break;
    case TreeHitPart::kLabel:
      tree.ClickSelect(id, -1, event.ShiftDown(), event.ControlDown());
      Send(EVT_CCT_SELECT, id, 0);
      break;
    case TreeHitPart::kNone: {
      const auto now = std::chrono::steady_clock::now();
      // Both presses of a double click arrive here, so two within 300 milliseconds dock the tree;
      // DockBack does nothing when it is not floating.
      if (now - g_lastEmptyClick < std::chrono::milliseconds(300)) Owner->DockBack();
      g_lastEmptyClick = now;
      break;
    }
  }
  AfterClick();
}

void CWndColorCheckTree_core::OnRightUp(wxMouseEvent& event) {
  const TreeHit hit = HitTestColorTree(picture_, event.GetX(), event.GetY());
  // A right click does not select: it asks for a menu just when the row is already selected.
  if (hit.part == TreeHitPart::kLabel && hit.node->Selected) {
    const std::string key = hit.node->Key;
    Send(EVT_CCT_CONTEXT, hit.node->Id, 0, key);
  }
  AfterClick();
}

CWndColorCheckTree::CWndColorCheckTree(wxWindow* parent, double dpiFactor, const FontFaces& faces)
    : wxWindow(parent, kControlId, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxCLIP_CHILDREN),
      HeaderTexts(12),
      faces_(faces) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The parent is also the target of the tree's events and stays so while the inner window sits in
  // the popup.
  core_ = new CWndColorCheckTree_core(this, parent, dpiFactor, faces);
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) { OnSize(); });
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawBody(*this, dc, false);
  });
  for (const auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
    Bind(type, &CWndColorCheckTree::OnMouse, this);
  }
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    DragStop = -1;
    if (resizingPopup_) EndPopupResize();
  });
}

// Deletes the popup at once. Destroy would put a frame off until idle time, after tree_ and its
// nodes are gone.
CWndColorCheckTree::~CWndColorCheckTree() {
  // A floating tree's rows live in the popup: they go with it, before the nodes do.
  if (popup_) delete popup_;
}

void CWndColorCheckTree::SetItems(const ColorTreeItems& items, bool newFoldersExpanded) {
  tree_.SetItems(items, newFoldersExpanded);
  Redraw();
}

void CWndColorCheckTree::Redraw() {
  core_->Measure();
  core_->Redraw();
  core_->Refresh(false);
}

// While the tree floats, the popup's own size handler places the inner window.
void CWndColorCheckTree::OnSize() {
  if (popup_) return;
  const wxSize client = GetClientSize();
  core_->SetSize(0, HeaderHeight, client.x, std::max(client.y - FooterHeight - HeaderHeight, 0));
  Refresh(false);
}

// The grip is a square at the lower right, as wide as the footer is high. The window is a
// parameter because the control and the popup share the test.
bool CWndColorCheckTree::OnSizeGrip(const wxWindow& window, const wxPoint& p) const {
  const wxSize client = window.GetClientSize();
  return p.x >= client.x - FooterHeight && p.y >= client.y - FooterHeight;
}

void CWndColorCheckTree::DrawBody(wxWindow& window, wxDC& dc, bool isPopup) {
  const wxSize client = window.GetClientSize();
  const int right = client.x, bottom = client.y, f = FooterHeight;
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(face));
  dc.DrawRectangle(0, bottom - f, right, f);
  dc.DrawRectangle(0, 0, right, HeaderHeight);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
  dc.DrawLine(right, bottom - f / 2, right - f / 2, bottom);
  dc.DrawLine(right, bottom - f, right - f, bottom);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.DrawLine(right, bottom - f / 2 + 2, right - f / 2 + 2, bottom);
  dc.DrawLine(right, bottom - f + 2, right - f + 2, bottom);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (isPopup) {
    dc.SetFont(MakePointFont(faces_.FontFaceLatin, 60));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawText(wxString::FromUTF8(TranslateText("$TREERECOVER")), 0, bottom - f);
  }
  dc.SetFont(MakePointFont(faces_.FontFaceSecond, 90));
  dc.SetTextForeground(kCaption);
  const int w = core_->GetClientSize().x;
  const std::vector<double>& stops = tree_.HeaderStops;
  for (int i = 0;
       i < 12 && static_cast<std::size_t>(i) < HeaderTexts.size() && static_cast<std::size_t>(i) < stops.size(); ++i) {
    // Stops are fractions of the width: at 400 pixels with stops 0.5 and 0.75, the second caption
    // begins at 205 and is 95 wide, ending at its stop.
    const int left = i == 0 ? 5 : static_cast<int>(w * stops[i - 1]) + 5;
    const wxRect rect(left, 0, static_cast<int>(w * stops[i]) - left, HeaderHeight);
    if (rect.width <= 0 || HeaderTexts[i].empty()) continue;
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(wxString::FromUTF8(HeaderTexts[i]), rect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  }
}

void CWndColorCheckTree::OnMouse(wxMouseEvent& event) {
  if (resizingPopup_) {
    // Seeing the button up ends the resize as well, in case the release itself was missed.
    if (event.LeftUp() || !event.LeftIsDown()) {
      EndPopupResize();
    } else {
      popup_->ResizeTo(ClientToScreen(event.GetPosition()));
    }
    return;
  }
  const int x = event.GetX();
  const int w = core_->GetClientSize().x;
  if (event.LeftDown() || event.LeftDClick()) {
    if (OnSizeGrip(*this, event.GetPosition())) {
      FloatTree();
      return;
    }
    if (!HasCapture()) CaptureMouse();
    // HoverStop comes from the last movement outside a drag; pressing turns it into the dragged
    // stop and takes over the offset found then.
    if (HoverStop >= 0) {
      DragStop = HoverStop;
      DragOffset = HoverOffset;
    }
    return;
  }
  if (event.LeftUp()) {
    if (HasCapture()) ReleaseMouse();
    DragStop = -1;
    return;
  }
  if (DragStop >= 0) {
    DragHeaderStop(tree_.HeaderStops, DragStop, x, DragOffset, w);
    Refresh(false);
    // Moving a stop changes the columns but not the label widths, so a new layout without Measure
    // is enough.
    core_->Redraw();
    core_->Refresh(false);
    return;
  }
  HoverStop = HoverHeaderStop(tree_.HeaderStops, x, w, HoverOffset);
  const wxStockCursor cursor = HoverStop >= 0                           ? wxCURSOR_SIZEWE
                               : OnSizeGrip(*this, event.GetPosition()) ? wxCURSOR_SIZENWSE
                                                                        : wxCURSOR_ARROW;
  SetCursor(wxCursor(cursor));
}

// Turns a press on the size grip into a floating tree: the popup takes the control's place on the
// screen and then the inner window. The control itself stays shown until EndPopupResize, as it
// holds the mouse capture.
void CWndColorCheckTree::FloatTree() {
  if (!popup_) popup_ = new CWndColorCheckTree_popup(*this);
  popup_->SetSize(GetScreenRect());
  core_->Reparent(popup_);
  popup_->Show();
  // The same drag resizes the floating tree. Until the button comes up the control
  // keeps the pointer: under a window manager the new window is shown some time
  // later, and only a shown window can take the pointer.
  popup_->SetGrab(wxGetMousePosition());
  resizingPopup_ = true;
  if (!HasCapture()) CaptureMouse();
}

void CWndColorCheckTree::EndPopupResize() {
  resizingPopup_ = false;
  if (HasCapture()) ReleaseMouse();
  if (popup_) Hide();
}

void CWndColorCheckTree::DockBack() {
  if (!popup_) return;
  // Must come before Destroy, which takes the popup's children with it.
  core_->Reparent(this);
  Show();
  const wxSize client = GetClientSize();
  // Sized by hand, since OnSize returns early as long as popup_ is set, also for a size event from
  // Show.
  core_->SetSize(0, HeaderHeight, client.x, std::max(client.y - FooterHeight - HeaderHeight, 0));
  CWndColorCheckTree_popup* popup = popup_;
  popup_ = nullptr;
  // A frame is deleted later, at idle time, so this can be called from the popup's own event
  // handlers.
  popup->Destroy();
  Refresh(false);
}

CWndColorCheckTree_popup::CWndColorCheckTree_popup(CWndColorCheckTree& control)
    : wxFrame(wxGetTopLevelParent(&control), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxCLIP_CHILDREN),
      control_(control) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    control_.DrawBody(*this, dc, true);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
    const wxSize client = GetClientSize();
    const int header = control_.HeaderHeight, footer = control_.FooterHeight;
    // Size events can also come before the inner window has moved in or after it has left; the
    // control places it then.
    if (control_.core_->GetParent() == this) {
      control_.core_->SetSize(0, header, client.x, std::max(client.y - footer - header, 0));
    }
    Refresh(false);
  });
  for (const auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
    Bind(type, &CWndColorCheckTree_popup::OnMouse, this);
  }
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Resizing = 0; });
  // Closing the popup docks the tree back instead of destroying its rows.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { control_.DockBack(); });
}

// Stores how far the pointer is from the outer lower right corner. GetRight is the last pixel
// inside, hence the - 1: with x 100, width 300 and the pointer at 395, GrabDX is -5, and ResizeTo
// at 415 gives a width of 320.
void CWndColorCheckTree_popup::SetGrab(const wxPoint& screenCursor) {
  const wxRect rect = GetScreenRect();
  GrabDX = screenCursor.x - rect.GetRight() - 1;
  GrabDY = screenCursor.y - rect.GetBottom() - 1;
}

void CWndColorCheckTree_popup::BeginResize(const wxPoint& screenCursor) {
  SetGrab(screenCursor);
  Resizing = 1;
  if (!HasCapture()) CaptureMouse();
}

void CWndColorCheckTree_popup::ResizeTo(const wxPoint& screenCursor) {
  const wxRect rect = GetScreenRect();
  SetSize(rect.x, rect.y, std::max(screenCursor.x - GrabDX - rect.x, 1), std::max(screenCursor.y - GrabDY - rect.y, 1));
}

void CWndColorCheckTree_popup::OnMouse(wxMouseEvent& event) {
  const wxPoint cursor = ClientToScreen(event.GetPosition());
  if (event.LeftDown() || event.LeftDClick()) {
    if (control_.OnSizeGrip(*this, event.GetPosition())) {
      BeginResize(cursor);
    } else if (event.LeftDClick()) {
      // The rows of a full tree leave no white space to double-click: the bars above
      // and below them dock the tree back as well.
      control_.DockBack();
    }
    return;
  }
  if (event.LeftUp()) {
    Resizing = 0;
    // The press may have been on a bar, which captures nothing, and wxWidgets objects to releasing
    // a mouse that is not held.
    if (HasCapture()) ReleaseMouse();
    return;
  }
  if (Resizing) {
    ResizeTo(cursor);
    return;
  }
  SetCursor(wxCursor(control_.OnSizeGrip(*this, event.GetPosition()) ? wxCURSOR_SIZENWSE : wxCURSOR_ARROW));
}
