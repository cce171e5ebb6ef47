#pragma once
// The big step buttons of the button bar: a picture for the normal, hover and disabled
// state, a face that lightens under the mouse, a pushed look while pressed, and a
// button command to the parent on release (wherever the release happens). A button
// smaller than its picture (the strip of a narrow window) shows the picture whole,
// scaled down to it.
#include <wx/bitmap.h>
#include <wx/window.h>

#include <string>

// A built-in PNG picture ("buttons/4001.png") scaled by the DPI factor; a 1 x 1 empty
// picture when it is missing or is not an 8-bit RGB or RGBA PNG.
wxImage LoadPngResource(const std::string& name, double dpiFactor);

class CWndButtonPush : public wxWindow {
 public:
  // `firstPicture` is the hover picture's id; normal and disabled follow it.
  CWndButtonPush(wxWindow* parent, wxWindowID id, int firstPicture, double dpiFactor);

  void SetButtonEnabled(bool enabled);
  bool buttonEnabled() const { return enabled_; }
  bool pushed() const { return pushed_; }
  bool hovering() const { return hovering_; }
  // Where the picture is drawn now (for the pushed look), and its size.
  wxPoint PicturePosition() const;
  wxSize PictureSize() const { return shown_[0].GetSize(); }

  // The mouse steps of the button, public so that tests can drive them.
  void OnPress();
  void OnRelease();
  void OnHover();

 private:
  void OnPaint();
  // Ends the hover look when the pointer is no longer over the button: asked of the
  // display only after a click, whose command may have shown a window that took the
  // pointer's leaving (the toolkit passes on only plain crossings).
  void LeaveIfPointerGone();
  void EndHover();
  const wxBitmap& CurrentPicture() const;
  // The pictures drawn for the button's present size: as loaded when they fit, else
  // scaled down to fit.
  void FitPictures();

  enum Look { kHover, kNormal, kDisabled };
  wxImage pictures_[3];  // as loaded, by Look
  wxBitmap shown_[3];    // as drawn, by Look
  wxSize fittedTo_;      // the client size `shown_` was made for
  bool enabled_ = true;
  bool pressed_ = false;
  bool pushed_ = false;
  bool hovering_ = false;
};
