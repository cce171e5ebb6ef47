#include "forms/parts_list_rows.h"

#include "forms/form_text.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_component.h"

namespace keys = parts_list_keys;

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
  const bool quoted = key == keys::kName || key == keys::kModelNumber;
  items.push_back({key, value, std::string(), quoted});
}

std::string YesText() { return TranslateText("$YESDO"); }
std::string NoText() { return TranslateText("$NODO"); }
std::string ConductionText() { return TranslateText("$THEMCND"); }
std::string ResistanceText() { return TranslateText("$THEMRDG"); }

namespace {

std::string G(double value) { return FormatNumber(value, NumberStyle::G); }

PartsListRow BuildRow(const CPartObj_Part& part, bool withResults, int decimals) {
  PartsListRow row;
  row.part = ObjectRef::To(part);
  auto add = [&row](const char* key, std::string value, bool quoted = false) {
    row.items.push_back({key, value, value, quoted});
  };
  add(keys::kIdentity, std::to_string(part.ObjectId()));
  add(keys::kPartNumber, std::to_string(part.PartNumber));
  add(keys::kSizeX, G(part.WidthX));
  add(keys::kSizeY, G(part.WidthY));
  add(keys::kSizeZ, G(part.WidthZ));
  add(keys::kCentreX, G(part.PositionX + part.WidthX / 2));
  add(keys::kCentreY, G(part.PositionY + part.WidthY / 2));
  add(keys::kLayer, "L" + std::to_string(part.OwnerLayerIndex() + 1));
  add(keys::kName, part.GetLongName(), true);
  add(keys::kModelNumber, part.GetProductId(), true);
  add(keys::kThickness, G(part.WidthZ));
  add(keys::kIsHeating, part.ParameterUSEHEAT ? YesText() : NoText());
  add(keys::kHeat, G(part.ParameterHEAT));
  add(keys::kConductivity, G(part.ParameterCAP));
  if (part.ModeHeat == 0) add(keys::kHeatModel, ConductionText());
  if (part.ModeHeat == 1) add(keys::kHeatModel, ResistanceText());
  add(keys::kConvection, G(part.ParameterHOSEI));
  add(keys::kAllowable, G(part.ParameterLIMITT));
  add(keys::kContact, G(part.ParameterSTSNTK));
  add(keys::kThetaJC, G(part.ParameterThetaJT));
  add(keys::kThetaJB, G(part.ParameterThetaJB));
  add(keys::kEmissivity, G(part.ParameterRADRAT));
  const double temperatures[3] = {part.ResultTmax, part.ResultTtop, part.ResultTbottom};
  const bool hasResults = temperatures[0] != kNoResult && temperatures[1] != kNoResult && temperatures[2] != kNoResult;
  if (withResults && hasResults) {
    for (int k = 0; k < 3; ++k) add(keys::kResults[k], FormatFixed(temperatures[k], decimals));
    for (int k = 0; k < 3; ++k) {
      add(keys::kResults[3 + k], FormatFixed(part.ParameterLIMITT - temperatures[k], decimals));
    }
  }
  return row;
}

// Applies one changed item to the part; true when the key is one the part takes.
bool ApplyItem(CPartObj_Part& part, const PartsListItem& item) {
  const std::string& key = item.key;
  const std::string& value = item.value;
  if (key == keys::kName) {
    part.LongName = value;
    return true;
  }
  if (key == keys::kIsHeating) {
    if (value == YesText()) part.ParameterUSEHEAT = 1;
    else if (value == NoText()) part.ParameterUSEHEAT = 0;
    else return false;
    return true;
  }
  if (key == keys::kHeatModel) {
    if (value == ConductionText()) part.ModeHeat = 0;
    else if (value == ResistanceText()) part.ModeHeat = 1;
    else return false;
    return true;
  }
  struct RealField {
    const char* key;
    double CPartObj_Part::*field;
  };
  static const RealField kReals[] = {
      {keys::kThickness, &CPartObj_Part::WidthZ},           {keys::kHeat, &CPartObj_Part::ParameterHEAT},
      {keys::kConductivity, &CPartObj_Part::ParameterCAP},  {keys::kConvection, &CPartObj_Part::ParameterHOSEI},
      {keys::kAllowable, &CPartObj_Part::ParameterLIMITT},  {keys::kContact, &CPartObj_Part::ParameterSTSNTK},
      {keys::kThetaJC, &CPartObj_Part::ParameterThetaJT},   {keys::kThetaJB, &CPartObj_Part::ParameterThetaJB},
      {keys::kEmissivity, &CPartObj_Part::ParameterRADRAT},
  };
  for (const RealField& real : kReals) {
    if (key == real.key) {
      part.*real.field = ReadReal(value);
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<PartsListRow> BuildPartsListRows(const Document& doc, bool withResults, int temperatureDecimals) {
  std::vector<PartsListRow> rows;
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) {
      const CPartObj& object = layer->Object(i);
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
      any = ApplyItem(part, item) || any;
    }
    changed += any;
  }
  return changed;
}
