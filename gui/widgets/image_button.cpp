/*
 * Loads PNG pictures at display scale and runs a push button that paints itself from them. Mouse
 * handlers only change the pressed, pushed and hovering flags and ask for a repaint; OnPaint turns
 * those flags into face colour, edge, picture and caption. FitPictures derives the drawn bitmaps
 * from the loaded images for one client size, so it must run again whenever that size changes. The
 * command goes to the parent from OnRelease, after a press recorded by OnPress.
 */
#include "gui/widgets/image_button.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include "shell/picture.h"
#include "model/host.h"
#include "resources/resources.h"
#include "gui/widgets/message_boxes.h"

wxImage LoadPngResource(const std::string& name, double dpiFactor) {
  const std::string_view bytes = FindResource(name);
  if (PngBitsPerPixel(bytes) == 0) {
    if (!bytes.empty()) ShowMessageBox(TranslateText("$PNG24ONLY"));
    LogTrace("no picture resource " + name);
    wxImage empty(1, 1);
    empty.InitAlpha();
    empty.SetAlpha(0, 0, 0);
    return empty;
  }
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage source(stream, wxBITMAP_TYPE_PNG);
  // An RGB picture has no alpha plane, and GetAlpha() below would return null without this.
  if (!source.HasAlpha()) source.InitAlpha();
  const int w = source.GetWidth(), h = source.GetHeight();
  // The size is cut to whole pixels, so 25 at a factor of 1.25 gives 31; the lower limit of 1
  // keeps a tiny picture valid.
  const int ow = std::max(1, static_cast<int>(w * dpiFactor));
  const int oh = std::max(1, static_cast<int>(h * dpiFactor));
  const auto rgb = ResampleNearest(source.GetData(), w, h, 3, ow, oh);
  const auto alpha = ResampleNearest(source.GetAlpha(), w, h, 1, ow, oh);
  wxImage scaled(ow, oh, false);
  std::copy(rgb.begin(), rgb.end(), scaled.GetData());
  scaled.InitAlpha();
  std::copy(alpha.begin(), alpha.end(), scaled.GetAlpha());
  return scaled;
}

namespace {

// The picture moves by this much either way when the button is pushed; this much of
// the face shows around it besides.
constexpr int kPushShift = 1;
constexpr int kPictureMargin = 1 + kPushShift;

wxColour Lightened(const wxColour& c) {
  // Moves a channel a fifth of the way to white: 240 becomes 255 - 60 / 5 = 243, and 255 stays
  // 255.
  const auto lift = [](int v) { return 255 - 4 * (255 - v) / 5; };
  return wxColour(lift(c.Red()), lift(c.Green()), lift(c.Blue()));
}

}  // namespace

CWndButtonPush::CWndButtonPush(wxWindow* parent, wxWindowID id, int firstPicture, double dpiFactor)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE) {
  // wxAutoBufferedPaintDC requires this style, and OnPaint covers the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  for (int look = kHover; look <= kDisabled; ++look)
    pictures_[look] = LoadPngResource("buttons/" + std::to_string(firstPicture + look) + ".png", dpiFactor);
  FitPictures();

  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    if (GetClientSize() != fittedTo_) FitPictures();
    event.Skip();
  });
  // The hover look follows the pointer's crossings; the display is not polled for it,
  // so a window left alone under the pointer does no work.
  Bind(wxEVT_MOTION, [this](wxMouseEvent&) { OnHover(); });
  Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { OnHover(); });
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { EndHover(); });
  // A fast second click arrives as a double click; it presses the button again.
  for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK}) {
    Bind(type, [this](wxMouseEvent&) {
      // With the mouse captured, the release reaches this window even when the pointer has left
      // it.
      if (!HasCapture() && IsShownOnScreen()) CaptureMouse();
      OnPress();
    });
  }
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
    // The capture goes before OnRelease, whose command may open another window that needs the
    // mouse.
    if (HasCapture()) ReleaseMouse();
    OnRelease();
  });
  // wxWidgets requires a window that captures the mouse to handle this event. Clearing pressed_
  // cancels the click, so a later release sends no command.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    pressed_ = false;
    pushed_ = false;
    Refresh();
    LeaveIfPointerGone();
  });
}

