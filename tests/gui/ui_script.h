#pragma once
// Drives windows the way a user does, while modal dialogs run their own loops: a
// list of steps run one after the other from a 20 ms timer, each called again until
// it says it is done. Steps send synthesized input (wxUIActionSimulator) and wait for
// its effect; nothing in a step waits or yields, so the steps work the same inside
// any number of nested modal loops.
//
//   UiScript script;
//   CDialogGeometry* dialog = nullptr;
//   script.WaitFor(dialog).Type([&] { return dialog->FindWindow(1012); }, "120")
//         .Click([&] { return dialog->FindWindow(wxID_OK); });
//   script.Start();
//   button->OnRelease();   // shows the dialog; the script ends it
//   EXPECT_TRUE(script.Succeeded()) << script.Failure();
//
// A step that is not done within five seconds of ticks (time the program is busy
// between ticks does not count) fails the script: the failure is written to stderr at
// once, and every modal dialog still shown, the toolkit's file dialog and message boxes
// too, is cancelled so that the test goes on.
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class CWndColorCheckTree_core;
class wxWindow;

// A pause that gives the toolkit time to catch up with input (a menu to open, a dialog
// to take the focus): over once `time` has passed and the loop has turned a few times.
// Counted in ticks alone it would last far longer while the program is busy between
// ticks (the result view draws its smoke frame after frame).
class StepPause {
 public:
  explicit StepPause(std::chrono::milliseconds time) : time_(time) {}
  // True once the pause is over, counted from the first call.
  bool Over();
  // True on the first call, then each time a pause is over: for input sent again now
  // and then until it takes.
  bool Due();

 private:
  std::chrono::milliseconds time_;
  int ticks_ = -1;  // not started
  std::chrono::steady_clock::time_point start_;
};

class UiScript {
 public:
  using Locate = std::function<wxWindow*()>;

  UiScript();
  ~UiScript();

  // A step called every tick until it returns true.
  UiScript& Then(const std::string& what, std::function<bool()> step);
  // Waits until a shown top-level window of type T exists, and keeps it in `found`.
  template <typename T>
  UiScript& WaitFor(T*& found) {
    return Then("wait for a dialog", [&found] {
      found = Shown<T>();
      return found != nullptr;
    });
  }
  // A mouse click in the middle of the window.
  UiScript& Click(Locate window);
  // A click on the label of the row `key` of a colour check tree.
  UiScript& ClickTreeRow(std::function<CWndColorCheckTree_core*()> tree, const std::string& key);
  // Clicks into an edit, selects its text and types `text` over it.
  UiScript& Type(Locate edit, const std::string& text);
  // Clicks in the middle of the window until `done`: again only now and then, since a
  // second click while the first is on its way would undo it (a check box) or land
  // elsewhere (a button that closes its window).
  UiScript& ClickUntil(const std::string& what, Locate window, std::function<bool()> done);
  // The same for ticking a check box, clicked on its box (left end).
  UiScript& TickBox(Locate box);
  // Chooses the entry `text` of a choice list with the keyboard.
  UiScript& Choose(Locate list, const std::string& text);
  // Answers the toolkit's own file dialog, which is no window of the program's list,
  // with the keyboard once a modal loop runs and the dialog has had time to take the
  // focus: `typed` over the proposed name and Enter, or Escape when it is empty.
  UiScript& AnswerFileDialog(const std::string& typed);
  // Answers a message box with a question as a user does with the keyboard: Enter for
  // its first answer (Yes, OK), Escape to turn it down; done once the box is gone.
  UiScript& AnswerMessageBox(bool yes);
  // Waits for a message box and copies what it says into `text` (it stays up).
  UiScript& ReadMessageBox(std::string& text);
  // Checks something at this point of the script (runs once).
  UiScript& Do(std::function<void()> action);

  void Start();
  // Starts the steps and lets the toolkit run them until they are done, for windows
  // that run no loop of their own (modeless dialogs, the frame); true when all succeeded.
  bool RunToEnd();
  bool Done() const { return next_ >= steps_.size() || failed_; }
  bool Succeeded() const { return next_ >= steps_.size() && !failed_; }
  const std::string& Failure() const { return failure_; }

  template <typename T>
  static T* Shown() {
    for (wxWindow* window : TopLevelWindows())
      if (auto* typed = dynamic_cast<T*>(window); typed && IsOnScreen(window)) return typed;
    return nullptr;
  }

 private:
  struct Step {
    std::string what;
    std::function<bool()> run;
  };
  static std::vector<wxWindow*> TopLevelWindows();
  static bool IsOnScreen(wxWindow* window);
  void Tick();
  void Fail(const std::string& why);

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int stepTicks_ = 0;  // ticks the current step has not been done
  bool failed_ = false;
  std::string failure_;
  wxTimer timer_;
};
