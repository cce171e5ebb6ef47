/*
 * Keeps what a dialog's controls show in maps keyed by control id. SetNumber records the exact
 * value beside the text made from it, TypeText replaces the text alone, and Real compares the two
 * texts to decide whether the exact value still holds. The readers look an id up without inserting
 * it, so an unknown control gives a default.
 */
#include "forms/form_state.h"

namespace {

template <typename Map>
void EraseRange(Map& map, int first, int last) {
  // Both ends are included, and first must not exceed last, or the iterators could be out of
  // order.
  map.erase(map.lower_bound(first), map.upper_bound(last));
}

}  // namespace

void FormState::SetText(int id, std::string text) {
  Field& field = fields_[id];
  field.text = std::move(text);
  field.value.reset();
  field.shownText.clear();
}

void FormState::SetNumber(int id, double value, NumberStyle style, double scale) {
  Field& field = fields_[id];
  field.text = FormatNumber(value * scale, style);
  field.value = value;
  field.scale = scale;
  field.shownText = field.text;
}

void FormState::TypeText(int id, std::string text) { fields_[id].text = std::move(text); }

const std::string& FormState::Text(int id) const {
  static const std::string empty;
  const auto it = fields_.find(id);
  return it == fields_.end() ? empty : it->second.text;
}

double FormState::Real(int id, double scale) const {
  const auto it = fields_.find(id);
  if (it == fields_.end()) return 0;
  const Field& field = it->second;
  // Typing the shown text again brings the exact value back, since only the texts are compared.
  if (field.value && field.text == field.shownText) {
    // A value of 0.5 shown at scale 1000 reads as 0.5 at that scale and as 500 at scale 1. Equal
    // scales skip the arithmetic, which could round.
    return field.scale == scale ? *field.value : *field.value * field.scale / scale;
  }
  return ReadReal(field.text) / scale;
}

int FormState::Int(int id) const { return ReadInt(Text(id)); }

bool FormState::Checked(int id) const {
  const auto it = checked_.find(id);
  return it != checked_.end() && it->second;
}

const std::vector<std::string>& FormState::Items(int id) const {
  static const std::vector<std::string> none;
  const auto it = items_.find(id);
  return it == items_.end() ? none : it->second;
}

int FormState::Selection(int id) const {
  const auto it = selection_.find(id);
  return it == selection_.end() ? -1 : it->second;
}

ControlState FormState::State(int id) const {
  const auto it = states_.find(id);
  return it == states_.end() ? ControlState{} : it->second;
}

void FormState::EraseIds(int first, int last) {
  EraseRange(fields_, first, last);
  EraseRange(checked_, first, last);
  EraseRange(items_, first, last);
  EraseRange(selection_, first, last);
  EraseRange(states_, first, last);
}
