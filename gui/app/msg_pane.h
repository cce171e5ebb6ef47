#pragma once
// The message pane: a read-only text area at the bottom of the main window that
// shows the timed log lines, emptied as a whole before it reaches one million
// characters.
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string>

#include "shell/timed_log.h"

class CWndMsg : public wxPanel {
 public:
  enum { kPaneId = 1005, kEditId = 1006 };

  explicit CWndMsg(wxWindow* parent, wxWindowID id = kPaneId);

  // Appends a formatted pane line ("%10d %s\r\n").
  void AppendLine(const std::string& line);

  wxTextCtrl* edit() const { return edit_; }
  std::size_t writtenLength() const { return buffer_.writtenLength(); }

 private:
  wxTextCtrl* edit_;
  PaneBuffer buffer_;
};
