#include "tests/gui/ui_script.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "gui/widgets/color_check_tree.h"

namespace {

// Five seconds of ticks. Counted rather than timed, so that the time the program is
// busy between two ticks (a file read, a calculation) does not count.
constexpr int kStepTicks = 250;
// Input that has not taken yet is sent again after this long.
constexpr std::chrono::milliseconds kRetry(500);

// Every modal dialog being shown, the newest last. The toolkit's own file dialog is one
// too, though it is in no list of the program's windows.
class ShownModalDialogs : public wxModalDialogHook {
 public:
  static ShownModalDialogs& Get() {
    static ShownModalDialogs* const hook = [] {
      auto* made = new ShownModalDialogs;
      made->Register();
      return made;
    }();
    return *hook;
  }
  const std::vector<wxDialog*>& dialogs() const { return dialogs_; }

 protected:
  int Enter(wxDialog* dialog) override {
    dialogs_.push_back(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), dialog), dialogs_.end());
  }

 private:
  std::vector<wxDialog*> dialogs_;
};

// A message box runs the toolkit's own loop, which wx cannot end: it is answered as its
// close box would answer it. The toolkit is loaded with wx, but its headers are not
// needed for this one call.
void AnswerAsClosed(wxDialog& dialog) {
  using Respond = void (*)(void* dialog, int response);
  static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  constexpr int kDeleteEvent = -4;  // the toolkit's response of a closed dialog
  if (respond && dialog.GetHandle()) respond(dialog.GetHandle(), kDeleteEvent);
}