void CWndButtonPush::SetButtonEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Refresh();
}

const wxBitmap& CWndButtonPush::CurrentPicture() const {
  if (!enabled_) return shown_[kDisabled];
  return shown_[hovering_ ? kHover : kNormal];
}

void CWndButtonPush::FitPictures() {
  fittedTo_ = GetClientSize();
  // A 60 x 40 client area leaves 56 x 36; a 64 x 64 picture is then scaled by min(0.875, 0.5625)
  // and drawn at 36 x 36.
  const wxSize room(fittedTo_.x - 2 * kPictureMargin, fittedTo_.y - 2 * kPictureMargin);
  for (int look = kHover; look <= kDisabled; ++look) {
    const wxImage& picture = pictures_[look];
    const int w = picture.GetWidth(), h = picture.GetHeight();
    // Without positive room no usable scale exists, so the picture is kept as loaded until a later
    // size.
    if ((w <= room.x && h <= room.y) || room.x < 1 || room.y < 1) {
      shown_[look] = wxBitmap(picture);
      continue;
    }
    // The proportions kept; a side never shrinks to nothing.
    const double scale = std::min(static_cast<double>(room.x) / w, static_cast<double>(room.y) / h);
    const int sw = std::max(1, static_cast<int>(w * scale)), sh = std::max(1, static_cast<int>(h * scale));
    shown_[look] = wxBitmap(picture.Scale(sw, sh, wxIMAGE_QUALITY_HIGH));
  }
}

wxPoint CWndButtonPush::PicturePosition() const {
  // The shift is -1 or 1, so x is 2 at rest and 4 when pushed; y moves by the same 2 pixels around
  // the vertical centre.
  const int shift = pushed_ ? kPushShift : -kPushShift;
  // At rest the picture stands raised towards the top left, pushed it sinks.
  return wxPoint(kPictureMargin + kPushShift + shift, (GetClientSize().y - PictureSize().y) / 2 + shift);
}

void CWndButtonPush::OnPress() {
  if (enabled_) {
    pushed_ = true;
    Refresh();
  }
  pressed_ = true;
}

void CWndButtonPush::OnRelease() {
  if (enabled_) {
    pushed_ = false;
    Refresh();
  }
  const bool command = enabled_ && pressed_;
  // Cleared before the event is sent, so that a release handled during the command cannot send it
  // again.
  pressed_ = false;
  if (command) {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    GetParent()->ProcessWindowEvent(event);
    LeaveIfPointerGone();
  }
}

void CWndButtonPush::OnHover() {
  if (hovering_) return;
  hovering_ = true;
  Refresh();
}

void CWndButtonPush::EndHover() {
  if (!hovering_) return;
  hovering_ = false;
  Refresh();
}

void CWndButtonPush::LeaveIfPointerGone() {
  if (hovering_ && !GetClientRect().Contains(ScreenToClient(wxGetMousePosition()))) EndHover();
}

void CWndButtonPush::OnPaint() {
  wxAutoBufferedPaintDC dc(this);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxColour fill = enabled_ && hovering_ ? Lightened(face) : face;
  dc.SetPen(wxPen(fill));
  dc.SetBrush(wxBrush(fill));
  const wxSize size = GetClientSize();
  // A paint can come before the size event has been handled; the bitmaps must match the size drawn
  // now.
  if (size != fittedTo_) FitPictures();
  dc.DrawRectangle(0, 0, size.x, size.y);
  if (pushed_) {
    // A sunken edge: shadow at the top and left, highlight at the right and bottom.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, size.x, 0);
    dc.DrawLine(0, 0, 0, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
  }
  dc.DrawBitmap(CurrentPicture(), PicturePosition(), true);
  const int pictureWidth = PictureSize().x;
  if (size.x - pictureWidth >= 20 && !GetLabel().empty()) {
    // In a button 100 wide with a picture of 40, the caption starts at 44 and is 52 wide.
    const wxRect caption(pictureWidth + 4, 1, size.x - pictureWidth - 8, size.y - 4);
    dc.SetTextForeground(wxSystemSettings::GetColour(enabled_ ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    dc.DrawLabel(GetLabel(), caption, wxALIGN_CENTRE);
  }
}
