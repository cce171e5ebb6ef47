#include "tests/gui/ui_script.h"

#include <memory>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace {

constexpr auto kStepLimit = std::chrono::seconds(5);

wxPoint Middle(wxWindow* window) {
  const wxRect r = window->GetScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

UiScript::UiScript() { timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); }); }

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

UiScript& UiScript::Type(Locate edit, const std::string& text) {
  Click(edit);
  // A click can come before the window takes input: click again now and then until
  // the field has the focus.
  Then("focus the field", [edit, tries = 0]() mutable {
    auto* field = dynamic_cast<wxTextCtrl*>(edit());
    if (!field) return false;
    if (field->HasFocus()) {
      field->SelectAll();
      return true;
    }
    if (++tries % 25 == 0) {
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
  // The dialog runs a loop of its own. Which loop was running when the step began tells
  // it apart from the frame's: keys sent before it has taken the focus would be lost, or
  // go to the frame, and the dialog would wait for ever. A dialog already up by the first
  // tick cannot be told apart that way; it is taken after two seconds of ticks.
  auto dialogLoop = std::make_shared<wxEventLoopBase*>(nullptr);
  Then("wait for the file dialog",
       [dialogLoop, before = static_cast<wxEventLoopBase*>(nullptr), begun = false, ticks = 0,
        settled = 0]() mutable {
         wxEventLoopBase* loop = wxEventLoopBase::GetActive();
         if (!begun) {
           before = loop;
           begun = true;
         }
         if (!loop || !loop->IsRunning()) return false;
         ++ticks;
         const bool nested = loop != wxTheApp->GetMainLoop();
         if (loop != before || (nested && ticks > 100)) ++settled;
         if (settled <= 25) return false;
         *dialogLoop = loop;
         return true;
       });
  auto answer = [typed] {
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_CONTROL);
    if (!typed.empty()) keys.Text(typed.c_str());
    keys.Char(typed.empty() ? WXK_ESCAPE : WXK_RETURN);
  };
  return Then("answer the file dialog", [dialogLoop, answer, ticks = 0]() mutable {
    if (ticks > 0 && wxEventLoopBase::GetActive() != *dialogLoop) return true;
    // Keys the dialog did not take are sent again.
    if (ticks++ % 100 == 0) answer();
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
  stepStart_ = std::chrono::steady_clock::now();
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
    stepStart_ = std::chrono::steady_clock::now();
  } else if (std::chrono::steady_clock::now() - stepStart_ > kStepLimit) {
    Fail("step " + std::to_string(next_) + " (" + step.what + ") did not finish");
  }
}

void UiScript::Fail(const std::string& why) {
  failed_ = true;
  failure_ = why;
  timer_.Stop();
  // The newest dialog first: it runs the innermost loop.
  const std::vector<wxWindow*> windows = TopLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}
