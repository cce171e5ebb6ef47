#pragma once
// A small child window that shows a bitmap centred on a plain background and tells
// its parent about mouse presses, releases and moves.
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/window.h>

#include <string_view>

// Sent to the parent; GetInt() is the mouse message: 1129 move, 1130 left down,
// 1131 left up, 1136 right down, 1137 right up.
wxDECLARE_EVENT(EVT_ICON_MOUSE, wxCommandEvent);

class CWndIcon : public wxWindow {
 public:
  enum MouseMessage { kMove = 1129, kLeftDown = 1130, kLeftUp = 1131, kRightDown = 1136, kRightUp = 1137 };

  // `bitmapFile`: the bytes of a bitmap file (empty: one background pixel); with
  // `scaleByDpi` the picture grows by the DPI factor.
  CWndIcon(wxWindow* parent, std::string_view bitmapFile, bool scaleByDpi, double dpiFactor);

  wxSize imageSize() const { return image_.GetSize(); }
  // Where the picture is drawn for the current client size.
  wxPoint ImagePosition() const;

 private:
  void OnPaint();
  void Send(int message);

  wxBitmap image_;
  wxColour background_;
};
