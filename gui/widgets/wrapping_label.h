#pragma once
// Long texts do not widen a page beyond the property window: they go on over as many
// lines as its width needs, and the user may widen the window's column.
#include <wx/scrolwin.h>
#include <wx/string.h>
#include <wx/window.h>

#include <utility>

// `text` broken into lines no wider than `width` pixels in `window`'s font: between
// words where it has spaces, else between characters (Japanese texts have no spaces).
wxString WrapText(const wxWindow& window, const wxString& text, int width);

// A control whose label goes on over more lines where the page is narrower than its
// text, so that no word of it is cut off; its label stays the whole text. `Base` is
// the toolkit's check box or static text; `margin` is what the control takes beside
// its text (a check box's box and gap).
template <typename Base>
class WrappingLabel : public Base {
 public:
  template <typename... Args>
  explicit WrappingLabel(Args&&... args) : Base(std::forward<Args>(args)...), whole_(Base::GetLabel()) {
    margin_ = Base::GetBestSize().x - Base::GetTextExtent(whole_).x;
    // Never narrower than a little text.
    Base::SetMinSize(wxSize(margin_ + Base::FromDIP(24), -1));
    Base::Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      FitText();
    });
  }
  void SetLabel(const wxString& label) override {
    whole_ = label;
    FitText();
  }
  wxString GetLabel() const override { return whole_; }

 private:
  // Runs when the control is given its width, before the toolkit lays the text out in
  // it; a text that takes another number of lines has the page laid out again.
  void FitText() {
    const int width = Base::GetSize().x;
    const wxString shown = width > 0 ? WrapText(*this, whole_, width - margin_) : whole_;
    if (shown == Base::GetLabel()) return;
    const bool otherLines = shown.Freq('\n') != Base::GetLabel().Freq('\n');
    Base::SetLabel(shown);
    if (!otherLines) return;
    Base::InvalidateBestSize();
    // Its holders up to the scrolled page (or the window) make room for the lines.
    wxWindow* parent = Base::GetParent();
    parent->CallAfter([parent] {
      for (wxWindow* w = parent; w; w = w->GetParent()) {
        w->Layout();
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(w)) scrolled->FitInside();
        if (dynamic_cast<wxScrolledWindow*>(w) || w->IsTopLevel()) return;
      }
    });
  }

  wxString whole_;
  int margin_ = 0;
};
