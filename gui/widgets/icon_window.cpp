/*
 * Shows a bitmap centred in a small child window and passes mouse activity on to the parent. The
 * constructor decodes the picture against the button face colour and binds the handlers; each
 * mouse handler ends in Send, which gives the parent a command event with the kind of action as
 * its integer. A press captures the pointer, so that the release is reported even when it happens
 * outside the window.
 */
#include "gui/widgets/icon_window.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "shell/picture.h"

wxDEFINE_EVENT(EVT_ICON_MOUSE, wxCommandEvent);

CWndIcon::CWndIcon(wxWindow* parent, std::string_view bitmapFile, bool scaleByDpi, double dpiFactor)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS),
      background_(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)) {
  const unsigned char face[3] = {background_.Red(), background_.Green(), background_.Blue()};
  RgbImage decoded = DecodeBmp(bitmapFile, scaleByDpi ? dpiFactor : 1.0, face);
  wxImage image(decoded.width, decoded.height, false);
  std::copy(decoded.rgb.begin(), decoded.rgb.end(), image.GetData());
  image_ = wxBitmap(image);

  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
  Bind(wxEVT_MOTION, [this](wxMouseEvent&) { Send(kMove); });
  // A fast second click arrives as a double click; it is a press as well.
  for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK}) {
    Bind(type, [this](wxMouseEvent&) {
      // wx asserts on a second capture by the same window, which a press of the other button would
      // cause while the first is held.
      if (!HasCapture() && IsShownOnScreen()) CaptureMouse();
      Send(kLeftDown);
    });
  }
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
    // Released before Send, so the parent's handler runs without the capture held here.
    if (HasCapture()) ReleaseMouse();
    Send(kLeftUp);
  });
  Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) {
    if (!HasCapture() && IsShownOnScreen()) CaptureMouse();
    Send(kRightDown);
  });
  Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) {
    if (HasCapture()) ReleaseMouse();
    Send(kRightUp);
  });
  // wx expects a window that captures the mouse to handle this event; there is no state to reset.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

wxPoint CWndIcon::ImagePosition() const {
  const wxSize client = GetClientSize();
  // Negative when the picture is larger than the window, which then crops it on both sides: 32
  // pixels in 20 start at -6.
  return wxPoint((client.x - image_.GetWidth()) / 2, (client.y - image_.GetHeight()) / 2);
}

void CWndIcon::OnPaint() {
  wxPaintDC dc(this);
  const wxSize client = GetClientSize();
  const wxPoint at = ImagePosition();
  dc.SetPen(wxPen(background_));
  dc.SetBrush(wxBrush(background_));
  const int w = image_.GetWidth(), h = image_.GetHeight();
  // Only the four strips around the picture are filled, so its area is not painted twice, which
  // would flicker. A 16 x 16 picture in 40 x 30 sits at (12, 7), with strips 7 high and 12 wide.
  dc.DrawRectangle(0, 0, client.x, std::max(0, at.y));
  dc.DrawRectangle(0, at.y + h, client.x, std::max(0, client.y - at.y - h));
  dc.DrawRectangle(0, at.y, std::max(0, at.x), h);
  dc.DrawRectangle(at.x + w, at.y, std::max(0, client.x - at.x - w), h);
  dc.DrawBitmap(image_, at);
}

void CWndIcon::Send(int message) {
  wxCommandEvent event(EVT_ICON_MOUSE, GetId());
  event.SetEventObject(this);
  event.SetInt(message);
  // Handled synchronously: the parent's handler has run when Send returns.
  GetParent()->ProcessWindowEvent(event);
}
