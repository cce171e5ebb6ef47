/*
 * Builds the read-only log control and appends lines to it, with the buffer's count deciding when
 * the control is emptied, then scrolls to the end.
 */
#include "gui/app/msg_pane.h"

#include <wx/sizer.h>

#include "model/text_codec.h"

CWndMsg::CWndMsg(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS | wxTAB_TRAVERSAL) {
  SetBackgroundColour(wxColour(240, 240, 240));
  edit_ = new wxTextCtrl(this, kEditId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxTE_DONTWRAP | wxTE_NOHIDESEL | wxBORDER_SIMPLE);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(edit_, 1, wxEXPAND);
  SetSizer(sizer);
}

void CWndMsg::AppendLine(const std::string& line) {
  // Clearing comes before appending, so the line that triggers it survives as the first one in the
  // emptied control.
  if (buffer_.Add(Utf8Length(line))) edit_->Clear();
  // The text control keeps "\n" line ends; the count above is of the line as logged.
  std::string shown = line;
  if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0) {
    shown.replace(shown.size() - 2, 2, "\n");
  }
  edit_->AppendText(wxString::FromUTF8(shown));
  edit_->ShowPosition(edit_->GetLastPosition());
}
