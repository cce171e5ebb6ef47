#pragma once
// Dialog services for tests: every call is recorded by name, in order ("model",
// "redraw", "grid", "tree", "buttons", "enables", "pages", "enclosure", "projection",
// "view0", "layout", "strip", "hide", "mode1", "idf", "wiring"), messages by their text. Nothing
// is passed on.
#include <string>
#include <vector>

#include "forms/dialog_services.h"
#include "forms/ui_message.h"
#include "model/messages.h"

class RecordingDialogServices : public DialogServices {
 public:
  using DialogServices::DialogServices;

  void ModelChanged() override { calls.push_back("model"); }
  void Redraw() override { calls.push_back("redraw"); }
  void BuildMeshGrid() override { calls.push_back("grid"); }
  void RebuildModelTree() override { calls.push_back("tree"); }
  void UpdateWorkflowButtons() override { calls.push_back("buttons"); }
  void RefreshPageEnables() override { calls.push_back("enables"); }
  void RefreshPages() override { calls.push_back("pages"); }
  void RefreshEnclosure() override { calls.push_back("enclosure"); }
  void SelectionChanged() override { calls.push_back("selection"); }
  void ShowMessage(const UiMessage& message) override { messages.push_back(message.Text()); }
  void ShowMessages(const Messages& said) override {
    for (const Message& m : said) messages.push_back(m.text);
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
  bool HasIdfImport() const override { return idfImport; }
  void ImportIdfBoard() override { calls.push_back("idf"); }
  bool HasWiringDataDialog() const override { return wiringDataDialog; }
  void ShowWiringDataDialog() override { calls.push_back("wiring"); }

  // How often `name` was called.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& call : calls) n += call == name;
    return n;
  }

  bool idfImport = false;
  bool wiringDataDialog = false;
  std::vector<std::string> calls;
  std::vector<std::string> messages;
};
