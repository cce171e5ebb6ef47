/*
 * Shows message boxes and passes pane lines to the message pane, or in a batch run answers without
 * a box and copies lines to standard error.
 */
#include "gui/app/gui_host.h"

#include <wx/msgdlg.h>

#include <cstdio>

#include "gui/app/msg_pane.h"
#include "model/terminal_text.h"

MsgAnswer GuiHost::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) {
  // The base class Log is named because GuiHost::Log would put the text on standard error a second
  // time.
  if (batchMode_) {
    // Standard error hears it from the headless box.
    ShellHost::Log(0, caption + ": " + text);
    return Host::MessageBox(text, caption, buttons);
  }
  long style = wxOK;
  switch (buttons) {
    case MsgButtons::Ok: style = wxOK; break;
    case MsgButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case MsgButtons::YesNo: style = wxYES_NO; break;
    case MsgButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
  }
  switch (wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), style)) {
    case wxYES: return MsgAnswer::Yes;
    case wxNO: return MsgAnswer::No;
    case wxCANCEL: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
  }
}

void GuiHost::Log(int mode, const std::string& line) {
  ShellHost::Log(mode, line);
  // Mode 2 lines are kept off standard error even in a batch run.
  if (batchMode_ && mode != 2) std::fprintf(stderr, "%s\n", ShownOnTerminal(line).c_str());
}

void GuiHost::SetMessagePane(CWndMsg* pane) {
  pane_ = pane;
  if (!pane_) return;
  // Kept lines go out in the order they came and are then cleared, so a later pane does not repeat
  // them.
  for (const std::string& line : pending_) pane_->AppendLine(line);
  pending_.clear();
}

void GuiHost::AppendPaneLine(const std::string& line) {
  if (pane_) {
    pane_->AppendLine(line);
  } else {
    pending_.push_back(line);
  }
}