wxPoint Middle(wxWindow* window) {
  const wxRect r = window->GetScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

bool StepPause::Over() {
  const auto now = std::chrono::steady_clock::now();
  if (ticks_ < 0) {
    ticks_ = 0;
    start_ = now;
  }
  return ++ticks_ > 3 && now - start_ >= time_;
}

bool StepPause::Due() {
  if (ticks_ >= 0 && !Over()) return false;
  ticks_ = 0;
  start_ = std::chrono::steady_clock::now();
  return true;
}

UiScript::UiScript() {
  ShownModalDialogs::Get();  // from now on
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

UiScript::~UiScript() { timer_.Stop(); }

std::vector<wxWindow*> UiScript::TopLevelWindows() {
  return std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
}

bool UiScript::IsOnScreen(wxWindow* window) { return window->IsShownOnScreen(); }

UiScript& UiScript::Then(const std::string& what, std::function<bool()> step) {
  steps_.push_back({what, std::move(step)});
  return *this;
}

UiScript& UiScript::Click(Locate window) {
  // Move first and click one tick later, so the window knows the pointer is over it.
  Then("move to a window", [window] {
    wxWindow* w = window();
    if (!w || !w->IsShownOnScreen()) return false;
    wxUIActionSimulator().MouseMove(Middle(w));
    return true;
  });
  return Then("click", [] {
    wxUIActionSimulator().MouseClick();
    return true;
  });
}

UiScript& UiScript::ClickTreeRow(std::function<CWndColorCheckTree_core*()> tree, const std::string& key) {
  Then("move to the row " + key, [tree, key] {
    CWndColorCheckTree_core* rows = tree();
    // Asking whether the tree is shown may lay it out anew, which replaces its rows:
    // the row is looked up after, and its place copied before the pointer moves.
    if (!rows || !rows->IsShownOnScreen()) return false;
    const TreeRow* row = rows->RowOf(key);
    if (!row) return false;
    const TreeRect label = row->label;
    wxUIActionSimulator().MouseMove(
        rows->ClientToScreen(wxPoint((label.left + label.right) / 2, (label.top + label.bottom) / 2)));
    return true;
  });
  return Then("click", [] {
    wxUIActionSimulator().MouseClick();
    return true;
  });
}

UiScript& UiScript::Type(Locate edit, const std::string& text) {
  Click(edit);
  // A click can come before the window takes input: click again now and then until
  // the field has the focus.
  Then("focus the field", [edit, retry = StepPause(kRetry)]() mutable {
    auto* field = dynamic_cast<wxTextCtrl*>(edit());
    if (!field) return false;
    if (field->HasFocus()) {
      field->SelectAll();
      return true;
    }
    if (retry.Over()) {
      retry = StepPause(kRetry);
      wxUIActionSimulator sim;
      sim.MouseMove(Middle(field));
      sim.MouseClick();
    }
    return false;
  });
  Then("type " + text, [text] {
    wxUIActionSimulator().Text(text.c_str());
    return true;
  });
  return Then("see " + text, [edit, text] {
    auto* field = dynamic_cast<wxTextCtrl*>(edit());
    return field && field->GetValue().utf8_string() == text;
  });
}

UiScript& UiScript::ClickUntil(const std::string& what, Locate window, std::function<bool()> done) {
  return Then(what, [window, done, retry = StepPause(kRetry)]() mutable {
    if (done()) return true;
    wxWindow* w = window();
    if (w && w->IsShownOnScreen() && retry.Due()) {
      wxUIActionSimulator mouse;
      mouse.MouseMove(Middle(w));
      mouse.MouseClick();
    }
    return false;
  });
}

UiScript& UiScript::TickBox(Locate box) {
  return Then("tick a check box", [box, retry = StepPause(kRetry)]() mutable {
    auto* check = dynamic_cast<wxCheckBox*>(box());
    if (!check) return false;
    if (check->GetValue()) return true;
    if (check->IsShownOnScreen() && retry.Due()) {
      // On the box at the left end, not on the label.
      const wxRect r = check->GetScreenRect();
      wxUIActionSimulator mouse;
      mouse.MouseMove(r.GetLeft() + std::min(8, r.GetWidth() / 2), r.GetTop() + r.GetHeight() / 2);
      mouse.MouseClick();
    }
    return false;
  });
}

UiScript& UiScript::Choose(Locate list, const std::string& text) {
  Then("focus a list", [list] {
    wxWindow* w = list();
    if (!w || !w->IsShownOnScreen()) return false;
    w->SetFocus();
    return w->HasFocus();
  });
  Then("choose " + text, [text] { return wxUIActionSimulator().Select(wxString::FromUTF8(text)); });
  return Then("see " + text, [list, text] {
    auto* choice = dynamic_cast<wxChoice*>(list());
    return choice && choice->GetStringSelection().utf8_string() == text;
  });
}

UiScript& UiScript::AnswerFileDialog(const std::string& typed) {
  Then("wait for the file dialog", [pause = StepPause(kRetry)]() mutable {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && loop->IsRunning() && pause.Over();
  });
  return Then("answer the file dialog", [typed] {
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_CONTROL);
    if (!typed.empty()) keys.Text(typed.c_str());
    keys.Char(typed.empty() ? WXK_ESCAPE : WXK_RETURN);
    return true;
  });
}

UiScript& UiScript::AnswerMessageBox(bool yes) {
  const auto messageBox = [] {
    for (wxDialog* dialog : ShownModalDialogs::Get().dialogs())
      if (dynamic_cast<wxMessageDialog*>(dialog)) return dialog;
    return static_cast<wxDialog*>(nullptr);
  };
  Then("wait for the message box",
       [messageBox, pause = StepPause(kRetry)]() mutable { return messageBox() && pause.Over(); });
  return Then("answer the message box", [messageBox, yes, pause = StepPause(kRetry)]() mutable {
    if (!messageBox()) return true;
    if (pause.Due()) wxUIActionSimulator().Char(yes ? WXK_RETURN : WXK_ESCAPE);
    return false;
  });
}

UiScript& UiScript::ReadMessageBox(std::string& text) {
  return Then("read the message box", [&text] {
    for (wxDialog* dialog : ShownModalDialogs::Get().dialogs()) {
      if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        text = box->GetMessage().utf8_string();
        return true;
      }
    }
    return false;
  });
}

UiScript& UiScript::Do(std::function<void()> action) {
  return Then("check", [action] {
    action();
    return true;
  });
}

void UiScript::Start() {
  next_ = 0;
  failed_ = false;
  stepTicks_ = 0;
  timer_.Start(20);
}

bool UiScript::RunToEnd() {
  Start();
  while (!Done()) wxTheApp->Yield(true);
  return Succeeded();
}

void UiScript::Tick() {
  if (Done()) {
    timer_.Stop();
    return;
  }
  Step& step = steps_[next_];
  if (step.run()) {
    ++next_;
    stepTicks_ = 0;
  } else if (++stepTicks_ > kStepTicks) {
    Fail("step " + std::to_string(next_) + " (" + step.what + ") did not finish");
  }
}

void UiScript::Fail(const std::string& why) {
  failed_ = true;
  failure_ = why;
  timer_.Stop();
  // Said at once: should the test hang after all, its log names the step.
  std::fprintf(stderr, "UiScript: %s\n", why.c_str());
  std::fflush(stderr);
  // The newest dialog first: it runs the innermost loop.
  const std::vector<wxDialog*> shown = ShownModalDialogs::Get().dialogs();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if ((*it)->IsModal()) (*it)->EndModal(wxID_CANCEL);
    else AnswerAsClosed(**it);
  }
}
