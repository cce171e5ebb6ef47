#pragma once
// Dialog services for tests: every call is recorded by name, in order ("projection", "view0", "layout", "strip",
// "hide", "mode1"), and so is every commit heard on the document's channel ("commit
// Objects|Selection"); messages by their text, and questions too, answered from `answers` in order (Yes when none is
// left). Nothing is passed on.
#include <string>
#include <vector>

#include "forms/dialog_services.h"
#include "forms/ui_message.h"
#include "model/document.h"
#include "model/messages.h"

class RecordingDialogServices : public DialogServices {
 public:
  explicit RecordingDialogServices(Document& doc)
      : DialogServices(doc),
        commits_(doc.Changes.Listen(
            "recording dialog services", AllChanges(), ListenerStage::Drawing,
            [this](const ModelCommit& c) { calls.push_back("commit " + ChangeNames(c.changes)); })) {}

  void ShowMessage(const UiMessage& message) override { messages.push_back(message.Text()); }
  void ShowMessages(const Messages& said) override {
    for (const Message& m : said) messages.push_back(m.text);
  }
  bool AskYesNo(const UiMessage& question) override {
    questions.push_back(question.Text());
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.erase(answers.begin());
    return yes;
  }
  void SetProjection() override { calls.push_back("projection"); }
  void SetStandardView(int side) override { calls.push_back("view" + std::to_string(side)); }
  void LayoutPanes() override { calls.push_back("layout"); }
  void RepaintControlStrip() override { calls.push_back("strip"); }
  void HideEditDialogs() override { calls.push_back("hide"); }
  void SetMouseMode(int mode) override {
    calls.push_back("mode" + std::to_string(mode));
    DialogServices::SetMouseMode(mode);
  }

  // How many commits were heard.
  int Commits() const {
    int n = 0;
    for (const auto& call : calls) n += call.rfind("commit ", 0) == 0;
    return n;
  }
  // How often `name` was called (or committed).
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& call : calls) n += call == name;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<bool> answers;

 private:
  ChangeSubscription commits_;
};
