/*
 * Turns the parts of a board into rows of key=value items and carries edited items back into those
 * parts. Building walks the layers and makes a row for each object tagged as a part, storing a
 * value twice: as it shows and as it was built. Reading back compares the two texts, and the field
 * table then decides whether the list may write that key at all. A row finds its part through its
 * ObjectRef, so it can outlive the part and is then passed over.
 */
#include "forms/parts_list_rows.h"

#include "forms/form_text.h"
#include "forms/part_values.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"

namespace keys = parts_list_keys;

// The pointer leads into `items`, so a Set that appends an item can leave it dangling.
const std::string* PartsListRow::Find(const std::string& key) const {
  for (const PartsListItem& item : items) {
    if (item.key == key) return &item.value;
  }
  return nullptr;
}

std::string PartsListRow::ValueOf(const std::string& key) const {
  const std::string* value = Find(key);
  return value ? *value : std::string();
}

void PartsListRow::Set(const std::string& key, const std::string& value) {
  for (PartsListItem& item : items) {
    if (item.key == key) {
      item.value = value;
      return;
    }
  }
  // An appended item has an empty built text: a non-empty value then counts as changed on
  // read-back, an empty one does not.
  const PartField* field = PartFieldOfColumn(key);
  const bool quoted = field && field->type == PartValueType::Text;
  items.push_back({key, value, std::string(), quoted});
}

std::string YesText() { return TranslateText("$YESDO"); }
std::string NoText() { return TranslateText("$NODO"); }
std::string ConductionText() { return TranslateText("$THEMCND"); }
std::string ResistanceText() { return TranslateText("$THEMRDG"); }

namespace {

PartsListRow BuildRow(const CPartObj_Part& part, bool withResults, int decimals) {
  PartsListRow row;
  row.part = ObjectRef::To(part);
  // Value and built text start equal, which is why an untouched row writes nothing back.
  auto add = [&row](const char* key, std::string value, bool quoted = false) {
    row.items.push_back({key, value, value, quoted});
  };
  add(keys::kIdentity, std::to_string(part.ObjectId()));
  for (const PartField& field : PartFields()) {
    // Names may hold blanks: they are quoted in the row text.
    if (const auto text = PartListText(field, part)) add(field.column, *text, field.type == PartValueType::Text);
  }
  const double temperatures[3] = {part.ResultTmax, part.ResultTtop, part.ResultTbottom};
  // One missing temperature drops all six result items, so no margin is worked out from the
  // no-result mark.
  const bool hasResults = temperatures[0] != kNoResult && temperatures[1] != kNoResult && temperatures[2] != kNoResult;
  if (withResults && hasResults) {
    for (int k = 0; k < 3; ++k) add(keys::kResults[k], FormatFixed(temperatures[k], decimals));
    for (int k = 0; k < 3; ++k) {
      // A limit of 100 and a temperature of 85.5 give 14.5; a part above its limit gets a negative
      // margin.
      add(keys::kResults[3 + k], FormatFixed(part.ParameterLIMITT - temperatures[k], decimals));
    }
  }
  return row;
}

// Applies one changed item to the part; true when the key is one the list edits and
// the part took the text.
bool ApplyItem(CPartObj_Part& part, const PartsListItem& item) {
  const PartField* field = PartFieldOfColumn(item.key);
  return field && field->listEdits && ReadPartListText(*field, item.value, part);
}

}  // namespace

std::vector<PartsListRow> BuildPartsListRows(const Document& doc, bool withResults, int temperatureDecimals) {
  std::vector<PartsListRow> rows;
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) {
      const CPartObj& object = layer->Object(i);
      // The tag is what makes the static_cast below valid.
      if (!object.HasTag(tags::kPart)) continue;
      rows.push_back(BuildRow(static_cast<const CPartObj_Part&>(object), withResults, temperatureDecimals));
    }
  }
  return rows;
}

std::string PartsListRowText(const PartsListRow& row) {
  std::string text;
  for (const PartsListItem& item : row.items) {
    const std::string token = item.key + "=" + item.value;
    text += item.quoted ? "\"" + token + "\" " : token + " ";
  }
  return text;
}

int ReadBackPartsListRows(Document& doc, const std::vector<PartsListRow>& rows) {
  int changed = 0;
  for (const PartsListRow& row : rows) {
    CPartObj* object = row.part.Resolve(doc, tags::kPart);
    if (!object) continue;
    auto& part = static_cast<CPartObj_Part&>(*object);
    bool any = false;
    for (const PartsListItem& item : row.items) {
      if (item.value == item.built) continue;
      // ApplyItem stands first so that it runs for each changed item; behind `any ||` it would be
      // skipped after the first success.
      any = ApplyItem(part, item) || any;
    }
    // Adds at most 1, so a part with three changed items counts once.
    changed += any;
  }
  return changed;
}
