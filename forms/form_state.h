#pragma once
// What a dialog's controls show, as its logic sees them, keyed by the control ids the
// dialog gives its controls. The logic reads and writes a FormState only; the window
// half copies it to and from the real controls (gui/dialogs/form_binder.h), so every rule
// of a dialog runs and is tested without a display.
//
// Numbers keep their exact value while their text is untouched: a field filled with
// SetNumber(id, 123.45, NumberStyle::G4) shows "123.5", and Real(id) still gives 123.45
// until the user changes the text. So a dialog that shows rounded values and reads its
// fields back on OK changes nothing the user did not edit.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/form_text.h"

struct ControlState {
  bool enabled = true;
  bool shown = true;
  bool operator==(const ControlState& o) const { return enabled == o.enabled && shown == o.shown; }
};

class FormState {
 public:
  struct Field {
    std::string text;
    std::optional<double> value;  // the exact value while `text` is the text it was shown as
    double scale = 1;             // the text shows value * scale
    std::string shownText;
  };

  // Texts of edits and labels.
  void SetText(int id, std::string text);
  // Shows value x scale (a length in mm shown in μm: scale 1000) and remembers value.
  void SetNumber(int id, double value, NumberStyle style, double scale = 1);
  // The text typed by the user (the window half calls it); a changed text drops the
  // exact value.
  void TypeText(int id, std::string text);
  const std::string& Text(int id) const;
  bool HasText(int id) const { return fields_.count(id) != 0; }
  // Whether the text is the user's, not the one the form last wrote.
  bool Typed(int id) const {
    const auto it = fields_.find(id);
    return it != fields_.end() && it->second.text != it->second.shownText;
  }
  // The field's number divided by `scale`: the exact value while the text is untouched,
  // else the text read as the dialogs read numbers (text without a number is 0).
  double Real(int id, double scale = 1) const;
  int Int(int id) const;

  // Check boxes and radio buttons.
  void SetChecked(int id, bool on) { checked_[id] = on; }
  bool Checked(int id) const;

  // Choice lists: the entries and the selected index (-1: none).
  void SetItems(int id, std::vector<std::string> items) { items_[id] = std::move(items); }
  const std::vector<std::string>& Items(int id) const;
  void SetSelection(int id, int index) { selection_[id] = index; }
  int Selection(int id) const;

  // Enable and show states of the controls a rule mentions.
  void Enable(int id, bool on) { states_[id].enabled = on; }
  void Show(int id, bool on) { states_[id].shown = on; }
  ControlState State(int id) const;

  // Forgets every value and state of the ids first..last (controls that went away).
  void EraseIds(int first, int last);

  const std::map<int, Field>& Fields() const { return fields_; }
  const std::map<int, bool>& CheckStates() const { return checked_; }
  const std::map<int, std::vector<std::string>>& ItemLists() const { return items_; }
  const std::map<int, int>& Selections() const { return selection_; }
  const std::map<int, ControlState>& ControlStates() const { return states_; }

 private:
  std::map<int, Field> fields_;
  std::map<int, bool> checked_;
  std::map<int, std::vector<std::string>> items_;
  std::map<int, int> selection_;
  std::map<int, ControlState> states_;
};
